// The tests as a run performs them (the program's table, test window and load measure), each
// followed by its pace: one tab-separated line per test with its rate, the load measure, and
// every quarter second's rate as a percent of the fastest. The data behind the steadiness
// limit (docs/performance.md); run it in quiet stretches and in slow phases.
//
//   build/perf/pace_series [ROUNDS] [KEY...]     (all ten tests when no key is given)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_table.h"
#include "bench/interference.h"
#include "bench/steadiness.h"
#include "bench/window_bench.h"

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
  bool wanted[bench::kTestCount] = {};
  bool any = false;
  for (int a = 2; a < argc; ++a)
    for (int i = 0; i < bench::kTestCount; ++i)
      if (std::strcmp(argv[a], bench::kTests[i].key) == 0) wanted[i] = any = true;
  if (!any) std::fill(std::begin(wanted), std::end(wanted), true);

  bench::ProcInterferenceMeter meter;
  TestWindowBench workbench(bench::test_table<TickClock, TForm2>(), meter, true);
  bool window = false;
  std::printf("round\ttest\trate\tinterference\tstopped\tslices\tslowest_of_median\tslowest_of_fastest\tpace_of_fastest\n");
  for (int r = 1; r <= rounds; ++r)
    for (int i = 0; i < bench::kTestCount; ++i) {
      if (!wanted[i]) continue;
      if (bench::kTests[i].draws() && !window) {
        std::string why;
        if (!workbench.can_draw(why) || !workbench.open_test_window()) {
          std::fprintf(stderr, "pace_series: no test window: %s\n", why.c_str());
          return 1;
        }
        window = true;
      }
      bench::Pace pace;
      meter.begin({i, bench::kTests[i].draws(), workbench.x_server_pid(), workbench.compositor_pid()});
      const int32_t rate = workbench.run_test(i, pace);
      const std::optional<bench::Interference> load = meter.end();
      if (window) workbench.process_test_window();
      std::vector<double> rates = bench::slice_rates(pace);
      std::vector<double> sorted = rates;
      std::sort(sorted.begin(), sorted.end());
      const double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
      const double fastest = sorted.empty() ? 0 : sorted.back();
      const double slowest = sorted.empty() ? 0 : sorted.front();
      std::printf("%d\t%s\t%d\t%.1f\t%.2f\t%d\t%.1f\t%.1f\t", r, bench::kTests[i].key, rate,
                  load ? load->percent : -1.0, load && load->stopped ? *load->stopped : -1.0, pace.slices, median > 0 ? 100 * slowest / median : 0, fastest > 0 ? 100 * slowest / fastest : 0);
      for (size_t k = 0; k < rates.size(); ++k) std::printf("%s%.0f", k ? " " : "", 100 * rates[k] / fastest);
      std::printf("\n");
      std::fflush(stdout);
    }
  return 0;
}
