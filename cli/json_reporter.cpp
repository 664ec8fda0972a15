// One JSON document for scripts: the program's version, the units, then the modules, each
// with its seven texts and its twelve figures under their keys; a run's tests carry the
// evidence of their tries, and the run ends with what it found of the machine.
#include <ostream>

#include "cli/format.h"
#include "cli/reporter.h"
#include "cli/run_history.h"
#include "platform/translation.h"

namespace cli {
namespace {

// The bytes pass through valid_utf8 before they are quoted, because a file path, for instance, is
// whatever bytes the system holds, while JSON text has to be UTF-8.
std::string str(std::string_view bytes) { return json_string(valid_utf8(bytes)); }

// Opens the document and leaves both its object and the "modules" array open, so the caller has to
// close them later. A fact the header does not carry leaves its key out, while one that is there
// but empty is written as null: x_server holding "" gives "x_server":null, and an unset x_server
// gives no key.
std::string head(const Header& h) {
  std::string s = "{\"version\":" + str(h.version) + ",\"command\":" + str(h.command);
  if (h.started) s += ",\"started\":" + str(*h.started);
  // Dereferences the optional without a check, so it may be called only where the value is known
  // to be there, as the two conditions below ensure.
  auto fact = [](const std::optional<std::string>& v) { return v->empty() ? std::string("null") : str(*v); };
  if (h.x_server) s += ",\"x_server\":" + fact(h.x_server);
  if (h.cpu_scaling) s += ",\"cpu_scaling\":" + fact(h.cpu_scaling);
  if (h.interference_measurable)
    s += std::string(",\"interference_measurable\":") + (*h.interference_measurable ? "true" : "false");
  // A run writes the screen key in every case, as null without a screen, so a script need not test
  // whether the key exists.
  if (h.command == "run") {
    const auto& screen = h.screen;
    s += ",\"screen\":" +
         (screen ? "{\"width\":" + std::to_string(screen->width) + ",\"height\":" + std::to_string(screen->height) +
                       ",\"depth\":" + std::to_string(screen->depth) + "}"
                 : std::string("null"));
  }
  if (h.command == "report") s += std::string(",\"relative\":") + (h.relative ? "true" : "false");
  s += ",\"unit\":" + str(kRateUnit) + ",\"score_unit\":" + str(kScoreUnit) + ",\"modules\":[";
  return s;
}

// The file, the seven texts, and the opening of the figures.
std::string module_head(const ModuleView& m) {
  // The module's brace and that of "results" both stay open; the figures follow, and the caller
  // ends the two with "}}" or adds a key between them.
  std::string s = "\n{\"file\":" + (m.file.empty() ? std::string("null") : str(m.file));
  for (int i = 0; i < kModuleTextCount; ++i) s += "," + str(kModuleTexts[i].key) + ":" + str(m.texts[i]);
  return s + ",\"results\":{";
}

// Puts a comma before every figure except the first of its results object and stops right after
// "result":, so the caller must add the value, any further keys and the closing brace.
std::string figure_head(const char* key, const char* label, bool first) {
  return std::string(first ? "\n" : ",\n") + str(key) + ":{\"label\":" + str(label) + ",\"result\":";
}

std::string figure_head(const Figure& f, bool first) { return figure_head(f.key, f.label, first); }

std::string rate(const std::optional<int32_t>& r) { return r ? std::to_string(*r) : "null"; }
// Steadiness is rounded down and interference up, so that rounding does not make a measurement
// look better than it was.
std::string steadiness(const std::optional<double>& p) { return p ? percent_rounded_down(*p) : "null"; }
std::string interference(const std::optional<double>& p) { return p ? percent_rounded_up(*p) : "null"; }

// A test's figures as a run prints them, without the closing brace: its result, the evidence,
// and how far below this computer's best it fell.
std::string test_object(const TestSummary& t, const std::optional<history::BelowBest>& below, bool first) {
  // A test that did not count gets null for result, min, median and max, so that no script takes a
  // leftover number for a rate. The runs, the tries not counted and the measured rate are written
  // whatever the status, and the reason is null exactly when the test counted.
  const bool counted = t.status == TestStatus::kCounted;
  auto number = [&](int32_t v) { return counted ? std::to_string(v) : std::string("null"); };
  std::string s =
      figure_head(t.test->key, tr(t.test->label), first) + number(t.result) + ",\"min\":" + number(t.min) +
      ",\"median\":" + number(t.median) + ",\"max\":" + number(t.max) + ",\"runs\":" + std::to_string(t.runs) +
      ",\"tries_not_counted\":" + std::to_string(t.tries_not_counted) + ",\"measured\":" + rate(t.measured) +
      ",\"steadiness\":" + steadiness(t.steadiness) + ",\"interference\":" + interference(t.interference);
  // The key is there only for a drawing test whose interference is known; elsewhere it is left
  // out, not written as false.
  if (t.test->draws() && t.interference)
    s += std::string(",\"x_server_measured\":") + (t.x_server_measured ? "true" : "false");
  s += std::string(",\"status\":") + str(status_name(t.status)) +
       ",\"reason\":" + (counted ? std::string("null") : str(t.reason)) +
       ",\"below_best\":" + (below ? percent_rounded_up(below->percent) : "null") +
       ",\"note\":" + (below ? str(below_best_sentence(*below)) : "null") + ",\"pace\":[";
  for (size_t i = 0; i < t.pace.size(); ++i) s += (i ? "," : "") + std::to_string(t.pace[i]);
  return s + "]";
}

// A run's document is written in pieces that are valid JSON only in order: run_started(),
// test_done() for each test, then either run_finished() or run_interrupted(). history() and
// report() each write a whole document in one call and do not touch first_.
class JsonReporter : public RunReporter {
 public:
  explicit JsonReporter(std::ostream& out) : out_(out) {}

