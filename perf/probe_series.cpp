// The processor-speed probe beside the four processor tests, as a run takes them: three probes
// at the start, then each test between a probe before and one after it. One line per test:
// its rate, both probes, the run's fastest probe so far and the slowdown the run would judge
// by. Run it several times (launches differ) to choose the probe's threshold.
//
//   build/probe_series [ROUNDS]      (tab-separated, a header first)
#include <cstdio>
#include <cstdlib>

#include "bench/speed_probe.h"
#include "bench/timed_tests.h"

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 1;
  int32_t (*const tests[])() = {bench::test_quicksort<TickClock>, bench::test_transpozice<TickClock>,
                                bench::test_scitani<TickClock>, bench::test_nasobeni<TickClock>};
  const char* const names[] = {"quicksort", "transposition", "addition", "multiplication"};
  uint64_t fastest = 0;
  auto probe = [&fastest] {
    const uint64_t ns = bench::probe_processor_ns();
    if (!fastest || ns < fastest) fastest = ns;
    return ns;
  };
  for (int i = 0; i < 3; ++i) probe();
  std::printf("round\ttest\trate\tbefore_ns\tafter_ns\tfastest_ns\tslowdown_percent\n");
  for (int r = 1; r <= rounds; ++r)
    for (int t = 0; t < 4; ++t) {
      const uint64_t before = probe();
      const int32_t rate = tests[t]();
      const uint64_t after = probe();
      const uint64_t slower = before > after ? before : after;
      std::printf("%d\t%s\t%d\t%llu\t%llu\t%llu\t%.2f\n", r, names[t], rate, static_cast<unsigned long long>(before),
                  static_cast<unsigned long long>(after), static_cast<unsigned long long>(fastest),
                  100.0 * static_cast<double>(slower - fastest) / static_cast<double>(fastest));
      std::fflush(stdout);
    }
  return 0;
}
