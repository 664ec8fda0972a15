// The run protocol without a window: what the runner asks of the machine and of its host, in
// which order, and what each outcome says.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bench/bench_table.h"
#include "bench/run_status.h"
#include "bench/runner.h"
#include "tests/support/english.h"
#include "tests/support/scripted_interference.h"
#include "tests/support/scripted_pace.h"

namespace {

using bench::Outcome;
using bench::Verdict;

// Everything the runner does, as one line each, in order.
std::vector<std::string> events;

class LoggingMeter : public ScriptedInterference {
 public:
  void begin(const bench::Subject& s) override {
    events.push_back("measure " + std::to_string(s.row));
    ScriptedInterference::begin(s);
  }
  std::optional<bench::Interference> end() override {
    events.push_back("measured");
    return ScriptedInterference::end();
  }
  std::optional<bench::Interference> sample(const bench::Subject& s) override {
    events.push_back("sample " + std::to_string(s.row));
    clock_ms += bench::kQuietSampleMs;
    return ScriptedInterference::sample(s);
  }
  int32_t clock_ms = 0;  // advanced by the samples
};

class LoggingBench : public bench::Workbench {
 public:
  bool drawable = true;
  bool window_shows = true;                    // the test window comes wholly on screen when opened
  std::set<int> hidden_before, hidden_during;  // rows whose window is off screen at the start, or leaves
  LoggingMeter meter;
  int running_row = -1;
  std::map<int, std::deque<bench::Pace>> paces;  // by row, one per try; a steady pace when none is left

  bool can_draw(std::string& why) override {
    why = "no X display";
    return drawable;
  }
  bool open_test_window() override {
    events.push_back("open window");
    clock_ms += open_ms;
    return window_shows;
  }
  void close_test_window() override { events.push_back("close window"); }
  bool watch_test_window() override {
    events.push_back("watch");
    return !hidden_before.count(next_drawing_);
  }
  bool test_window_stayed_visible() override {
    events.push_back("stayed?");
    return !hidden_during.count(running_row);
  }
  void process_test_window() override { events.push_back("window messages"); }
  int32_t run_test(int row, bench::Pace& pace) override {
    events.push_back("run " + std::to_string(row));
    clock_ms += try_ms;
    running_row = row;
    if (paces[row].empty()) {
      pace = steady_pace(1000 + row);
    } else {
      pace = paces[row].front();
      paces[row].pop_front();
    }
    return 1000 + row;
  }
  std::optional<int> x_server_pid() override { return 77; }
  // The run's clock: what the samples, the tries and the opening of the window took.
  int32_t now_ms() override { return meter.clock_ms + clock_ms; }
  int32_t try_ms = 0, open_ms = 0;  // what a try and the opening of the test window take
  int32_t clock_ms = 0;
  bench::InterferenceMeter& interference() override { return meter; }
  int next_drawing_ = -1;  // the row the host announced last, for hidden_before
};

class LoggingHost : public bench::RunHost {
 public:
  explicit LoggingHost(LoggingBench& bench) : bench_(bench) {}
  std::set<int> rows;
  int times = 1;
  int more_tries = 0;
  int stop_after = -1;  // stops once this many outcomes are in
  bool stop_when_waiting = false;
  std::vector<Outcome> seen;
  std::vector<int32_t> waits;  // what was left of the time for waiting, at each wait
  std::vector<double> unsteady;  // each time the run said the machine could not hold still
  std::vector<bench::Progress> progress;  // at each try's start

  bool wanted(int row) override { return rows.count(row) > 0; }
  int repetitions() override { return times; }
  int retries() override { return more_tries; }
  bool stopped() override {
    return (stop_after >= 0 && static_cast<int>(seen.size()) >= stop_after) || (stop_when_waiting && !waits.empty());
  }
  void starting(const bench::Progress& p) override {
    events.push_back("starting " + std::to_string(p.row) + "/" + std::to_string(p.repetition) +
                     (p.try_number > 1 ? " try " + std::to_string(p.try_number) : ""));
    progress.push_back(p);
    bench_.next_drawing_ = p.row;
  }
  void opening_test_window(const bench::Progress& first) override {
    events.push_back("before the window: " + std::to_string(first.row) + " at " + std::to_string(first.position));
  }
  void waiting(int, int, int32_t left_ms) override { waits.push_back(left_ms); }
  void finished(const Outcome& o) override {
    events.push_back("finished " + std::to_string(o.row));
    seen.push_back(o);
  }
  void between_tests() override { events.push_back("between"); }
  void machine_unsteady(double percent) override { unsteady.push_back(percent); }

