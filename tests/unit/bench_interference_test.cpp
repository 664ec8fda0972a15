// The share of a test's time that other programs took, from /proc files written by the test:
// the machine's situations that decide the measure, and files that are missing or odd.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bench/interference.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr uint64_t kMs = 1000000;  // ns
constexpr uint64_t kTestPid = 500, kServerPid = 900;

// The counters of a moment, in milliseconds; /proc/stat ticks are 10 ms (100 per second).
struct Moment {
  uint64_t wall = 0;
  uint64_t own_wait = 0;
  std::map<int, uint64_t> own_cpu = {{kTestPid, 0}};  // by thread
  std::map<int, uint64_t> server_cpu, server_wait;    // by thread; empty: no such process
  std::map<int, uint64_t> busy, steal;                // by processor
  std::string own_cpus = "0-1", server_cpus = "0-1";
};

class Interference : public TempFolderTest {
 protected:
  void write(const std::string& name, const std::string& text) { file("proc/" + name, text); }
  void file(const std::string& name, const std::string& text) {
    const std::string p = path(name);
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    std::ofstream(p) << text;
  }
  void put(const Moment& m) {
    std::filesystem::remove_all(path("proc"));
    write("thread-self/schedstat",
          std::to_string(m.own_cpu.at(kTestPid) * kMs) + " " + std::to_string(m.own_wait * kMs) + " 7\n");
    write("thread-self/status", "Name:\tzorvan\nCpus_allowed:\t3\nCpus_allowed_list:\t" + m.own_cpus + "\n");
    for (const auto& [tid, ms] : m.own_cpu)
      write("self/task/" + std::to_string(tid) + "/schedstat", std::to_string(ms * kMs) + " 0 1\n");
    const std::string server = std::to_string(kServerPid);
    if (!m.server_cpu.empty()) write(server + "/status", "Cpus_allowed_list:\t" + m.server_cpus + "\n");
    for (const auto& [tid, ms] : m.server_cpu)
      write(server + "/task/" + std::to_string(tid) + "/schedstat",
            std::to_string(ms * kMs) + " " + std::to_string(m.server_wait.at(tid) * kMs) + " 3\n");
    if (m.busy.empty()) return;
    std::string stat = "cpu  1 2 3 4 5 6 7 8 0 0\n";
    for (const auto& [cpu, ms] : m.busy) {
      const uint64_t steal = m.steal.count(cpu) ? m.steal.at(cpu) / 10 : 0;
      // user nice system idle iowait irq softirq steal guest guest_nice: busy is spread over
      // the fields that count, and idle and iowait move too without counting.
      stat += "cpu" + std::to_string(cpu) + " " + std::to_string(ms / 10 / 2) + " 0 " +
              std::to_string(ms / 10 - ms / 10 / 2) + " 123456 77 0 0 " + std::to_string(steal) + " 0 0\n";
    }
    write("stat", stat + "intr 1 2 3\nctxt 99\n");
  }
  // Measures between two moments, as a test of `draws` would.
  std::optional<bench::Interference> between(const Moment& a, const Moment& b, bool draws,
                                             std::optional<int> server = kServerPid) {
    uint64_t now = a.wall * kMs;
    bench::ProcInterferenceMeter meter(
        dir_, [&now] { return now; }, 100);
    put(a);
    meter.begin(bench::Subject{draws ? 5 : 1, draws, server, std::nullopt});
    put(b);
    now = b.wall * kMs;
    return meter.end();
  }
};