  // Leaves four levels open: the document, the modules array, the module and its results. The
  // flush lets a reader see the start before the first test is done.
  void run_started(const Header& header, const ModuleView& machine) override {
    out_ << head(header) << module_head(machine) << std::flush;
  }

  // Builds the test's whole object before touching the stream, so between two calls the output
  // ends after a complete figure and run_interrupted() can close the document there.
  void test_done(const TestSummary& t, const std::optional<history::BelowBest>& below) override {
    std::string s = test_object(t, below, first_);
    s += ",\"tries\":[";
    for (size_t i = 0; i < t.tries.size(); ++i) {
      const TryFigures& f = t.tries[i];
      s += std::string(i ? "," : "") + "{\"repetition\":" + std::to_string(f.repetition) +
           ",\"try\":" + std::to_string(f.number) + ",\"measured\":" + rate(f.measured) +
           ",\"steadiness\":" + steadiness(f.steadiness) + ",\"interference\":" + interference(f.interference) +
           ",\"reason\":" + (f.reason.empty() ? std::string("null") : str(f.reason)) + "}";
    }
    s += "]}";
    first_ = false;
    out_ << s << std::flush;
  }

  // Writes the two scores as the last figures of the module, each with a reason in place of a
  // missing value, and then closes all that run_started() opened.
  void run_finished(const ScoreFigures& cpu, const ScoreFigures& gfx) override {
    const ScoreFigures* scores[2] = {&cpu, &gfx};
    for (int i = 0; i < 2; ++i) {
      // In figures() the scores come right after the tests: the processor score at
      // bench::kTestCount and the graphics score one further. If no test was printed, first_ is
      // still true here and the processor score rightly starts without a comma.
      out_ << figure_head(figures()[bench::kTestCount + i], first_)
           << (scores[i]->value ? std::to_string(*scores[i]->value) : "null");
      if (!scores[i]->value) out_ << ",\"reason\":" << str(scores[i]->reason);
      out_ << "}";
      first_ = false;
    }
    out_ << "}}\n" << run_tail() << std::flush;
  }