 private:
  LoggingBench& bench_;
};

std::vector<std::string> repeat(const std::vector<std::string>& part, int times) {
  std::vector<std::string> all;
  for (int i = 0; i < times; ++i) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

class Runner : public ::testing::Test {
 protected:
  void SetUp() override { events.clear(); }
  LoggingBench bench;
  LoggingHost host{bench};
};

// Every row has its turn; the load is measured right around the test function, inside the
// watch of the test window; messages are handled after every turn, the test window's too.
TEST_F(Runner, ProtocolOfARun) {
  host.rows = {1, 5};
  host.times = 2;
  const std::vector<Outcome> outcomes = bench::run_tests(bench, host);
  const std::vector<std::string> cpu1 = {"sample 1", "starting 1/", "measure 1", "run 1",
                                         "measured", "finished 1",  "between"};
  auto numbered = [](std::vector<std::string> v, int n) {
    v[1] += std::to_string(n);
    return v;
  };
  const std::vector<std::string> drawing5 = {"sample 5", "starting 5/", "watch",      "measure 5",
                                             "run 5",    "measured",    "stayed?",    "finished 5",
                                             "between",  "window messages"};
  EXPECT_EQ(events, concat({{"between"},
                            numbered(cpu1, 1),
                            numbered(cpu1, 2),
                            repeat({"between"}, 2),
                            // The host shows the first drawing test before the window covers it.
                            {"before the window: 5 at 3", "open window", "between", "window messages"},
                            numbered(drawing5, 1),
                            numbered(drawing5, 2),
                            repeat({"between", "window messages"}, 4),
                            {"close window"}}));
  ASSERT_EQ(outcomes.size(), 4u);
  EXPECT_EQ(outcomes[1].repetition, 2);
  EXPECT_EQ(outcomes[3].rate, 1005);
  EXPECT_EQ(host.seen.size(), 4u);
  EXPECT_EQ(bench.meter.begun[2].x_server_pid, 77);
  EXPECT_TRUE(bench.meter.begun[2].draws);
  EXPECT_FALSE(bench.meter.begun[0].x_server_pid);
}

// Each try's place among the run's tests (a repetition is a test, a try is not), and the time the
// rest is expected to take: the tries so far on average, the opening of the window once, and the
// waits at their rate so far within what is left of the time for waiting.
TEST_F(Runner, ProgressPlacesEachTryAndEstimatesTheRest) {
  using I = ScriptedInterference;
  host.rows = {0, 2, 5};
  host.times = 2;
  host.more_tries = 2;
  bench.try_ms = 12000;
  bench.open_ms = 4000;
  bench.meter.figures[2] = {I::percent(0), I::percent(30)};               // addition's second repetition tries twice
  bench.meter.samples = {I::percent(0), I::percent(40), I::percent(40)};  // a wait of two samples, 0.5 s
  bench::run_tests(bench, host);
  const struct {
    int row, repetition, try_number, position;
    int32_t left_ms;
  } expected[] = {
      // Before any try ended, a try is its ten seconds and its sample: this one and five more.
      {0, 1, 1, 1, 6 * 10250},
      // A try took 12.25 s with its sample; the wait of 0.5 s before this try, over the 2 tries
      // started, for each of the 4 tries to come.
      {0, 2, 1, 2, 5 * 12250 + 4 * 250},
      {2, 1, 1, 3, 4 * 12250 + 3 * 500 / 3},
      {2, 2, 1, 4, 3 * 12250 + 2 * 500 / 4},
      // A second try: each test so far took one try, so none is expected to take more.
      {2, 2, 2, 4, 3 * 12250 + 2 * 500 / 5},
      // 5 tries in 4 tests: each test 1.25 tries; the 4 s of the window's opening spent once.
      {5, 1, 1, 5, 12250 + (250 + 1250) * 12250 / 1000 + 1500 * 500 / 6 / 1000},
      // 6 tries in 5 tests: this test may still take another try, 0.2 on average.
      {5, 2, 1, 6, 12250 + 2450 + 200 * 500 / 7 / 1000},
  };
  ASSERT_EQ(host.progress.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const bench::Progress& p = host.progress[i];
    const auto& e = expected[i];
    EXPECT_EQ(p.row, e.row);
    EXPECT_EQ(p.repetition, e.repetition);
    EXPECT_EQ(p.try_number, e.try_number);
    EXPECT_EQ(p.position, e.position);
    EXPECT_EQ(p.count, 6);
    EXPECT_EQ(p.most_tries, 3);
    EXPECT_EQ(p.left_ms(), e.left_ms);
  }
}

// Whether a rate counts: at most 5 % of its time lost to other programs, a test window wholly
// visible from before the measure to after it. A figure that cannot be read leaves the test
// counted, as it was before there was a figure.
TEST_F(Runner, VerdictOfEachTest) {
  using I = ScriptedInterference;
  const struct {
    const char* name;
    int row;
    std::optional<bench::Interference> figure;
    bool hidden_before, hidden_during;
    Verdict verdict;
    bool ran;
  } cases[] = {
      {"quiet", 0, I::percent(0.2), false, false, Verdict::kCounted, true},
      {"at the limit", 2, I::percent(5.0), false, false, Verdict::kCounted, true},
      {"just above it", 2, I::percent(5.01), false, false, Verdict::kBusy, true},
      {"busy drawing", 7, I::percent(37), false, false, Verdict::kBusy, true},
      {"unreadable", 3, std::nullopt, false, false, Verdict::kCounted, true},
      {"covered during the test", 4, I::percent(0), false, true, Verdict::kWindowNotVisible, true},
      {"covered and busy", 4, I::percent(50), false, true, Verdict::kWindowNotVisible, true},
      {"covered before it", 6, I::percent(0), true, false, Verdict::kWindowNotVisible, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    bench.meter = LoggingMeter();
    bench.meter.figures[c.row] = {c.figure};
    bench.hidden_before = c.hidden_before ? std::set<int>{c.row} : std::set<int>{};
    bench.hidden_during = c.hidden_during ? std::set<int>{c.row} : std::set<int>{};
    host.rows = {c.row};
    const std::vector<Outcome> o = bench::run_tests(bench, host);
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(o[0].verdict, c.verdict);
    EXPECT_EQ(o[0].rate, c.verdict == Verdict::kCounted ? 1000 + c.row : 0) << "a rate that does not count is 0";
    EXPECT_EQ(std::count(events.begin(), events.end(), "run " + std::to_string(c.row)), c.ran ? 1 : 0);
    EXPECT_EQ(o[0].interference.has_value(), c.ran && c.figure.has_value());
  }
}

TEST_F(Runner, StoppingAndDrawingTestsThatCannotRun) {
  host.rows = {0, 1, 4};
  host.stop_after = 1;
  std::vector<Outcome> o = bench::run_tests(bench, host);
  ASSERT_EQ(o.size(), 1u) << "the run ends after the test in progress";
  EXPECT_EQ(std::count(events.begin(), events.end(), "open window"), 0);

  events.clear();
  host.seen.clear();
  host.stop_after = -1;
  host.rows = {2, 5, 9};
  bench.drawable = false;
  o = bench::run_tests(bench, host);
  ASSERT_EQ(o.size(), 3u);
  for (int i : {1, 2}) {
    EXPECT_EQ(o[i].verdict, Verdict::kSkipped);
    EXPECT_EQ(o[i].skipped, "no X display");
    EXPECT_FALSE(o[i].interference);
  }
  EXPECT_EQ(o[2].row, 9);
  EXPECT_EQ(std::count(events.begin(), events.end(), "open window"), 0);
}

// A test window that never came wholly on screen: no drawing test runs, each wanted one has one
// outcome however many repetitions were asked, and the window is closed again.
TEST_F(Runner, TestWindowThatNeverShowsRunsNoDrawingTest) {
  host.rows = {1, 5, 8};
  host.times = 3;
  bench.window_shows = false;
  const std::vector<Outcome> o = bench::run_tests(bench, host);
  ASSERT_EQ(o.size(), 5u);
  EXPECT_TRUE(o[2].counted());
  for (int i : {3, 4}) {
    EXPECT_EQ(o[i].verdict, Verdict::kWindowNotShown);
    EXPECT_FALSE(o[i].started());
    EXPECT_EQ(o[i].rate, 0);
    EXPECT_FALSE(o[i].interference);
  }
  EXPECT_EQ(o[3].row, 5);
  EXPECT_EQ(o[4].row, 8);
  for (const char* never : {"run 5", "run 8", "watch", "measure 5"})
    EXPECT_EQ(std::count(events.begin(), events.end(), never), 0) << never;
  EXPECT_EQ(std::count(events.begin(), events.end(), "close window"), 1);
}

// Before every try the machine is sampled as the test would meet it; a busy sample makes the
// run wait (saying so) until one is quiet. The run's time for waiting is bounded: once it is
// spent a test runs only on a quiet first sample, so a machine that stays busy ends the run soon
// with every test named.
TEST_F(Runner, WaitsForQuietWithinTheRunsTimeForWaiting) {
  using I = ScriptedInterference;
  host.rows = {0, 1};
  bench.meter.samples = {I::percent(30), I::percent(2.5), I::percent(bench::kQuietPercent)};
  std::vector<Outcome> o = bench::run_tests(bench, host);
  ASSERT_EQ(o.size(), 2u);
  EXPECT_TRUE(o[0].counted() && o[1].counted());
  EXPECT_EQ(bench.meter.samples_taken, 4) << "three for the first test, one for the second";
  const int32_t budget = bench::kQuietWaitBudgetMs, sample = bench::kQuietSampleMs;
  EXPECT_EQ(host.waits, (std::vector<int32_t>{budget - sample, budget - 2 * sample}));

  // Always busy: the first test waits until the time is spent, each later one samples once.
  events.clear();
  host.seen.clear();
  host.waits.clear();
  host.rows = {0, 2, 5, 9};
  bench.meter = LoggingMeter();
  bench.meter.samples.assign(10000, I::percent(60));
  o = bench::run_tests(bench, host);
  ASSERT_EQ(o.size(), 4u);
  for (const Outcome& x : o) {
    EXPECT_EQ(x.verdict, Verdict::kNotQuiet);
    EXPECT_FALSE(x.started());
  }
  EXPECT_EQ(bench.meter.samples_taken, budget / sample + 1 + 3);
  EXPECT_LE(bench.meter.clock_ms, budget + 4 * sample);
  EXPECT_EQ(std::count(events.begin(), events.end(), "run 0"), 0);

  // The main window closed while the run waits: it ends without an outcome for that test.
  host.seen.clear();
  host.waits.clear();
  host.rows = {1};
  host.stop_when_waiting = true;
  bench.meter.samples = {I::percent(60)};
  EXPECT_TRUE(bench::run_tests(bench, host).empty());
}

// A test disturbed by other programs runs again on a quiet machine,
// up to the host's number of retries; its outcome is its last try. Others do not run again.
TEST_F(Runner, DisturbedTestsRunAgain) {
  using I = ScriptedInterference;
  const struct {
    const char* name;
    int more_tries;
    std::deque<std::optional<bench::Interference>> figures;
    Verdict verdict;
    int tries;
  } cases[] = {
      {"busy, then quiet", 2, {I::percent(12), I::percent(0.3)}, Verdict::kCounted, 2},
      {"busy every time", 2, {I::percent(12), I::percent(7), I::percent(40)}, Verdict::kBusy, 3},
      {"no retries", 0, {I::percent(12), I::percent(0.3)}, Verdict::kBusy, 1},
      {"quiet at once", 2, {I::percent(1)}, Verdict::kCounted, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    host.seen.clear();
    bench.meter = LoggingMeter();
    bench.meter.figures[2] = c.figures;
    host.rows = {2};
    host.more_tries = c.more_tries;
    const std::vector<Outcome> o = bench::run_tests(bench, host);
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(o[0].verdict, c.verdict);
    EXPECT_EQ(o[0].tries, c.tries);
    EXPECT_EQ(std::count(events.begin(), events.end(), "run 2"), c.tries);
    EXPECT_EQ(bench.meter.samples_taken, c.tries) << "each try after a quiet sample";
    EXPECT_EQ(host.seen.size(), 1u);
  }

  // A covered test window is no disturbance of the machine: no second try.
  events.clear();
  host.rows = {6};
  bench.meter = LoggingMeter();
  bench.hidden_during = {6};
  host.more_tries = 2;
  EXPECT_EQ(bench::run_tests(bench, host)[0].tries, 1);
}

// A test counts only when its pace held steady: its slowest quarter second against its fastest,
// within the limit of its kind; a steady test counts however slow it was beside the one before.
// A processor test whose thread was stopped does not count whatever its pace shows.
TEST_F(Runner, PaceAndStopsDecideAsTheLoadDoes) {
  using I = ScriptedInterference;
  auto stopped = [](double p) {
    bench::Interference i;
    i.stopped = p;
    return i;
  };
  const struct {
    const char* name;
    int row;
    bench::Pace pace;
    std::optional<bench::Interference> figure;
    Verdict verdict;
    double steadiness;
  } cases[] = {
      {"steady", 3, steady_pace(1003), I::percent(0), Verdict::kCounted, 100},
      {"steady within the noise", 2, pace_of(slices(20, 1000) + slices(20, 880)), I::percent(0), Verdict::kCounted, 88},
      {"a step down at 5 s", 2, pace_of(slices(20, 1000) + slices(20, 700)), I::percent(0), Verdict::kUnsteady, 70},
      {"one slow slice", 0, pace_of(slices(13, 1000) + slices(1, 400) + slices(26, 1000)), I::percent(0),
       Verdict::kUnsteady, 40},
      {"wandering", 1, pace_of(slices(5, 500) + slices(10, 1000) + slices(10, 600) + slices(15, 950)), I::percent(0),
       Verdict::kUnsteady, 50},
      {"a drawing test's pace, noisier", 7, pace_of(slices(20, 1000) + slices(20, 820)), I::percent(0),
       Verdict::kCounted, 82},
      {"a drawing test that slowed", 7, pace_of(slices(20, 1000) + slices(20, 760)), I::percent(0),
       Verdict::kUnsteady, 76},
      {"busy and wandering: the load is named", 2, pace_of(slices(20, 1000) + slices(20, 500)), I::percent(20),
       Verdict::kBusy, 50},
      {"stopped, the pace too short to show it", 1, steady_pace(1001), stopped(6), Verdict::kStopped, 100},
      {"stopped within the limit", 1, steady_pace(1001), stopped(0.5), Verdict::kCounted, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.seen.clear();
    bench.meter = LoggingMeter();
    bench.meter.figures[c.row] = {c.figure};
    bench.paces[c.row] = {c.pace};
    host.rows = {c.row};
    const std::vector<Outcome> o = bench::run_tests(bench, host);
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(o[0].verdict, c.verdict);
    ASSERT_TRUE(o[0].steadiness);
    EXPECT_NEAR(o[0].steadiness->percent, c.steadiness, 0.01);
    EXPECT_EQ(o[0].measured, 1000 + c.row) << "the measured rate is kept whether it counted or not";
    EXPECT_EQ(o[0].rate, c.verdict == Verdict::kCounted ? 1000 + c.row : 0);
  }

  // A steady test slower than the one before it counts: the speed a machine holds is its speed.
  host.seen.clear();
  bench.meter = LoggingMeter();
  bench.paces[0] = {steady_pace(2000)};
  bench.paces[1] = {steady_pace(900)};
  host.rows = {0, 1};
  const std::vector<Outcome> o = bench::run_tests(bench, host);
  ASSERT_EQ(o.size(), 2u);
  EXPECT_TRUE(o[0].counted() && o[1].counted());
}

// Another try only while it can help: after other programs, a stop or a wandering pace; not
// under a limit on the program's processor time, which stays. Tries in a row that wandered mark
// a machine that cannot hold still: said once, with the largest change, and nothing is tried
// again; a run of all ten tests then takes eleven tries.
TEST_F(Runner, MachineThatCannotHoldStillIsSaidOnceAndNotRetried) {
  using I = ScriptedInterference;
  const bench::Pace wandering = pace_of(slices(10, 1000) + slices(10, 560) + slices(20, 900));
  const bench::Pace slowed = pace_of(slices(30, 1000) + slices(10, 700));
  host.more_tries = 2;

  // Wandered, then steady: counted on its second try, the first kept as evidence.
  bench.paces[2] = {wandering, steady_pace(1002)};
  host.rows = {2};
  std::vector<Outcome> o = bench::run_tests(bench, host);
  ASSERT_EQ(o.size(), 1u);
  EXPECT_TRUE(o[0].counted());
  EXPECT_EQ(o[0].tries, 2);
  ASSERT_EQ(o[0].earlier_tries.size(), 1u);
  EXPECT_EQ(o[0].earlier_tries[0].verdict, Verdict::kUnsteady);
  EXPECT_EQ(o[0].earlier_tries[0].measured, 1002);
  EXPECT_TRUE(host.unsteady.empty());

  // Every try wanders: said once after the second, and no test runs again.
  events.clear();
  host.seen.clear();
  bench.meter = LoggingMeter();
  for (int row = 0; row < bench::kTestCount; ++row) bench.paces[row] = {wandering, slowed, wandering};
  host.rows.clear();
  for (int row = 0; row < bench::kTestCount; ++row) host.rows.insert(row);
  o = bench::run_tests(bench, host);
  ASSERT_EQ(o.size(), static_cast<size_t>(bench::kTestCount));
  EXPECT_EQ(o[0].tries, 2);
  for (int row = 1; row < bench::kTestCount; ++row) EXPECT_EQ(o[row].tries, 1) << row;
  for (const Outcome& x : o) EXPECT_EQ(x.verdict, Verdict::kUnsteady);
  ASSERT_EQ(host.unsteady.size(), 1u);
  EXPECT_NEAR(host.unsteady[0], 44, 0.01);
  EXPECT_EQ(bench.meter.ended, bench::kTestCount + 1);

  // A limit on the program's processor time: judged, not retried, and never waited for.
  host.unsteady.clear();
  host.waits.clear();
  bench.meter = LoggingMeter();
  bench::Interference limited = I::percent(20);
  limited.cause = bench::Cause::kCpuLimit;
  bench.meter.samples = {limited};
  bench.meter.figures[3] = {limited};
  bench.paces[3] = {};
  host.rows = {3};
  o = bench::run_tests(bench, host);
  ASSERT_EQ(o.size(), 1u);
  EXPECT_EQ(o[0].verdict, Verdict::kBusy);
  EXPECT_EQ(o[0].tries, 1);
  EXPECT_TRUE(host.waits.empty());

  // A stop is gone by the next try.
  bench.meter = LoggingMeter();
  bench::Interference stop;
  stop.stopped = 8;
  bench.meter.figures[3] = {stop, I::percent(0)};
  o = bench::run_tests(bench, host);
  EXPECT_TRUE(o[0].counted());
  EXPECT_EQ(o[0].tries, 2);
}

// An outcome at a run's end: p is the share other programs took, for kStopped the share the
// program was stopped, for kUnsteady its steadiness.
Outcome outcome(int row, Verdict v, double p = 0, bench::Cause cause = bench::Cause::kOtherPrograms) {
  Outcome o;
  o.row = row;
  o.verdict = v;
  o.interference = ScriptedInterference::percent(p);
  o.interference->cause = cause;
  if (v == Verdict::kStopped) o.interference->stopped = p;
  if (v == Verdict::kUnsteady) o.steadiness = bench::Steadiness{p, 0, 1};
  return o;
}

// The end of a run names every test that did not count; where the names do not fit, every reason
// counts its tests and the reader is sent to the results' hints; where not even that fits, the
// tests are counted alone.
TEST(RunStatus, NamesTestsWhileTheyFitElseCountsThem) {
  const bench::Cause limit = bench::Cause::kCpuLimit, core = bench::Cause::kSharedCore;
  const std::vector<Outcome> every_reason = {
      outcome(0, Verdict::kBusy, 8, core), outcome(2, Verdict::kBusy, 38.2, limit),
      outcome(3, Verdict::kBusy, 39, limit), outcome(5, Verdict::kBusy, 6), outcome(6, Verdict::kWindowNotVisible)};
  const char* labels[] = {"Q", "T", "Sčítání čísel", "N", "O", "Elipsy", "Pixely", "H", "V", "R"};
  auto label = [&labels](int row) { return std::string(labels[row]); };
  auto fits_within = [](size_t n) { return [n](const std::string& t) { return t.size() <= n; }; };
  // A label that holds no list of names: each named form ends its reason with ": " and names.
  auto no_names = [](const std::string& t) { return t.find(": ") == std::string::npos; };
  const std::vector<Outcome> two_busy_one_hidden = {outcome(2, Verdict::kBusy, 36.01), outcome(4, Verdict::kCounted),
                                                    outcome(5, Verdict::kBusy, 11.5),
                                                    outcome(6, Verdict::kWindowNotVisible)};
  const struct {
    std::vector<Outcome> outcomes;
    size_t room;
    std::string text;
  } cases[] = {
      {{outcome(0, Verdict::kCounted, 4.9)}, 0, "Dokončeno."},
      {{outcome(2, Verdict::kBusy, 37)},
       1000,
       "Dokončeno. Počítač byl během testu vytížen jinými programy: Sčítání čísel (37\u00a0%) – výsledek nebyl "
       "uložen."},
      {{outcome(6, Verdict::kWindowNotVisible)},
       1000,
       "Dokončeno. Testovací okno nebylo celé vidět během testu: Pixely – výsledek nebyl uložen."},
      {two_busy_one_hidden, 1000,
       "Dokončeno. Počítač byl během testů vytížen jinými programy: Sčítání čísel (37\u00a0%), Elipsy (12\u00a0%). "
       "Testovací okno nebylo celé vidět během testu: Pixely – výsledky nebyly uloženy."},
      // Every test named or none: a name never gives way alone.
      {two_busy_one_hidden, 170, "Dokončeno. Nezapočítaly se 3 testy. Testy a důvody ukáže nápověda u výsledků „n/a“."},
      {{outcome(7, Verdict::kWindowNotShown), outcome(8, Verdict::kWindowNotShown)},
       1000,
       "Dokončeno. Testovací okno se nepodařilo celé zobrazit, neproběhly testy: H, V – výsledky nebyly uloženy."},
      {{outcome(6, Verdict::kWindowNotShown)},
       1000,
       "Dokončeno. Testovací okno se nepodařilo celé zobrazit, neproběhl test: Pixely – výsledek nebyl uložen."},
      {{outcome(2, Verdict::kBusy, 6), outcome(4, Verdict::kWindowNotShown), outcome(5, Verdict::kWindowNotShown),
        outcome(6, Verdict::kWindowNotShown), outcome(7, Verdict::kWindowNotShown),
        outcome(8, Verdict::kWindowNotShown), outcome(9, Verdict::kWindowNotShown)},
       0,
       "Dokončeno. Nezapočítalo se 7 testů. Testy a důvody ukáže nápověda u výsledků „n/a“."},
      {{outcome(2, Verdict::kBusy, 6)},
       0,
       "Dokončeno. Nezapočítal se 1 test. Testy a důvody ukáže nápověda u výsledků „n/a“."},
      {{outcome(2, Verdict::kBusy, 9), outcome(3, Verdict::kUnsteady, 62.7), outcome(5, Verdict::kNotQuiet),
        outcome(6, Verdict::kNotQuiet)},
       1000,
       "Dokončeno. Počítač byl během testu vytížen jinými programy: Sčítání čísel (9\u00a0%). Rychlost počítače "
       "během testu kolísala: N (62\u00a0%). Počítač zůstal vytížen jinými programy, neproběhly testy: Elipsy, Pixely "
       "– výsledky nebyly uloženy."},
      {{outcome(2, Verdict::kBusy, 39, limit)},
       1000,
       "Dokončeno. Systém omezil procesorový čas programu během testu: Sčítání čísel (39\u00a0%) – výsledek nebyl "
       "uložen."},
      {{outcome(2, Verdict::kBusy, 12, core)},
       1000,
       "Dokončeno. Jádro procesoru bylo během testu sdíleno s jinými programy: Sčítání čísel (12\u00a0%) – výsledek "
       "nebyl uložen."},
      {every_reason, 1000,
       "Dokončeno. Počítač byl během testu vytížen jinými programy: Elipsy (6\u00a0%). Systém omezil procesorový čas "
       "programu během testů: Sčítání čísel (39\u00a0%), N (39\u00a0%). Jádro procesoru bylo během testu sdíleno s "
       "jinými programy: Q (8\u00a0%). Testovací okno nebylo celé vidět během testu: Pixely – výsledky nebyly "
       "uloženy."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.room);
    EXPECT_EQ(bench::finished_status(c.outcomes, label, fits_within(c.room)), c.text);
  }
  // Where no names fit, each reason counts its tests in the same way, with its worst figure.
  const struct {
    std::vector<Outcome> outcomes;
    std::string text;
  } counted[] = {
      {two_busy_one_hidden,
       "Dokončeno. Počítač byl vytížen jinými programy během 2 testů (až 37\u00a0%). Testovací okno nebylo celé vidět "
       "během 1 testu – výsledky nebyly uloženy. Testy a důvody ukáže nápověda u výsledků „n/a“."},
      // A steadiness is rounded down and its worst is the lowest; a stop is rounded up.
      {{outcome(0, Verdict::kUnsteady, 84.9), outcome(1, Verdict::kUnsteady, 41.5), outcome(3, Verdict::kStopped, 6.2)},
       "Dokončeno. Program byl pozastaven během 1 testu (7\u00a0%). Rychlost počítače se měnila během 2 testů "
       "(nejpomalejší čtvrtsekunda až na 41\u00a0% nejrychlejší) – výsledky nebyly uloženy. Testy a důvody ukáže "
       "nápověda u výsledků „n/a“."},
      {every_reason,
       "Dokončeno. Počítač byl vytížen jinými programy během 1 testu (6\u00a0%). Systém omezil procesorový čas "
       "programu během 2 testů (až 39\u00a0%). Jádro procesoru bylo sdíleno s jinými programy během 1 testu "
       "(8\u00a0%). Testovací okno nebylo celé vidět během 1 testu – výsledky nebyly uloženy. Testy a důvody ukáže "
       "nápověda u výsledků „n/a“."},
  };
  for (const auto& c : counted) EXPECT_EQ(bench::finished_status(c.outcomes, label, no_names), c.text);
  // Without a measure of the load the status says so, after what did not count.
  EXPECT_EQ(bench::finished_status({}, label, fits_within(1000), false),
            "Dokončeno. Vytížení počítače jinými programy nebylo možné ověřit.");
  EXPECT_EQ(bench::finished_status(two_busy_one_hidden, label, no_names, false),
            "Dokončeno. Počítač byl vytížen jinými programy během 2 testů (až 37\u00a0%). Testovací okno nebylo celé "
            "vidět během 1 testu – výsledky nebyly uloženy. Testy a důvody ukáže nápověda u výsledků „n/a“. Vytížení "
            "počítače jinými programy nebylo možné ověřit.");
  EXPECT_EQ(bench::shown_percent(5.0), 5);
  EXPECT_EQ(bench::shown_percent(5.01), 6);
  EXPECT_EQ(bench::shown_percent(0), 0);
}

// In English each reason is one sentence, named or counted, and shortening still works: every
// case is the text that fits within its own length.
TEST(RunStatus, EnglishSentencesNameOrCountTheTests) {
  EnglishTexts english;
  const char* labels[] = {"Quicksort", "T", "Addition", "N", "O", "Ellipses", "Pixels", "H", "V", "R"};
  auto label = [&labels](int row) { return std::string(labels[row]); };
  const std::vector<Outcome> two_busy_one_hidden = {outcome(2, Verdict::kBusy, 36.01), outcome(5, Verdict::kBusy, 11.5),
                                                    outcome(6, Verdict::kWindowNotVisible)};
  std::vector<Outcome> window_not_shown_for_six = {outcome(2, Verdict::kBusy, 6)};
  for (int row = 4; row < 10; ++row) window_not_shown_for_six.push_back(outcome(row, Verdict::kWindowNotShown));
  const struct {
    std::vector<Outcome> outcomes;
    std::string text;
  } cases[] = {
      {{outcome(2, Verdict::kCounted)}, "Done."},
      {{outcome(2, Verdict::kBusy, 37)},
       "Done. The computer was busy during 1 test: Addition (37\u00a0%) – result not saved."},
      {two_busy_one_hidden,
       "Done. The computer was busy during 2 tests: Addition (37\u00a0%), Ellipses (12\u00a0%). The test window was "
       "partly hidden during 1 test: Pixels – results not saved."},
      {{outcome(2, Verdict::kBusy, 39, bench::Cause::kCpuLimit),
        outcome(0, Verdict::kBusy, 8, bench::Cause::kSharedCore), outcome(3, Verdict::kUnsteady, 62.4)},
       "Done. The system limited processor time during 1 test: Addition (39\u00a0%). Other programs shared the core "
       "during 1 test: Quicksort (8\u00a0%). The computer's speed wavered during 1 test: N (62\u00a0%) – results not "
       "saved."},
      {{outcome(5, Verdict::kNotQuiet), outcome(6, Verdict::kNotQuiet)},
       "Done. The computer stayed busy; these tests did not run: Ellipses, Pixels – results not saved."},
      {{outcome(6, Verdict::kWindowNotShown)},
       "Done. The test window could not be shown; this test did not run: Pixels – result not saved."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(
        bench::finished_status(c.outcomes, label, [&](const std::string& t) { return t.size() <= c.text.size(); }),
        c.text);
  }
  // No names fit: every reason counted, singular and plural, with its worst figure.
  auto no_names = [](const std::string& t) { return t.find(": ") == std::string::npos; };
  const struct {
    std::vector<Outcome> outcomes;
    std::string text;
  } counted[] = {
      {{outcome(2, Verdict::kBusy, 36.01), outcome(5, Verdict::kBusy, 11.5), outcome(0, Verdict::kBusy, 9),
        outcome(6, Verdict::kWindowNotVisible)},
       "Done. The computer was busy during 3 tests (up to 37\u00a0%). The test window was partly hidden during 1 test "
       "– results not saved. The hints of the “n/a” results say which tests and why."},
      {window_not_shown_for_six,
       "Done. The computer was busy during 1 test (6\u00a0%). The test window could not be shown; 6 tests did not run "
       "– results not saved. The hints of the “n/a” results say which tests and why."},
      {{outcome(5, Verdict::kNotQuiet), outcome(6, Verdict::kNotQuiet), outcome(7, Verdict::kNotQuiet),
        outcome(9, Verdict::kWindowNotShown)},
       "Done. The computer stayed busy; 3 tests did not run. The test window could not be shown; 1 test did not run – "
       "results not saved. The hints of the “n/a” results say which tests and why."},
  };
  for (const auto& c : counted) EXPECT_EQ(bench::finished_status(c.outcomes, label, no_names), c.text);
  // Not even that fits: the tests counted alone.
  EXPECT_EQ(bench::finished_status(window_not_shown_for_six, label, [](const std::string&) { return false; }),
            "Done. 7 tests did not count. The hints of the “n/a” results say which tests and why.");
  // Without a measure of the load the status says so, after what did not count.
  EXPECT_EQ(bench::finished_status(
                {}, label, [](const std::string&) { return true; }, false),
            "Done. Other programs' load could not be checked.");
  EXPECT_EQ(bench::finished_status(
                {outcome(6, Verdict::kWindowNotVisible)}, label, [](const std::string&) { return true; }, false),
            "Done. The test window was partly hidden during 1 test: Pixels – result not saved. Other programs' load "
            "could not be checked.");
}

// A machine that could not hold still is said once, after what did not count, in either
// language; a result that did not count says in its hint what was measured and why.
TEST(RunStatus, MachineThatCannotHoldStillAndTheHintsOfResultsThatDidNotCount) {
  auto label = [](int row) { return std::string(row == 2 ? "Sčítání čísel" : "N"); };
  auto all = [](const std::string&) { return true; };
  Outcome unsteady = outcome(2, Verdict::kUnsteady, 55.08);
  unsteady.measured = 201234567;
  EXPECT_EQ(bench::finished_status({unsteady}, label, all, true, 44.9),
            "Dokončeno. Rychlost počítače během testu kolísala: Sčítání čísel (55\u00a0%) – výsledek nebyl uložen. "
            "Rychlost tohoto počítače se během několika sekund měnila až o 45\u00a0% (sdílený nebo virtuální počítač, "
            "úspora energie nebo tepelné limity); ustálené výsledky teď nelze změřit.");
  // Where the names do not fit, they give way before the machine's sentence does.
  const std::string counted = bench::finished_status(
      {unsteady, outcome(3, Verdict::kUnsteady, 70)}, label,
      [](const std::string& t) { return t.find(": ") == std::string::npos; }, true, 30);
  EXPECT_NE(counted.find("během 2 testů"), std::string::npos) << counted;
  EXPECT_NE(counted.find("až o 30\u00a0%"), std::string::npos) << counted;

  const struct {
    Outcome o;
    std::string czech, english;
  } hints[] = {
      {unsteady,
       "Naměřeno 201234567 za sekundu, výsledek se nezapočítal. Rychlost počítače během testu Sčítání čísel kolísala: "
       "nejpomalejší čtvrtsekunda na 55\u00a0% nejrychlejší.",
       "Measured 201234567 per second; the result did not count. The computer's speed wavered during the test Sčítání "
       "čísel: slowest quarter second at 55\u00a0% of the fastest."},
      {outcome(2, Verdict::kNotQuiet), "Počítač zůstal vytížen jinými programy, neproběhl test: Sčítání čísel.",
       "The computer stayed busy; this test did not run: Sčítání čísel."},
      {outcome(2, Verdict::kCounted), "", ""},
  };
  for (const auto& h : hints) EXPECT_EQ(bench::result_hint(h.o, "Sčítání čísel"), h.czech);
  EnglishTexts english;
  for (const auto& h : hints) EXPECT_EQ(bench::result_hint(h.o, "Sčítání čísel"), h.english);
  EXPECT_NE(bench::finished_status({}, label, all, true, 44.9)
                .find("This computer's speed changed by up to 45\u00a0% within seconds"),
            std::string::npos);
}

bench::Progress at(int position, int count, int try_number, int32_t left_ms) {
  bench::Progress p;
  p.position = position;
  p.count = count;
  p.try_number = try_number;
  p.try_ms = left_ms;
  return p;
}

// The status while a run goes on: the running test, its place and try, the time left, and the
// wait for quiet, in both languages.
TEST(RunStatus, RunningTestAndWaitInEitherLanguage) {
  const bench::Test& addition = bench::kTests[2];
  const bench::Test& rectangles = bench::kTests[4];
  for (bool in_english : {false, true}) {
    SCOPED_TRACE(in_english);
    std::optional<EnglishTexts> english;
    if (in_english) english.emplace();
    const struct {
      std::string got, czech, english;
    } cases[] = {
        {bench::test_status(addition, at(3, 10, 1, 81000)),
         "Provádí se test: Sčítání... (test 3 z 10)\nTesty skončí asi za 1 min 25 s.",
         "Running test: Addition... (test 3 of 10)\nThe tests end in about 1 min 25 s."},
        {bench::test_status(addition, at(3, 10, 2, 120000)),
         "Provádí se test: Sčítání... (test 3 z 10, 2. pokus)\nTesty skončí asi za 2 min.",
         "Running test: Addition... (test 3 of 10, try 2)\nThe tests end in about 2 min."},
        // A drawing test's status is seen in the main window before the test window covers it.
        {bench::test_status(rectangles, at(10, 10, 3, 1)),
         "Provádí se test: Obdélníky... (test 10 z 10, 3. pokus)\nTesty skončí asi za 5 s.",
         "Running test: Rectangles... (test 10 of 10, try 3)\nThe tests end in about 5 s."},
        {bench::waiting_status(30000), "Čeká se, až jiné programy uvolní procesor (nejvýše 30 s)...",
         "Waiting for other programs to free the processor (at most 30 s)..."},
        {bench::waiting_status(1), "Čeká se, až jiné programy uvolní procesor (nejvýše 1 s)...",
         "Waiting for other programs to free the processor (at most 1 s)..."},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, in_english ? c.english : c.czech);
  }
}

}  // namespace
