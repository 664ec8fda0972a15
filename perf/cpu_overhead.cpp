// Each processor test's own loop, run for a fixed number of counted operations with a clock
// that really reads the tick count, next to the same work with no clock at all.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_table.h"
#include "bench/cpu_testy.h"
#include "db/moduly.h"
#include "platform/tick_count.h"
#include "tests/support/fake_clock.h"
#include "tests/support/recording_window.h"

// Allocations of the whole process so far (cpu_alloc_count.cpp).
uint64_t perf_allocation_count();

namespace {

// The scripted clock ends a test at its `checks`-th time check, so it runs a known amount of
// work; at every reading it also reads the tick count, as the program's clock would, and notes
// the allocations so far.
uint64_t allocations_at_start = 0;
uint64_t allocations_at_last_read = 0;

void arm(uint32_t checks) {
  FakeClock::stop_after(checks - 1);
  FakeClock::keep_readings = false;
  FakeClock::on_read = [] {
    int32_t t = GetTickCount();
    benchmark::DoNotOptimize(t);
    const uint64_t a = perf_allocation_count();
    if (FakeClock::reads == 1) allocations_at_start = a;
    allocations_at_last_read = a;
  };
}

// The processor tests' rows of the test table; the window type is never used by them.
int32_t run_test(result::Index r) {
  const bench::TestRow<RecordingWindow>* rows = bench::test_table<FakeClock, RecordingWindow>();
  int i = 0;
  while (kMeasuredResults[i] != r) ++i;
  bench::Pace pace;
  return rows[i].run(nullptr, pace);
}

constexpr uint32_t kSorts = 200;
constexpr uint32_t kTranspositions = 200;
constexpr uint32_t kIterations = 10000000;  // addition and multiplication
// The arithmetic tests read the clock from their 100,000th iteration on.
constexpr uint32_t kArithmeticChecks = kIterations - bench::kScitaniBezHodin + 1;

uint64_t g_allocations_in_loops = 0;

template <result::Index Test, uint32_t Checks>
void measured() {
  arm(Checks);
  benchmark::DoNotOptimize(run_test(Test));
  g_allocations_in_loops += allocations_at_last_read - allocations_at_start;
}

// The same work as the tests' loops, ended by a count instead of the clock.
void bare_quicksort() {
  bench::NahodnaCisla nahoda(static_cast<uint32_t>(std::time(nullptr)));
  for (uint32_t r = 0; r < kSorts; ++r) {
    for (int32_t k = 0; k < 1000; ++k) pole[k] = nahoda.dalsi();
    quicksort(0, 999);
    bench::pouzij_pamet(pole);
  }
}

void bare_transpozice() {
  std::unique_ptr<int32_t[]> m(new int32_t[bench::kStranaMatice * bench::kStranaMatice]);
  bench::napln_matici(m.get());
  for (uint32_t r = 0; r < kTranspositions; ++r) {
    bench::transponuj(m.get());
    bench::pouzij_pamet(m.get());
  }
}

template <bool Multiply>
void bare_arithmetic() {
  volatile uint32_t n = 0;
  volatile uint32_t m = 0;
  [[maybe_unused]] volatile uint32_t t = 0;
  while (n < kIterations) {
    n = n + 1;
    m = m + 1;
    t = Multiply ? n * m : n + m;
  }
}

struct Workload {
  void (*measured)();
  void (*bare)();
  double ops;
};
const Workload kQuicksort{measured<result::kQuicksort, kSorts>, bare_quicksort, kSorts};
const Workload kTranspozice{measured<result::kTransposition, kTranspositions>, bare_transpozice, kTranspositions};
const Workload kScitani{measured<result::kAddition, kArithmeticChecks>, bare_arithmetic<false>, kIterations};
const Workload kNasobeni{measured<result::kMultiplication, kArithmeticChecks>, bare_arithmetic<true>, kIterations};

void per_op(benchmark::State& state, double ops) {
  state.counters["op"] =
      benchmark::Counter(ops, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Measured(benchmark::State& state, const Workload& w) {
  g_allocations_in_loops = 0;
  for (auto _ : state) w.measured();
  per_op(state, w.ops);
  state.counters["allocs_in_loop"] = static_cast<double>(g_allocations_in_loops);
  if (g_allocations_in_loops != 0) state.SkipWithError("heap allocation inside the measured loop");
}

void BM_NoClock(benchmark::State& state, const Workload& w) {
  for (auto _ : state) w.bare();
  per_op(state, w.ops);
}

// Both variants alternate within one run, in alternating order, so that a change of load on
// the machine falls on both; the counter is how much longer the measured loop took.
void BM_Overhead(benchmark::State& state, const Workload& w) {
  using Clock = std::chrono::steady_clock;
  Clock::duration with_clock{}, without{};
  bool measured_first = true;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    measured_first ? w.measured() : w.bare();
    const auto t1 = Clock::now();
    measured_first ? w.bare() : w.measured();
    const auto t2 = Clock::now();
    (measured_first ? with_clock : without) += t1 - t0;
    (measured_first ? without : with_clock) += t2 - t1;
    measured_first = !measured_first;
  }
  state.counters["overhead_pct"] =
      100.0 * (static_cast<double>(with_clock.count()) / static_cast<double>(without.count()) - 1.0);
}

// One time check of the program's clock that does not end the measurement: what every
// counted operation pays on top of its work (all but the first 99,999 additions).
void BM_TimeCheck(benchmark::State& state) {
  bench::Pace pace;
  bench::Mereni<TickClock> mereni(pace);
  uint32_t count = 0;
  for (auto _ : state) mereni.kontrola_casu(++count);
  benchmark::DoNotOptimize(mereni.bezi());
}

// With repetitions, the minimum is the figure least disturbed by other load on the machine.
double minimum(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

BENCHMARK(BM_TimeCheck)->Name("cpu/time_check")->ComputeStatistics("min", minimum);

struct Registration {
  Registration() {
    const std::pair<const char*, const Workload*> tests[] = {
        {"quicksort", &kQuicksort}, {"transpozice", &kTranspozice}, {"scitani", &kScitani}, {"nasobeni", &kNasobeni}};
    for (const auto& [name, w] : tests) {
      const std::string base = std::string("cpu/") + name;
      benchmark::RegisterBenchmark((base + "/measured").c_str(), BM_Measured, *w)
          ->Unit(benchmark::kMillisecond)
          ->ComputeStatistics("min", minimum);
      benchmark::RegisterBenchmark((base + "/no_clock").c_str(), BM_NoClock, *w)
          ->Unit(benchmark::kMillisecond)
          ->ComputeStatistics("min", minimum);
      benchmark::RegisterBenchmark((base + "/overhead").c_str(), BM_Overhead, *w)->Unit(benchmark::kMillisecond);
    }
  }
} registration;

}  // namespace
