// This computer's record as a run keeps it, the same for the window and `zorvan run`: the record
// read before the first test, each counted result set beside this computer's best before the
// run, and the run appended at its end. Here, in cli/, because both front ends reach it (app/
// includes cli/), and a run's tests are summarised here already (bench/summary.h).
#pragma once
#include <ctime>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "bench/runner.h"
#include "bench/summary.h"
#include "bench/tests.h"
#include "db/history.h"

namespace cli {

// What a run tells its record besides its tests.
struct RunFacts {
  std::time_t started = 0;
  const char* from = "";  // "window" or "command line"
  history::Computer computer;
  std::string x_server;  // known once the display is open
  std::optional<bench::ScreenSize> screen;
};

class RunHistory {
 public:
  // Reads the record at `file` (history::this_users_file() for the program). A record that
  // cannot be used is said on `err` in one line, and the run neither compares with it nor
  // writes it; lines of it that are no runs are said in one line too.
  RunHistory(std::string file, RunFacts facts, std::ostream& err);
  // How far a counted result fell below this computer's best before this run, when by more
  // than the margin.
  std::optional<history::BelowBest> below_best(const bench::Test& test, int32_t result) const;
  std::optional<history::BelowBest> below_best(const bench::TestSummary& t) const;
  // Appends the run (its tests that ran) to the record; a failure is said on `err` in one line.
  void keep(const std::vector<bench::TestSummary>& tests, std::optional<double> machine_unsteady);

 private:
  std::string file_;
  std::ostream& err_;
  bool usable_ = true;
  history::Record record_;
  history::RunRecord now_;  // this run's facts, for the yardstick
};

// The tests of a run as its outcomes give them: each test's repetitions, which come one after
// another, summarised (bench/summary.h).
std::vector<bench::TestSummary> summaries_of(const std::vector<bench::Outcome>& outcomes);

// The one warning for the lines of a record that are no runs of it (damaged, or of another format).
std::string skipped_lines_warning(const std::string& file, const history::Record& record);

// The record's entry of a test that ran; nothing for a skipped one.
std::optional<history::TestRecord> test_record(const bench::TestSummary& t);
// A record's entry as the reporters print a test of a run.
bench::TestSummary summary_of(const bench::Test& test, const history::TestRecord& r);
// The test of a key; nothing for a key this version does not have.
const bench::Test* test_of_key(const std::string& key);

// The day of a run as the command line writes it, in local time: 2026-12-15.
std::string date_text(int64_t time);
// The note for the command line: "31.0 % below this computer's best of 2026-12-15".
std::string below_best_sentence(const history::BelowBest& b);

// The window's texts, in the reader's language. A counted result's hint that says how far below
// this computer's best it fell and that it counts.
std::string below_best_hint(const history::BelowBest& b);
// The window's status at a run's end with what `status` says (bench::finished_status, given
// what else must fit), then a sentence for the tests that counted below this computer's best:
// each named with its figure and day while that fits, else counted. `notes` pair a test's name
// as the reader reads it with how far below it fell.
std::string status_with_below_best(
    const std::function<std::string(const std::function<bool(const std::string&)>& fits)>& status,
    const std::vector<std::pair<std::string, history::BelowBest>>& notes,
    const std::function<bool(const std::string&)>& fits);

}  // namespace cli
