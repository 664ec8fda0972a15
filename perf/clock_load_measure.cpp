// What the measure of other programs' load costs around one test: the /proc reads before
// and after it, for a processor test and for a drawing test whose X server has a few threads
// (this process stands in for the server).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "bench/interference.h"

namespace {

double minimum(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

void BM_LoadMeasure(benchmark::State& state) {
  bench::ProcInterferenceMeter meter;
  const bool draws = state.range(0) != 0;
  const bench::Subject subject{0, draws, draws ? std::optional<int>(getpid()) : std::nullopt, std::nullopt};
  for (auto _ : state) {
    meter.begin(subject);
    benchmark::DoNotOptimize(meter.end());
  }
}
BENCHMARK(BM_LoadMeasure)->Arg(0)->Arg(1)->ArgName("draws")->Name("load/begin+end")->ComputeStatistics("min", minimum);

}  // namespace
