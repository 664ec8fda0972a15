/*
 * Times one read of the coarse and the precise monotonic clock and of GetTickCount, so their costs
 * can be compared. Each benchmark adds a minimum over its repetitions.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "platform/tick_count.h"

namespace {

double minimum(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// The clock id is a compile-time constant, so choosing it costs nothing in the loop.
template <clockid_t Id>
void BM_ClockGettime(benchmark::State& state) {
  timespec ts;
  for (auto _ : state) {
    clock_gettime(Id, &ts);
    // Keeps the compiler from discarding the unused result.
    benchmark::DoNotOptimize(ts);
  }
}
BENCHMARK_TEMPLATE(BM_ClockGettime, CLOCK_MONOTONIC_COARSE)
    ->Name("clock/CLOCK_MONOTONIC_COARSE")
    ->ComputeStatistics("min", minimum);
BENCHMARK_TEMPLATE(BM_ClockGettime, CLOCK_MONOTONIC)->Name("clock/CLOCK_MONOTONIC")->ComputeStatistics("min", minimum);

void BM_GetTickCount(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(GetTickCount());
}
BENCHMARK(BM_GetTickCount)->Name("clock/GetTickCount")->ComputeStatistics("min", minimum);

}  // namespace
