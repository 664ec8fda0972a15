// One reporter per output format behind one interface: the commands decide what is measured
// or read, a reporter only how it is written. Everything a reporter writes goes to its stream
// and is data; progress and warnings go elsewhere.
#pragma once
#include <cstddef>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/model.h"

namespace cli {

enum class Format { kText, kCsv, kJson, kHtml };

// One test of a run on record as `zorvan history` prints it: as a run printed it, whether it is
// this computer's best on record, and how far below the best before it it fell.
struct HistoryTest {
  TestSummary summary;
  bool best = false;
  std::optional<history::BelowBest> below;
};
// One run on record: its start in local time, the computer it measured as a module's texts, and
// its tests.
struct HistoryRun {
  const history::RunRecord* run;
  std::string started;
  ModuleView machine;
  std::optional<bench::ScreenSize> screen;
  std::vector<HistoryTest> tests;
};
struct HistoryView {
  std::string version;
  std::string file;              // where the record lives
  std::vector<HistoryRun> runs;  // oldest first
};

// Prints modules that were read from files (`zorvan report`), and this computer's record
// (`zorvan history`).
class Reporter {
 public:
  virtual ~Reporter() = default;
  virtual void report(const Header& header, const std::vector<ModuleView>& modules) = 0;
  virtual void history(const HistoryView& view) = 0;
};

// Also prints a run as it goes: the description before the first test, each test once its
// last repetition is done, the scores last.
class RunReporter : public Reporter {
 public:
  virtual void run_started(const Header& header, const ModuleView& machine) = 0;
  // With how far below this computer's best on record the test's result fell, when by more than
  // the margin (cli/run_history.h).
  virtual void test_done(const TestSummary& test, const std::optional<history::BelowBest>& below) = 0;
  virtual void run_finished(const ScoreFigures& cpu, const ScoreFigures& gfx) = 0;
  // In place of run_finished when the run was interrupted: what was printed becomes whole.
  virtual void run_interrupted() = 0;
  // In place of everything when the run was interrupted before run_started: a document of the
  // header alone, with no module, that says it was interrupted.
  virtual void run_interrupted_at_start(const Header& header) = 0;
  // Once in a run, when its tries in a row wandered: this computer's speed changed by up to
  // `percent` within seconds. What is printed after it carries the finding.
  void machine_unsteady(double percent) { machine_unsteady_ = percent; }

 protected:
  std::optional<double> machine_unsteady_;
};

// Text keeps a report within `width` columns.
std::unique_ptr<RunReporter> make_text_reporter(std::ostream& out, size_t width);
// A run prints its lines as they are, each test's pace in block characters when `utf8`, else
// in ASCII.
std::unique_ptr<RunReporter> make_text_run_reporter(std::ostream& out, bool utf8);
std::unique_ptr<RunReporter> make_csv_reporter(std::ostream& out);
std::unique_ptr<RunReporter> make_json_reporter(std::ostream& out);
std::unique_ptr<Reporter> make_html_reporter(std::ostream& out);

// The reporter of a format that can print a run; nothing for one that cannot (HTML).
std::unique_ptr<RunReporter> make_run_reporter(Format f, std::ostream& out, bool utf8);
std::unique_ptr<Reporter> make_reporter(Format f, std::ostream& out, size_t text_width);

}  // namespace cli
