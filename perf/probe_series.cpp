// The processor-speed probe beside the four processor tests, as a run takes them: three probes
// at the start, then each test between a probe before and one after it. One line per test:
// its rate, both probes (the three parts' times in µs), the run's fastest of each part so far
// and the slowdown the run would judge by. Run it several times (launches differ) to choose
// the probe's threshold.
//
//   build/probe_series [ROUNDS]      (tab-separated, a header first)
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "bench/speed_probe.h"
#include "bench/timed_tests.h"

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 1;
  int32_t (*const tests[])() = {bench::test_quicksort<TickClock>, bench::test_transpozice<TickClock>,
                                bench::test_scitani<TickClock>, bench::test_nasobeni<TickClock>};
  const char* const names[] = {"quicksort", "transposition", "addition", "multiplication"};
  bench::ProbeTimes fastest{};
  auto probe = [&fastest] {
    const bench::ProbeTimes t = bench::probe_processor();
    bench::keep_fastest(fastest, t);
    return t;
  };
  auto us = [](const bench::ProbeTimes& t) { std::printf("\t%.0f/%.0f/%.0f", t[0] / 1e3, t[1] / 1e3, t[2] / 1e3); };
  for (int i = 0; i < 3; ++i) probe();
  std::printf("round\ttest\trate\tbefore_us\tafter_us\tfastest_us\tslowdown_percent\n");
  for (int r = 1; r <= rounds; ++r)
    for (int t = 0; t < 4; ++t) {
      const bench::ProbeTimes before = probe();
      const int32_t rate = tests[t]();
      const bench::ProbeTimes after = probe();
      std::printf("%d\t%s\t%d", r, names[t], rate);
      us(before);
      us(after);
      us(fastest);
      const double slowdown = bench::test_slowdown_percent(before, after, fastest, false).value_or(0);
      std::printf("\t%.1f\n", slowdown);
      std::fflush(stdout);
    }
  return 0;
}
