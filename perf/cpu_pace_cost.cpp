// What keeping the pace costs the time check: the addition test's loop, which checks the time at
// every step, with the program's measurement and with one that keeps no pace, each made inside
// the loop's function as the test makes it, so that its state may live in registers. Compiled
// with the timed code's placement flags (perf/CMakeLists.txt): both loops start on a 64-byte
// boundary, and neither is measured at the mercy of where its loop fell.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "bench/mereni.h"
#include "platform/tick_count.h"

namespace {

// The tick count, which jumps past the end of a measurement at a given reading, so that a loop
// does a known amount of work however fast the machine runs.
struct CountingClock {
  static inline uint32_t reads = 0, last = 0;
  static int32_t now() { return TickClock::now() + (++reads >= last ? 2 * bench::kDelkaMereniMs : 0); }
};

// The measurement as it was before it kept the pace: its check compares with the end alone.
class MereniWithoutPace {
 public:
  explicit MereniWithoutPace(bench::Pace&) : start_(CountingClock::now()) {}
  bool bezi() const { return bezi_; }
  void kontrola_casu(uint32_t) {
    if (bench::rarely(bench::cas_vyprsel(bench::uplynulo_ms(start_, CountingClock::now())))) {
      bezi_ = false;
      konec_ = CountingClock::now();
    }
  }
  int32_t rychlost(uint32_t pocet) const { return bench::rychlost(pocet, start_, konec_); }

 private:
  int32_t start_, konec_ = 0;
  bool bezi_ = true;
};

// The addition test's loop, with one measurement or the other.
template <class Measurement>
[[gnu::noinline]] int32_t addition(bench::Pace& pace) {
  volatile uint32_t n = 0;
  volatile uint32_t m = 0;
  [[maybe_unused]] volatile uint32_t t = 0;
  Measurement mereni(pace);
  do {
    n = n + 1;
    m = m + 1;
    const uint32_t a = n;
    const uint32_t b = m;
    t = a + b;
    mereni.kontrola_casu(a);
  } while (mereni.bezi());
  return mereni.rychlost(static_cast<uint32_t>(n));
}

// Both alternate within one run, in alternating order, so that the machine's changes of speed
// fall on both; the counter is how much longer the program's measurement made the loop.
void BM_PaceCost(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  constexpr uint32_t kSteps = 1000000;
  Clock::duration with_pace{}, without{};
  bool pace_first = true;
  bench::Pace pace;
  for (auto _ : state) {
    Clock::duration took[2];
    for (int i = 0; i < 2; ++i) {
      const bool keeps_pace = (i == 0) == pace_first;
      CountingClock::reads = 0;
      CountingClock::last = kSteps;
      const auto t0 = Clock::now();
      benchmark::DoNotOptimize(keeps_pace ? addition<bench::Mereni<CountingClock>>(pace)
                                          : addition<MereniWithoutPace>(pace));
      took[keeps_pace ? 0 : 1] = Clock::now() - t0;
    }
    with_pace += took[0];
    without += took[1];
    pace_first = !pace_first;
  }
  state.counters["overhead_pct"] =
      100.0 * (static_cast<double>(with_pace.count()) / static_cast<double>(without.count()) - 1.0);
}

BENCHMARK(BM_PaceCost)->Name("cpu/pace_cost")->Unit(benchmark::kMillisecond);

}  // namespace
