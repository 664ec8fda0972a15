// How much of a test's time other programs took from it: measured around the call of the test
// function, never inside its timed loop, from the scheduler's counters in /proc.
#pragma once
#include <cstdint>
#include <functional>
#include <map>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// A test that lost more than this share of its wall time to other programs is not counted.
constexpr double kMaxInterferencePercent = 5.0;

// Two hardware threads of one core together do about 1.0 to 1.3 times the work of one alone,
// so a sibling kept busy by another program takes up to about half of what the core gives ours.
constexpr double kSharedCoreWeight = 0.5;

// What took the largest part of a test's figure, for the reason that names it.
enum class Cause {
  kOtherPrograms,  // run-queue waits, other programs' processor time, a hypervisor's steal
  kCpuLimit,       // the system's limit on this program's processor time (a cgroup quota)
  kSharedCore,     // another program on a hardware thread of a core the test ran on
};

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
  // Time the benchmark's cgroup, or one above it, was throttled by its quota: the largest level.
  double limited = 0;
  // Other programs' time on hardware siblings of the processors the test ran on, times
  // kSharedCoreWeight.
  double shared_core = 0;
  // For a processor test, whose thread never sleeps: the time it was neither on a processor nor
  // waiting for one, less the time a quota held it. Only a stopped program (a signal, a
  // debugger, a suspended machine, memory paged in from disk) shows here. Nothing for a
  // drawing test, whose thread waits for the X server.
  std::optional<double> stopped;
  Cause cause = Cause::kOtherPrograms;
};

inline bool too_busy(const Interference& i) { return i.percent > kMaxInterferencePercent; }

// What is measured for one test.
struct Subject {
  int row = 0;
  bool draws = false;
  std::optional<int> x_server_pid;  // for drawing tests; nothing when the server is not local
  // Under a Wayland session, the compositor that composes every frame the X server draws: its
  // time and waits count as the server's.
  std::optional<int> compositor_pid;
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
  // Whether figures can be had here at all; asked once, before the first test.
  virtual bool measurable() { return true; }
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
  std::optional<int> own_thread, own_processor;     // this thread's id and where it last ran
  std::map<int, int> server_processors;             // where each X server thread last ran
  std::map<int, uint64_t> processor_busy_ticks;     // every processor's busy time
  std::map<std::string, uint64_t> throttled_ns;     // by cgroup, from this process's up to the root
};

// Each processor's hardware threads, itself included (thread_siblings_list).
using CoreSiblings = std::map<int, std::set<int>>;

// The figure from two samples. Waits alone also count the benchmark and its X server waiting
// for each other on one processor, and other programs' time alone also counts processors the
// benchmark never needed; each is an upper bound of what others took, so the smaller is
// taken. Steal, throttling by a quota and a busy sibling of a core slow a test without any
// wait in a run queue; they are added.
Interference interference_between(const ProcSample& before, const ProcSample& after, uint64_t ns_per_tick,
                                  const CoreSiblings& siblings = {});

// Reads under `root`: /proc/thread-self/schedstat, stat and status, /proc/self/task/*/schedstat,
// the X server's /proc/PID/task/*/schedstat and stat and its status, /proc/stat, the cgroups'
// cpu.stat (found from /proc/self/cgroup and /proc/self/mountinfo) and the processors'
// thread_siblings_list; every file through read_proc_text.
class ProcInterferenceMeter : public InterferenceMeter {
 public:
  explicit ProcInterferenceMeter(std::string root = "/", std::function<uint64_t()> now_ns = nullptr,
                                 long ticks_per_second = 0);
  void begin(const Subject& subject) override;
  std::optional<Interference> end() override;
  // /proc/thread-self/schedstat can be read.
  bool measurable() override;

 private:
  ProcSample sample(bool clock_first) const;
  std::string root_;
  std::function<uint64_t()> now_ns_;
  uint64_t ns_per_tick_;
  Subject subject_;
  std::set<int> cpus_;  // where this thread and the X server may run, read at the start
  std::vector<std::pair<std::string, bool>> cgroup_stats_;  // cpu.stat of each level; true: in µs
  std::optional<CoreSiblings> siblings_;                    // read at the first test
  ProcSample before_;
};

// The cpu.stat files of the cgroups of this process that hold the cpu controller, from its own
// up to the root of the hierarchy as mounted under `root`, with true where the file counts in
// microseconds (cgroup v2's throttled_usec) rather than nanoseconds (v1's throttled_time).
std::vector<std::pair<std::string, bool>> cgroup_cpu_stats(const std::string& root);

// "0-3,8,10-11" as in Cpus_allowed_list; nothing for text that is not such a list.
std::optional<std::set<int>> parse_cpu_list(const std::string& text);

}  // namespace bench
