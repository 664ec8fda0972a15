// The share of a test's time that other programs took, from /proc files written by the test:
// the machine's situations that decide the measure, and files that are missing or odd.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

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
  void write(const std::string& name, const std::string& text) {
    const std::string p = path("proc/" + name);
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
    meter.begin(bench::Subject{draws ? 5 : 1, draws, server});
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
  meter.begin(bench::Subject{0, false, std::nullopt});
  EXPECT_FALSE(meter.end());
}

TEST(CpuList, ParsesTheKernelsListsAndRejectsOthers) {
  const struct {
    const char* text;
    std::optional<std::set<int>> cpus;
  } cases[] = {
      {"0-1", std::set<int>{0, 1}}, {"\t0-3,8,10-11\n", std::set<int>{0, 1, 2, 3, 8, 10, 11}},
      {"5", std::set<int>{5}},      {"", std::nullopt},
      {"3-1", std::nullopt},        {"a", std::nullopt},
      {"1,,2", std::nullopt},       {"0-99999999", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(bench::parse_cpu_list(c.text), c.cpus);
  }
}

}  // namespace