  // The tests so far, and the module marked as an interrupted run.
  void run_interrupted() override { out_ << "},\"interrupted\":true}\n" << run_tail() << std::flush; }
  // No module, and the document marked as an interrupted run.
  void run_interrupted_at_start(const Header& header) override {
    // Meant for a run that ends before run_started(): the head is not out yet, so it is written
    // here and the modules array stays empty. After run_started() this would begin a second
    // document inside the first.
    out_ << head(header) << "],\"interrupted\":true}\n" << std::flush;
  }

  // The record's runs, each with its computer, its facts and its tests.
  void history(const HistoryView& view) override {
    // Does not use head(), since this document has a "runs" array in place of the modules and
    // their header facts.
    std::string s = "{\"version\":" + str(view.version) + ",\"command\":\"history\",\"file\":" + str(view.file) +
                    ",\"unit\":" + str(kRateUnit) + ",\"runs\":[";
    for (size_t k = 0; k < view.runs.size(); ++k) {
      const HistoryRun& r = view.runs[k];
      const history::RunRecord& run = *r.run;
      s += std::string(k ? "," : "") + "\n{\"started\":" + str(r.started) + ",\"version\":" + str(run.version) +
           ",\"from\":" + str(run.from) + ",\"machine\":" + str(run.computer.machine);
      s += ",\"cpu\":" + str(run.computer.cpu) + ",\"gpu\":" + str(run.computer.gpu) +
           ",\"memory\":" + str(run.computer.memory) + ",\"os\":" + str(run.computer.os) +
           ",\"kernel\":" + str(run.computer.kernel) +
           ",\"x_server\":" + (run.x_server.empty() ? std::string("null") : str(run.x_server)) + ",\"screen\":" +
           (r.screen ? "{\"width\":" + std::to_string(r.screen->width) + ",\"height\":" +
                           std::to_string(r.screen->height) + ",\"depth\":" + std::to_string(r.screen->depth) + "}"
                     : std::string("null")) +
           ",\"machine_unsteady\":" + (run.machine_unsteady ? percent_rounded_up(*run.machine_unsteady) : "null") +
           ",\"results\":{";
      // Every run has a results object of its own, so the comma rule starts again for each.
      bool first = true;
      for (const HistoryTest& t : r.tests) {
        // test_object() leaves its object open so that "best" can be added here, just as
        // test_done() adds the tries.
        s += test_object(t.summary, t.below, first) + ",\"best\":" + (t.best ? "true" : "false") + "}";
        first = false;
      }
      s += "}}";
    }
    out_ << s << "\n]}\n" << std::flush;
  }

  void report(const Header& header, const std::vector<ModuleView>& mods) override {
    std::string s = head(header);
    for (size_t k = 0; k < mods.size(); ++k) {
      s += (k ? "," : "") + module_head(mods[k]);
      bool first = true;
      for (const Figure& f : figures()) {
        s += figure_head(f, first) + std::to_string(figure_value(mods[k].record, f));
        if (header.relative) {
          // The first module is the base, so its own ratios are 1, or null where its figure is 0.
          // A figure of 300 against 200 in the first module gives a ratio of 1.5.
          const std::optional<double> r = ratio_of(mods[k].record, mods[0].record, f);
          s += ",\"ratio\":" + (r ? exact_number(*r) : std::string("null"));
        }
        s += "}";
        first = false;
      }
      s += "}}";
    }
    out_ << s << "\n]}\n" << std::flush;
  }

 private:
  // The modules' end, then what the run found of the machine as a whole.
  std::string run_tail() const {
    // machine_unsteady_ is inherited, and it is read only when the tail is written, so it has to
    // be set before the run is finished or interrupted.
    return "],\"machine_unsteady\":" + (machine_unsteady_ ? percent_rounded_up(*machine_unsteady_) : "null") + "}\n";
  }

  // Held by reference, so the stream must outlive the reporter.
  std::ostream& out_;
  // True until a run's first figure is written. It is not set back, so one reporter serves one
  // run.
  bool first_ = true;
};

}  // namespace

std::unique_ptr<RunReporter> make_json_reporter(std::ostream& out) { return std::make_unique<JsonReporter>(out); }

}  // namespace cli
