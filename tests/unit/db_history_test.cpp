/*
 * Exercises the run record, a file that holds one line per benchmark run, from appending and
 * reading back to trimming, emptying and comparing with earlier runs. Records come from one
 * builder, so two runs differ only where a test changes them. The fixture keeps the file two
 * folders deep in the test's temporary folder, which lets the permission tests spoil either folder
 * above it. Tests of the comparison and of the file's place work on values alone and touch no
 * file.
 */
#include "db/history.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/privileges.h"
#include "tests/support/temp_folder.h"

namespace {

// Builds a run with a single test named "addition"; the rate goes in as given and everything else
// is fixed, so the computer's facts match between any two runs. An uncounted run carries the rate
// in measured alone, with a reason and a low steadiness.
history::RunRecord run_at(int64_t time, int32_t addition, bool counted = true) {
  history::RunRecord r;
  r.time = time;
  r.version = "1.22";
  r.from = "command line";
  r.computer = {"0123456789abcdef", "AMD EPYC", "llvmpipe", "16 GB", "Debian GNU/Linux 12", "6.1.0-18-amd64"};
  history::TestRecord t;
  t.test = "addition";
  t.counted = counted;
  // Left unset for an uncounted run: best_of must find no result there, however high the measured
  // rate is.
  if (counted) t.result = t.min = t.max = addition;
  if (!counted) t.reason = "its speed changed during the test: slowest quarter second at 48.0 % of the fastest";
  t.runs = counted ? 1 : 0;
  t.measured = addition;
  t.steadiness = counted ? 97.5 : 48.0;
  t.interference = 0.4;
  // The last value is an integer half: 1000 gives 500.
  t.pace = {addition, addition, addition / 2};
  r.tests.push_back(t);
  return r;
}

class History : public TempFolderTest {
 protected:
  std::string file() const { return path("state/zorvan/history.jsonl"); }
  // A failed read is reported but does not stop the test, which then goes on with whatever the
  // record holds.
  history::Record read_back() {
    history::Record r;
    EXPECT_TRUE(history::read(file(), r).ok());
    return r;
  }
};

// A run reads back as it was written, text with quotes and control characters included, and
// what no run of this format is (a foreign line, a damaged one, another version) is skipped
// and counted, never fatal; a last line without its end (a write cut short) is left out, and
// the next append stays whole after it.
TEST_F(History, LinesReadBackAndWhatIsNoRunIsSkipped) {
  history::RunRecord first = run_at(1797329820, 200000000);
  first.computer.cpu = "Intel(R) \"Core\"\t i7\\";
  first.x_server = "Xvfb";
  first.screen = history::Screen{1280, 1024, 24};
  first.machine_unsteady = 55.5;
  ASSERT_TRUE(history::append(file(), first).ok());
  const std::string written = read_file(file());
  // Builds six lines: the good run, a foreign object, garbage, another version, the run with a
  // stray bracket, and half a run with no newline. Taking size() - 1 bytes drops the newline, so
  // the bracket lands on the same line as the run it damages.
  write_file(file(), written + "{\"not\":\"ours\"}\n" + "garbage\n" +
                         "{\"zorvan_history\":2,\"time\":1,\"tests\":[]}\n" + written.substr(0, written.size() - 1) +
                         "]\n" + written.substr(0, written.size() / 2));
  history::Record r = read_back();
  ASSERT_EQ(1u, r.runs.size());
  EXPECT_EQ(4, r.skipped);
  EXPECT_EQ(2, r.first_skipped);
  EXPECT_EQ(history::line_of(first), history::line_of(r.runs[0]));
  EXPECT_EQ(first.computer.cpu, r.runs[0].computer.cpu);
  ASSERT_TRUE(r.runs[0].screen);
  EXPECT_EQ(1024, r.runs[0].screen->height);

  // The half line has no newline, so the append has to end it before writing its own; otherwise
  // the new run would be glued to the damaged text and lost with it.
  ASSERT_TRUE(history::append(file(), run_at(1797329900, 150000000, false)).ok());
  r = read_back();
  ASSERT_EQ(2u, r.runs.size());
  EXPECT_EQ(5, r.skipped) << "the cut line is damaged now, and the new one whole after it";
  EXPECT_FALSE(r.runs[1].tests[0].counted);
  EXPECT_EQ(150000000, *r.runs[1].tests[0].measured);
  EXPECT_EQ(48.0, *r.runs[1].tests[0].steadiness);
}

// Two processes append 200 runs each at the same time: every line whole, none lost.
TEST_F(History, AppendsOfTwoProcessesAtOnceLoseNothing) {
  constexpr int kAppends = 200;
  // The folders exist before the fork, so the children contend for the file alone and not for
  // making its folders.
  ASSERT_TRUE(make_folders(path("state/zorvan/"), FileRules{true}).ok());
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    children[c] = fork();
    ASSERT_GE(children[c], 0);
    if (children[c] == 0) {
      bool ok = true;
      // Each append stands before "&& ok", so it still runs after an earlier failure. The first
      // child uses times 1000 to 1199 and the second 2000 to 2199, which makes each run
      // identifiable afterwards.
      for (int i = 0; i < kAppends; ++i) ok = history::append(file(), run_at(1000 * (c + 1) + i, 1000 + i)).ok() && ok;
      // Leaves with _exit so that the child runs none of the test program's own teardown or
      // reporting.
      _exit(ok ? 0 : 1);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const history::Record r = read_back();
  EXPECT_EQ(0, r.skipped);
  ASSERT_EQ(2u * kAppends, r.runs.size());
  std::vector<int> seen(2 * kAppends);
  // Maps each time to its own slot: 2037 gives (2 - 1) * 200 + 37 = 237. A lost run would leave a
  // 0 and a doubled one a 2.
  for (const history::RunRecord& run : r.runs) ++seen[(run.time / 1000 - 1) * kAppends + run.time % 1000];
  EXPECT_EQ(std::vector<int>(2 * kAppends, 1), seen);
}

// Past either bound the oldest runs go, by a rewrite that leaves only whole lines; forgetting
// empties the record and keeps its file.
TEST_F(History, TheBoundDropsTheOldestRunsAndForgetEmpties) {
  // All seven runs have four-digit times and the same rate, so this one length holds for each of
  // them. Two and a half lengths then leave room for two lines but not for three.
  const size_t line = history::line_of(run_at(1000, 1000)).size();
  struct Case {
    const char* name;
    history::Bound bound;
    size_t kept;
  };
  const std::vector<Case> cases = {
      {"three runs", {3, 1 << 20}, 3},
      {"two lines' bytes and a half", {100, line * 5 / 2}, 2},
      {"no bound reached", {100, 1 << 20}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    history::forget(file());
    // The bound goes with every append, so trimming happens as the record grows and not in a
    // separate step.
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(history::append(file(), run_at(1000 + i, 1000), c.bound).ok());
    const history::Record r = read_back();
    EXPECT_EQ(0, r.skipped);
    ASSERT_EQ(c.kept, r.runs.size());
    EXPECT_EQ(1006, r.runs.back().time);
    // The kept runs must be the newest without a gap: with 3 kept, the times are 1004, 1005 and
    // 1006, and 1007 - 3 is the first.
    EXPECT_EQ(1007 - static_cast<int64_t>(c.kept), r.runs.front().time);
  }
  ASSERT_TRUE(history::forget(file()).ok());
  EXPECT_EQ("", read_file(file()));
  EXPECT_TRUE(read_back().runs.empty());
  EXPECT_TRUE(history::forget(path("none/zorvan/history.jsonl")).ok()) << "no record: nothing to empty";
}

// A folder that others may write is not used: nothing is read from it or written to it.
TEST_F(History, AFolderOthersMayWriteIsNotUsedAsRootAndUnprivileged) {
  ASSERT_TRUE(history::append(file(), run_at(1000, 1000)).ok());
  const std::string before = read_file(file());
  // Opens up the folder above the one that holds the file, which itself stays as it was; the
  // refusal shows that the check climbs beyond the direct parent.
  ASSERT_EQ(0, chmod(path("state").c_str(), 0777));
  history::Record r;
  EXPECT_EQ(FileProblem::kUnsafeFolder, history::read(file(), r).problem);
  EXPECT_EQ(FileProblem::kUnsafeFolder, history::append(file(), run_at(2000, 1000)).problem);
  EXPECT_EQ(FileProblem::kUnsafeFolder, history::forget(file()).problem);
  EXPECT_EQ(before, read_file(file()));
  EXPECT_EQ(FileProblem::kUnsafeFolder, history::append(path("state/new/history.jsonl"), run_at(2000, 1)).problem);
  struct stat st;
  EXPECT_NE(0, lstat(path("state/new").c_str(), &st)) << "no folder is made where it would be refused";
}

TEST_F(History, AnotherUsersFolderIsNotUsedAsTwoUsers) {
  SKIP_UNLESS_ROOT();
  ASSERT_TRUE(history::append(file(), run_at(1000, 1000)).ok());
  // Root could still write here whatever the mode, so the refusal can only come from the check of
  // the owner.
  ASSERT_EQ(0, chown(path("state/zorvan").c_str(), 65534, 65534));
  EXPECT_EQ(FileProblem::kUnsafeFolder, history::append(file(), run_at(2000, 1000)).problem);
  const std::string kept = read_file(file());
  // One newline means one line: the first run is there and the refused one left nothing behind.
  EXPECT_EQ(1, std::count(kept.begin(), kept.end(), '\n'));
}

// The first argument is used only when it is an absolute path; null and "relative" both fall back
// to the home folder. A slash at the end of the home folder is not doubled, and with neither
// folder known the result is empty.
TEST(HistoryPlace, StateHomeOrTheHomesStateFolder) {
  EXPECT_EQ("/s/zorvan/", history::folder_of("/s", "/home/jan"));
  EXPECT_EQ("/home/jan/.local/state/zorvan/", history::folder_of(nullptr, "/home/jan"));
  EXPECT_EQ("/home/jan/.local/state/zorvan/", history::folder_of("relative", "/home/jan/"));
  EXPECT_EQ("", history::folder_of(nullptr, ""));
  EXPECT_EQ("/s/zorvan/history.jsonl", history::file_in("/s/zorvan/"));
}

// The yardstick is the best counted result of the same computer: a changed fact starts a new
// one; the X server, graphics card and screen matter to drawing tests alone. A result more than
// the margin below it gets how far, a counted one only.
TEST(HistoryYardstick, TheBestOfTheSameComputerAndTheMargin) {
  const history::RunRecord now = run_at(5000, 0);
  struct Case {
    const char* name;
    // A plain function pointer is enough, because none of the lambdas captures anything.
    void (*change)(history::RunRecord&);
    bool same_for_processor, same_for_drawing;
  };
  const std::vector<Case> cases = {
      {"the same", [](history::RunRecord&) {}, true, true},
      {"another machine id", [](history::RunRecord& r) { r.computer.machine = "fedcba9876543210"; }, false, false},
      {"another processor", [](history::RunRecord& r) { r.computer.cpu = "Intel"; }, false, false},
      {"other memory", [](history::RunRecord& r) { r.computer.memory = "8 GB"; }, false, false},
      {"another kernel", [](history::RunRecord& r) { r.computer.kernel = "6.12.0"; }, false, false},
      {"another version", [](history::RunRecord& r) { r.version = "1.21"; }, false, false},
      {"another system name", [](history::RunRecord& r) { r.computer.os = "Debian 13"; }, true, true},
      {"another screen",
       [](history::RunRecord& r) {
         r.screen = history::Screen{800, 600, 24};
       },
       true, false},
      {"another X server", [](history::RunRecord& r) { r.x_server = "Xorg"; }, true, false},
      {"another graphics card", [](history::RunRecord& r) { r.computer.gpu = "Radeon"; }, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    history::RunRecord earlier = run_at(1000, 1000);
    c.change(earlier);
    EXPECT_EQ(c.same_for_processor, history::same_computer(earlier, now, false));
    EXPECT_EQ(c.same_for_drawing, history::same_computer(earlier, now, true));
    // The rate of 700 is 30 % below the earlier 1000, far past the margin, so whether a value
    // comes back depends only on the two runs being from the same computer.
    EXPECT_EQ(c.same_for_processor, history::below_best({earlier}, now, "addition", false, 700).has_value());
  }

  // The best of several, a not-counted rate never one, another test's never.
  const std::vector<history::RunRecord> earlier = {run_at(1000, 900), run_at(2000, 1000), run_at(3000, 5000, false)};
  // The uncounted 5000 is the highest number here but is passed over, which leaves 1000 from time
  // 2000.
  const std::optional<history::Best> best = history::best_of(earlier, now, "addition", false);
  ASSERT_TRUE(best);
  EXPECT_EQ(1000, best->result);
  EXPECT_EQ(2000, best->time);
  EXPECT_FALSE(history::best_of(earlier, now, "quicksort", false));
  // The shortfall is relative to the best: (1000 - 700) / 1000 is 30 %.
  const std::optional<history::BelowBest> below = history::below_best(earlier, now, "addition", false, 700);
  ASSERT_TRUE(below);
  EXPECT_DOUBLE_EQ(30.0, below->percent);
  EXPECT_EQ(2000, below->best.time);
  // Pins the margin from both sides: 950 is exactly 5 % below and gives nothing, while 949, at 5.1
  // %, is reported.
  EXPECT_FALSE(history::below_best(earlier, now, "addition", false, 950)) << "within the margin";
  EXPECT_TRUE(history::below_best(earlier, now, "addition", false, 949));
  EXPECT_FALSE(history::below_best(earlier, now, "addition", false, 1200)) << "above the best";
}

}  // namespace
