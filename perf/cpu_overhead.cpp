// Each processor test's own loop, run for a fixed number of counted operations with a clock
// that really reads the tick count, next to the same work with no clock at all.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

#include "bench/cpu_testy.h"
#include "platform/tick_count.h"

// Allocations of the whole process so far (cpu_alloc_count.cpp).
uint64_t perf_allocation_count();

namespace {

// Reads the tick count like the program's clock, but answers 0 for the start reading and
// the first `budget - 1` checks and 10000 from then on, so a test runs a known amount of work.
struct BudgetClock {
  static inline uint32_t budget = 0;
  static inline uint32_t reads = 0;
  static inline uint64_t allocations_at_start = 0;
  static inline uint64_t allocations_at_last_read = 0;

  static void arm(uint32_t checks) {
    budget = checks;
    reads = 0;
  }
  static int32_t now() {
    int32_t t = GetTickCount();
    benchmark::DoNotOptimize(t);
    const uint64_t a = perf_allocation_count();
    if (reads == 0) allocations_at_start = a;
    allocations_at_last_read = a;
    return reads++ < budget ? 0 : 10000;
  }
};

void report(benchmark::State& state, double ops_per_call, uint64_t allocations_in_loop) {
  state.counters["op"] = benchmark::Counter(ops_per_call, benchmark::Counter::kIsIterationInvariantRate |
                                                              benchmark::Counter::kInvert);
  state.counters["allocs_in_loop"] = static_cast<double>(allocations_in_loop);
  if (allocations_in_loop != 0) state.SkipWithError("heap allocation inside the measured loop");
}

template <int32_t (*Test)()>
void run_measured(benchmark::State& state, uint32_t checks, double ops_per_call) {
  uint64_t in_loop = 0;
  for (auto _ : state) {
    BudgetClock::arm(checks);
    benchmark::DoNotOptimize(Test());
    in_loop += BudgetClock::allocations_at_last_read - BudgetClock::allocations_at_start;
  }
  report(state, ops_per_call, in_loop);
}

constexpr uint32_t kSorts = 200;
constexpr uint32_t kTranspositions = 200;
constexpr uint32_t kIterations = 10000000;  // addition and multiplication

void BM_QuicksortMeasured(benchmark::State& state) {
  run_measured<bench::test_quicksort<BudgetClock>>(state, kSorts, kSorts);
}

void BM_QuicksortBare(benchmark::State& state) {
  for (auto _ : state) {
    bench::NahodnaCisla nahoda(static_cast<uint32_t>(std::time(nullptr)));
    for (uint32_t r = 0; r < kSorts; ++r) {
      for (int32_t k = 0; k < 1000; ++k) pole[k] = nahoda.dalsi();
      quicksort(0, 999);
      bench::pouzij_pamet(pole);
    }
  }
  report(state, kSorts, 0);
}

void BM_TranspositionMeasured(benchmark::State& state) {
  run_measured<bench::test_transpozice<BudgetClock>>(state, kTranspositions, kTranspositions);
}

void BM_TranspositionBare(benchmark::State& state) {
  for (auto _ : state) {
    std::unique_ptr<int32_t[]> m(new int32_t[bench::kStranaMatice * bench::kStranaMatice]);
    bench::napln_matici(m.get());
    for (uint32_t r = 0; r < kTranspositions; ++r) {
      bench::transponuj(m.get());
      bench::pouzij_pamet(m.get());
    }
  }
  report(state, kTranspositions, 0);
}

// The clock is read from the 100,000th iteration on, so kIterations - 99,999 checks.
void BM_AdditionMeasured(benchmark::State& state) {
  run_measured<bench::test_scitani<BudgetClock>>(state, kIterations - bench::kScitaniBezHodin + 1, kIterations);
}

void BM_MultiplicationMeasured(benchmark::State& state) {
  run_measured<bench::test_nasobeni<BudgetClock>>(state, kIterations - bench::kScitaniBezHodin + 1, kIterations);
}

// The same memory traffic with the loop ended by the count instead of the clock.
template <bool Multiply>
void BM_ArithmeticBare(benchmark::State& state) {
  for (auto _ : state) {
    volatile uint32_t n = 0;
    volatile uint32_t m = 0;
    [[maybe_unused]] volatile uint32_t t = 0;
    while (n < kIterations) {
      n = n + 1;
      m = m + 1;
      t = Multiply ? n * m : n + m;
    }
  }
  report(state, kIterations, 0);
}

// One time check of the program's clock that does not end the measurement: what every
// counted operation pays on top of its work (every operation but in the first 99,999 additions).
void BM_TimeCheck(benchmark::State& state) {
  bench::Mereni<TickClock> mereni;
  for (auto _ : state) mereni.kontrola_casu();
  benchmark::DoNotOptimize(mereni.bezi());
}

BENCHMARK(BM_TimeCheck)->Name("cpu/time_check");
BENCHMARK(BM_QuicksortMeasured)->Name("cpu/quicksort/measured")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuicksortBare)->Name("cpu/quicksort/no_clock")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TranspositionMeasured)->Name("cpu/transpozice/measured")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TranspositionBare)->Name("cpu/transpozice/no_clock")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdditionMeasured)->Name("cpu/scitani/measured")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ArithmeticBare, false)->Name("cpu/scitani/no_clock")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultiplicationMeasured)->Name("cpu/nasobeni/measured")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ArithmeticBare, true)->Name("cpu/nasobeni/no_clock")->Unit(benchmark::kMillisecond);

}  // namespace