// The cases that decide the measure: waits alone would discard the program drawing with its X
// server on one processor, other programs' time alone would discard a test beside a busy loop
// on a processor it never needed.
TEST_F(Interference, TheSmallerBoundPlusStealIsTheFigure) {
  const struct {
    const char* name;
    bool draws;
    Moment before, after;
    double percent, waits, others, steal;
  } cases[] = {
      {"two busy loops, one per processor: the test waited a third of the time",
       false,
       {0, 0, {{kTestPid, 0}}, {}, {}, {{0, 0}, {1, 0}}, {}, "0-1", "0-1"},
       {10000, 3300, {{kTestPid, 6700}}, {}, {}, {{0, 10000}, {1, 10000}}, {}, "0-1", "0-1"},
       33,
       33,
       100,
       0},
      {"a busy loop on the processor the test did not use",
       false,
       {0, 0, {{kTestPid, 0}}, {}, {}, {{0, 0}, {1, 0}}, {}, "0-1", "0-1"},
       {10000, 10, {{kTestPid, 10000}}, {}, {}, {{0, 10000}, {1, 10000}}, {}, "0-1", "0-1"},
       0.1,
       0.1,
       100,
       0},
      {"program and X server sharing one processor, nothing else",
       true,
       {0, 0, {{kTestPid, 0}}, {{kServerPid, 0}}, {{kServerPid, 0}}, {{0, 0}}, {}, "0", "0"},
       {10000, 4000, {{kTestPid, 5000}}, {{kServerPid, 5000}}, {{kServerPid, 4000}}, {{0, 10000}}, {}, "0", "0"},
       0,
       80,
       0,
       0},
      {"a busy loop beside program and X server on one processor",
       true,
       {0, 0, {{kTestPid, 0}}, {{kServerPid, 0}}, {{kServerPid, 0}}, {{0, 0}}, {}, "0", "0"},
       {10000, 5000, {{kTestPid, 3000}}, {{kServerPid, 3000}}, {{kServerPid, 5000}}, {{0, 10000}}, {}, "0", "0"},
       40,
       100,
       40,
       0},
      {"a virtual machine whose host took some time",
       false,
       {0, 0, {{kTestPid, 0}}, {}, {}, {{0, 0}, {1, 0}}, {{0, 0}, {1, 0}}, "0-1", "0-1"},
       {10000, 20, {{kTestPid, 9500}}, {}, {}, {{0, 9500}, {1, 500}}, {{0, 400}, {1, 100}}, "0-1", "0-1"},
       5.2,
       0.2,
       5,
       5},
      {"threads that come and go: only their own time counts",
       false,
       {0, 0, {{kTestPid, 100}, {kTestPid + 1, 5000}}, {}, {}, {{0, 0}, {1, 0}}, {}, "0-1", "0-1"},
       {10000, 2000, {{kTestPid, 10100}, {kTestPid + 2, 3000}}, {}, {}, {{0, 10000}, {1, 3000}}, {}, "0-1", "0-1"},
       0,
       20,
       0,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<bench::Interference> i = between(c.before, c.after, c.draws);
    ASSERT_TRUE(i);
    EXPECT_NEAR(i->percent, c.percent, 0.01);
    EXPECT_NEAR(i->waits, c.waits, 0.01);
    ASSERT_TRUE(i->others);
    EXPECT_NEAR(*i->others, c.others, 0.01);
    EXPECT_NEAR(i->steal, c.steal, 0.01);
    EXPECT_TRUE(i->server_measured);
  }
}

// Under a Wayland session the compositor composes every frame the X server draws: its time and
// waits are the server's side, not other programs'. Without it the same moment reads as busy.
TEST_F(Interference, TheCompositorCountsAsTheXServersSide) {
  const Moment before{0, 0, {{kTestPid, 0}}, {{kServerPid, 0}}, {{kServerPid, 0}}, {{0, 0}}, {}, "0", "0"};
  const Moment after{10000, 500, {{kTestPid, 4000}}, {{kServerPid, 3000}}, {{kServerPid, 300}}, {{0, 10000}},
                     {}, "0", "0"};
  constexpr int kCompositorPid = 800;
  auto compositor = [this](uint64_t cpu_ms, uint64_t wait_ms) {
    write(std::to_string(kCompositorPid) + "/status", "Cpus_allowed_list:\t0\n");
    write(std::to_string(kCompositorPid) + "/task/801/schedstat",
          std::to_string(cpu_ms * kMs) + " " + std::to_string(wait_ms * kMs) + " 5\n");
  };
  for (const bool with_compositor : {false, true}) {
    SCOPED_TRACE(with_compositor);
    uint64_t now = 0;
    bench::ProcInterferenceMeter meter(
        dir_, [&now] { return now; }, 100);
    put(before);
    compositor(0, 0);
    meter.begin(bench::Subject{5, true, kServerPid,
                               with_compositor ? std::optional<int>(kCompositorPid) : std::nullopt});
    put(after);
    compositor(3000, 200);
    now = after.wall * kMs;
    const std::optional<bench::Interference> i = meter.end();
    ASSERT_TRUE(i);
    EXPECT_NEAR(i->others.value_or(-1), with_compositor ? 0 : 30, 1e-9);
    EXPECT_NEAR(i->waits, with_compositor ? 10 : 8, 1e-9);
    EXPECT_NEAR(i->percent, with_compositor ? 0 : 8, 1e-9);
  }
}

// The X server's processors count as well: others there keep the drawing from being done.
TEST_F(Interference, ProcessorsOfTheXServerCountForDrawingTests) {
  Moment a{0, 0, {{kTestPid, 0}}, {{kServerPid, 0}}, {{kServerPid, 0}}, {{0, 0}, {1, 0}}, {}, "0", "1"};
  Moment b{10000, 0,  {{kTestPid, 4000}}, {{kServerPid, 6000}}, {{kServerPid, 4000}}, {{0, 4000}, {1, 10000}}, {},
           "0",   "1"};
  std::optional<bench::Interference> i = between(a, b, true);
  ASSERT_TRUE(i);
  EXPECT_NEAR(i->percent, 40, 0.01);
  // A processor test does not care about the X server: its processor 1 is not measured.
  i = between(a, b, false);
  ASSERT_TRUE(i);
  EXPECT_NEAR(i->percent, 0, 0.01);
}

// What cannot be read is not guessed: a server that is remote or hidden is said to be
// unmeasured, a missing /proc/stat leaves the waits alone, and without the test's own
// counters there is no figure.
TEST_F(Interference, WhatCannotBeReadIsNotGuessed) {
  const Moment quiet_before{0,     0,    {{kTestPid, 0}}, {{kServerPid, 0}}, {{kServerPid, 0}}, {{0, 0}, {1, 0}}, {},
                            "0-1", "0-1"};
  const Moment after{
      10000, 300,  {{kTestPid, 9000}}, {{kServerPid, 3000}}, {{kServerPid, 900}}, {{0, 19000}, {1, 0}}, {},
      "0-1", "0-1"};

  std::optional<bench::Interference> i = between(quiet_before, after, true, std::nullopt);
  ASSERT_TRUE(i);
  EXPECT_FALSE(i->server_measured);
  EXPECT_NEAR(i->percent, 3, 0.01);

  i = between(quiet_before, after, true, 4242);  // a process this one cannot see
  ASSERT_TRUE(i);
  EXPECT_FALSE(i->server_measured);

  i = between(quiet_before, after, true);
  ASSERT_TRUE(i);
  EXPECT_TRUE(i->server_measured);
  EXPECT_NEAR(i->percent, 12, 0.01);
  EXPECT_NEAR(*i->others, 70, 0.01);

  Moment no_stat = after;
  no_stat.busy.clear();
  i = between(quiet_before, no_stat, true);
  ASSERT_TRUE(i);
  EXPECT_FALSE(i->others);
  EXPECT_NEAR(i->percent, 12, 0.01);

  uint64_t now = 0;
  bench::ProcInterferenceMeter meter(
      path("nothing"), [&now] { return now += 10000 * kMs; }, 100);
  meter.begin(bench::Subject{0, false, std::nullopt, std::nullopt});
  EXPECT_FALSE(meter.end());
}

// Time that no run queue shows: a quota that throttled the benchmark's cgroup, and other
// programs on hardware siblings of the processors the test ran on. Samples made directly.
TEST(InterferenceBetween, LimitsAndSharedCoresCountAndNameTheCause) {
  const bench::CoreSiblings two_per_core = {{0, {0, 1}}, {1, {0, 1}}, {2, {2, 3}}, {3, {2, 3}}};
  const bench::CoreSiblings one_per_core = {{0, {0}}, {1, {1}}, {2, {2}}, {3, {3}}};
  // Milliseconds; processors' busy time in ticks of 10 ms.
  struct Side {
    Side(int where, std::map<int, uint64_t> busy_ms, std::map<std::string, uint64_t> throttled_ms = {},
         uint64_t countdown_ms = 0, std::map<int, uint64_t> server_ms = {}, std::map<int, int> server_where = {})
        : processor(where),
          countdown_cpu(countdown_ms),
          busy(std::move(busy_ms)),
          throttled(std::move(throttled_ms)),
          server_cpu(std::move(server_ms)),
          server_processors(std::move(server_where)) {}
    int processor;
    uint64_t countdown_cpu;                     // another thread of the benchmark
    std::map<int, uint64_t> busy;               // by processor
    std::map<std::string, uint64_t> throttled;  // by cgroup
    std::map<int, uint64_t> server_cpu;         // by X server thread
    std::map<int, int> server_processors;       // by X server thread
  };
  auto sample = [](uint64_t wall, const Side& side) {
    bench::ProcSample s;
    s.wall_ns = wall * kMs;
    s.own_wait_ns = 0;
    s.own_thread = kTestPid;
    s.own_processor = side.processor;
    s.own_cpu_ns = {{kTestPid, wall * kMs}, {kTestPid + 1, side.countdown_cpu * kMs}};
    for (const auto& [cpu, ms] : side.busy) s.processor_busy_ticks[cpu] = ms / 10;
    for (const auto& [level, ms] : side.throttled) s.throttled_ns[level] = ms * kMs;
    if (!side.server_cpu.empty()) {
      s.server_cpu_ns = s.server_wait_ns = bench::ByThread{};
      for (const auto& [tid, ms] : side.server_cpu) (*s.server_cpu_ns)[tid] = ms * kMs, (*s.server_wait_ns)[tid] = 0;
    }
    s.server_processors = side.server_processors;
    return s;
  };
  const std::map<int, uint64_t> idle = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
  const std::map<int, uint64_t> server_idle = {{kServerPid, 0}, {kServerPid + 1, 0}};
  const struct {
    const char* name;
    const bench::CoreSiblings& siblings;
    Side before, after;
    double limited, shared_core, percent;
    bench::Cause cause;
  } cases[] = {
      {"a quota: the largest level of the cgroups counts",
       two_per_core,
       {0, idle, {{"/a/b", 0}, {"/a", 0}, {"/", 0}}},
       {0, idle, {{"/a/b", 2000}, {"/a", 3900}, {"/", 0}}},
       39,
       0,
       39,
       bench::Cause::kCpuLimit},
      {"throttling before the test, and a cgroup not there at its start, do not count",
       two_per_core,
       {0, idle, {{"/a", 5000}}},
       {0, idle, {{"/a", 5000}, {"/b", 900}}},
       0,
       0,
       0,
       bench::Cause::kOtherPrograms},
      {"a busy sibling of the benchmark's processor",
       two_per_core,
       {0, idle},
       {0, {{0, 10000}, {1, 10000}, {2, 0}, {3, 0}}},
       0,
       50,
       50,
       bench::Cause::kSharedCore},
      {"a busy other core",
       two_per_core,
       {0, idle},
       {0, {{0, 10000}, {1, 0}, {2, 10000}, {3, 10000}}},
       0,
       0,
       0,
       bench::Cause::kOtherPrograms},
      {"no core of two threads",
       one_per_core,
       {0, idle},
       {0, {{0, 10000}, {1, 10000}, {2, 0}, {3, 0}}},
       0,
       0,
       0,
       bench::Cause::kOtherPrograms},
      {"moved to another core: the siblings of both",
       two_per_core,
       {0, idle},
       {2, {{0, 5000}, {1, 1000}, {2, 5000}, {3, 1000}}},
       0,
       10,
       10,
       bench::Cause::kSharedCore},
      {"the X server drawing on the sibling is the test's own",
       two_per_core,
       {0, idle, {}, 0, server_idle, {{kServerPid, 1}, {kServerPid + 1, 3}}},
       {0,
        {{0, 10000}, {1, 6000}, {2, 0}, {3, 0}},
        {},
        0,
        {{kServerPid, 6000}, {kServerPid + 1, 0}},
        {{kServerPid, 1}, {kServerPid + 1, 3}}},
       0,
       0,
       0,
       bench::Cause::kOtherPrograms},
      {"time of the benchmark's other threads and the X server's idle ones comes off the sibling's",
       two_per_core,
       {0, idle, {}, 0, server_idle, {{kServerPid, 1}, {kServerPid + 1, 1}}},
       {0,
        {{0, 10000}, {1, 1250}, {2, 0}, {3, 0}},
        {},
        200,
        {{kServerPid, 0}, {kServerPid + 1, 50}},
        {{kServerPid, 1}, {kServerPid + 1, 1}}},
       0,
       5,
       5,
       bench::Cause::kSharedCore},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bench::Interference i =
        bench::interference_between(sample(0, c.before), sample(10000, c.after), 10 * kMs, c.siblings);
    EXPECT_NEAR(i.limited, c.limited, 0.01);
    EXPECT_NEAR(i.shared_core, c.shared_core, 0.01);
    EXPECT_NEAR(i.percent, c.percent, 0.01);
    EXPECT_EQ(i.cause, c.cause);
  }
}

// Where the cgroups of the cpu controller are: from /proc/self/cgroup and the mounts, v1 where
// the controller is there (both may be mounted), else v2; inside a container the mount shows
// only the part of the hierarchy below its root.
TEST_F(Interference, CgroupLevelsFromTheMounts) {
  const std::string v1_mount =
      "32 31 0:29 / /sys/fs/cgroup/cpu,cpuacct rw,relatime shared:9 - cgroup cgroup rw,cpu,cpuacct\n";
  const std::string v2_mount = "41 31 0:38 / /sys/fs/cgroup/unified rw,relatime - cgroup2 cgroup2 rw\n";
  const std::string cpu = dir_ + "/sys/fs/cgroup/cpu,cpuacct", unified = dir_ + "/sys/fs/cgroup/unified";
  using Levels = std::vector<std::pair<std::string, bool>>;
  const struct {
    const char* name;
    std::string cgroup, mountinfo;
    Levels levels;
  } cases[] = {
      {"v1 beside v2",
       "4:memory:/x\n2:cpu,cpuacct:/bench/run\n0::/\n",
       v2_mount + v1_mount,
       {{cpu + "/bench/run/cpu.stat", false}, {cpu + "/bench/cpu.stat", false}, {cpu + "/cpu.stat", false}}},
      {"v2 alone",
       "0::/user.slice/app.scope\n",
       v2_mount,
       {{unified + "/user.slice/app.scope/cpu.stat", true},
        {unified + "/user.slice/cpu.stat", true},
        {unified + "/cpu.stat", true}}},
      {"the root cgroup", "0::/\n", v2_mount, {{unified + "/cpu.stat", true}}},
      {"a container's mount of its own part",
       "0::/docker/abc/inner\n",
       "50 40 0:38 /docker/abc /sys/fs/cgroup/unified ro - cgroup2 cgroup2 rw\n",
       {{unified + "/inner/cpu.stat", true}, {unified + "/cpu.stat", true}}},
      {"a cgroup outside the mounted part",
       "0::/docker/other\n",
       "50 40 0:38 /docker/abc /sys/fs/cgroup/unified ro - cgroup2 cgroup2 rw\n",
       {}},
      {"a blank in the mount point",
       "1:cpu:/a\n",
       "60 31 0:29 / /sys/fs/cgroup/my\\040cpu rw - cgroup cgroup rw,cpu\n",
       {{dir_ + "/sys/fs/cgroup/my cpu/a/cpu.stat", false}, {dir_ + "/sys/fs/cgroup/my cpu/cpu.stat", false}}},
      {"the controller not mounted", "1:cpu:/a\n", v2_mount, {}},
      {"a path longer than the kernel writes",
       "0::" +
           [] {
             std::string deep;
             while (deep.size() <= 60000) deep += "/a";
             return deep;
           }() +
           "\n",
       v2_mount,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write("self/cgroup", c.cgroup);
    write("self/mountinfo", c.mountinfo);
    EXPECT_EQ(bench::cgroup_cpu_stats(dir_), c.levels);
  }
  std::filesystem::remove_all(path("proc"));
  EXPECT_EQ(bench::cgroup_cpu_stats(dir_), Levels{});
}

// The meter finds the cgroup, the topology and where the thread ran in the files themselves;
// a /proc/stat that is a device bound in its place is unreadable, not a hang.
TEST_F(Interference, MeterReadsQuotaTopologyAndProcessors) {
  const std::string cgroup = "sys/fs/cgroup/unified";
  auto files = [&](uint64_t app_usec, uint64_t slice_usec) {
    write("self/cgroup", "0::/user.slice/app.scope\n");
    write("self/mountinfo", "41 31 0:38 / /sys/fs/cgroup/unified rw - cgroup2 cgroup2 rw\n");
    std::ofstream(path(cgroup + "/user.slice/app.scope/cpu.stat"))
        << "usage_usec 1\nnr_throttled 3\nthrottled_usec " << app_usec << "\n";
    std::ofstream(path(cgroup + "/user.slice/cpu.stat")) << "throttled_usec " << slice_usec << "\nnr_bursts 0\n";
    // Field 39 of a thread's stat is where it last ran; the name may hold blanks and parentheses.
    std::string stat = std::to_string(kTestPid) + " (zor (van)) R";
    for (int field = 4; field <= 38; ++field) stat += " 0";
    write("thread-self/stat", stat + " 0 0 0\n");
  };
  std::filesystem::create_directories(path(cgroup + "/user.slice/app.scope"));
  for (int cpu = 0; cpu < 4; ++cpu)
    file("sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/topology/thread_siblings_list",
         cpu < 2 ? "0-1\n" : "2-3\n");
  std::filesystem::create_directories(path("sys/devices/system/cpu/cpufreq"));

  uint64_t now = 0;
  bench::ProcInterferenceMeter meter(
      dir_, [&now] { return now; }, 100);
  EXPECT_FALSE(bench::ProcInterferenceMeter(path("nothing")).measurable());
  Moment a{0, 0, {{kTestPid, 0}}, {}, {}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {}, "0-3", ""};
  Moment b{10000, 0, {{kTestPid, 10000}}, {}, {}, {{0, 10000}, {1, 6000}, {2, 10000}, {3, 0}}, {}, "0-3", ""};
  put(a);
  files(0, 0);
  EXPECT_TRUE(meter.measurable());
  meter.begin(bench::Subject{2, false, std::nullopt, std::nullopt});
  put(b);
  files(1500000, 2000000);
  now = 10000 * kMs;
  std::optional<bench::Interference> i = meter.end();
  ASSERT_TRUE(i);
  EXPECT_NEAR(i->limited, 20, 0.01);
  EXPECT_NEAR(i->shared_core, 30, 0.01);
  EXPECT_NEAR(i->percent, 50, 0.01);
  EXPECT_EQ(i->cause, bench::Cause::kSharedCore);

  put(a);
  files(0, 0);
  meter.begin(bench::Subject{2, false, std::nullopt, std::nullopt});
  put(b);
  files(0, 0);
  std::filesystem::remove(path("proc/stat"));
  std::filesystem::create_symlink("/dev/zero", path("proc/stat"));
  now = 20000 * kMs;
  i = meter.end();
  ASSERT_TRUE(i);
  EXPECT_FALSE(i->others);
  EXPECT_EQ(i->shared_core, 0);
}

TEST(CpuList, ParsesTheKernelsListsAndRejectsOthers) {
  const struct {
    const char* text;
    std::optional<std::set<int>> cpus;
  } cases[] = {
      {"0-1", std::set<int>{0, 1}},
      {"\t0-3,8,10-11\n", std::set<int>{0, 1, 2, 3, 8, 10, 11}},
      {"5", std::set<int>{5}},
      {"", std::nullopt},
      {"3-1", std::nullopt},
      {"a", std::nullopt},
      {"1,,2", std::nullopt},
      {"0-99999999", std::nullopt},
      // Ranges out of order and overlapping: each processor once.
      {"8,0-3,2-5,1", std::set<int>{0, 1, 2, 3, 4, 5, 8}},
      {"5-6,0-9,7", std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(bench::parse_cpu_list(c.text), c.cpus);
  }
  // 64 KiB of the widest range, as a file of that bound may hold: every processor once (the
  // time this takes is the benchmark's to watch, perf/kernel_text.cpp).
  std::string widest;
  while (widest.size() + 8 <= 65536) widest += "0-65535,";
  widest.pop_back();
  const std::optional<std::set<int>> all = bench::parse_cpu_list(widest);
  ASSERT_TRUE(all);
  EXPECT_EQ(65536u, all->size());
  EXPECT_EQ(65535, *all->rbegin());
}

}  // namespace
