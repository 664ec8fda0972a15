// How much of a test's time other programs took from it: measured around the call of the test
// function, never inside its timed loop, from the scheduler's counters in /proc.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace bench {

// A test that lost more than this share of its wall time to other programs is not counted.
constexpr double kMaxInterferencePercent = 5.0;

struct Interference {
  // Share of the test's wall time, 0 to 100, during which other programs kept the benchmark
  // (and, for a drawing test, its X server) from a processor it was ready to run on.
  double percent = 0;
  // False for a drawing test whose X server could not be measured (remote, or its /proc
  // entries unreadable): then only the benchmark's own side is in the figure.
  bool server_measured = true;
  // The parts of the figure, in percent of the wall time, for reports and checks.
  double waits = 0;              // run-queue waits of the benchmark thread and the X server
  std::optional<double> others;  // processor time other processes used where the two may run
  double steal = 0;              // time the hypervisor gave those processors to other machines
};

inline bool too_busy(const Interference& i) { return i.percent > kMaxInterferencePercent; }

// What is measured for one test.
struct Subject {
  int row = 0;
  bool draws = false;
  std::optional<int> x_server_pid;  // for drawing tests; nothing when the server is not local
};

// How long a sample of the load before a test lasts: long enough for the scheduler's counters,
// short beside a test.
constexpr int kQuietSampleMs = 250;

class InterferenceMeter {
 public:
  virtual ~InterferenceMeter() = default;
  // Right before the test function is called, on the thread that calls it.
  virtual void begin(const Subject& subject) = 0;
  // Right after it returns; nothing when even the benchmark's own counters cannot be read.
  virtual std::optional<Interference> end() = 0;
  // The load as a test would meet it now: measured while this thread keeps a processor busy
  // for kQuietSampleMs.
  virtual std::optional<Interference> sample(const Subject& subject);
  // Times a short fixed computation whose speed depends on the processor core alone
  // (bench/speed_probe.h); a smaller figure is a faster processor.
  virtual uint64_t probe_ns();
};

// The counters a measurement compares; public for the tests of the arithmetic.
// Per-thread counters are kept by thread id, so a thread that starts in between adds only
// its own time and one that ends takes nothing away.
using ByThread = std::map<int, uint64_t>;
struct ProcSample {
  uint64_t wall_ns = 0;
  std::optional<uint64_t> own_wait_ns;  // this thread, runnable but waiting for a processor
  ByThread own_cpu_ns;                  // every thread of this process, time on a processor
  std::optional<ByThread> server_wait_ns, server_cpu_ns;
  std::optional<uint64_t> busy_ticks, steal_ticks;  // summed over the processors measured
};

// The figure from two samples. Waits alone also count the benchmark and its X server waiting
// for each other on one processor, and other programs' time alone also counts processors the
// benchmark never needed; each is an upper bound of what others took, so the smaller is
// taken. Steal is invisible to both and is added.
Interference interference_between(const ProcSample& before, const ProcSample& after, uint64_t ns_per_tick);

// Reads /proc under `root`: /proc/thread-self/schedstat and status, /proc/self/task/*/schedstat,
// /proc/PID/task/*/schedstat and status of the X server, and /proc/stat.
class ProcInterferenceMeter : public InterferenceMeter {
 public:
  explicit ProcInterferenceMeter(std::string root = "/", std::function<uint64_t()> now_ns = nullptr,
                                 long ticks_per_second = 0);
  void begin(const Subject& subject) override;
  std::optional<Interference> end() override;

 private:
  ProcSample sample(bool clock_first) const;
  std::string root_;
  std::function<uint64_t()> now_ns_;
  uint64_t ns_per_tick_;
  Subject subject_;
  std::set<int> cpus_;  // where this thread and the X server may run, read at the start
  ProcSample before_;
};

// "0-3,8,10-11" as in Cpus_allowed_list; nothing for text that is not such a list.
std::optional<std::set<int>> parse_cpu_list(const std::string& text);

}  // namespace bench
