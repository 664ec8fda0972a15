#include <benchmark/benchmark.h>

#include <ctime>

#include "platform/tick_count.h"

namespace {

template <clockid_t Id>
void BM_ClockGettime(benchmark::State& state) {
  timespec ts;
  for (auto _ : state) {
    clock_gettime(Id, &ts);
    benchmark::DoNotOptimize(ts);
  }
}
BENCHMARK_TEMPLATE(BM_ClockGettime, CLOCK_MONOTONIC_COARSE)->Name("clock/CLOCK_MONOTONIC_COARSE");
BENCHMARK_TEMPLATE(BM_ClockGettime, CLOCK_MONOTONIC)->Name("clock/CLOCK_MONOTONIC");

void BM_GetTickCount(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(GetTickCount());
}
BENCHMARK(BM_GetTickCount)->Name("clock/GetTickCount");

}  // namespace
