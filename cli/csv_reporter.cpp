// RFC 4180 for scripts and spreadsheets: one record per module and figure, under one header
// line whose columns are the same for a run and a report; what does not apply stays empty.
#include <array>
#include <functional>
#include <ostream>
#include <vector>

#include "cli/format.h"
#include "cli/reporter.h"
#include "cli/run_history.h"
#include "platform/translation.h"

namespace cli {
namespace {

// Valid UTF-8 without control characters, quoted where it needs to be.
std::string field(std::string_view bytes) { return csv_field(printable(valid_utf8(bytes))); }

// What the program did not write itself never reaches a spreadsheet as a formula: a module's
// texts and its file's name, a translation, a process's name, what the kernel or another
// program reported.
std::string foreign_field(std::string_view bytes) { return csv_field(printable(spreadsheet_text(valid_utf8(bytes)))); }

// One record's cells, each already written as CSV; what does not apply stays empty.
struct Record {
  std::string version, started, file;
  std::array<std::string, kModuleTextCount> texts;
  std::string test, label, unit, result, min, median, max, runs, tries_not_counted, measured, steadiness, interference,
      x_server_measured, status, reason, ratio, x_server, cpu_scaling, interference_measurable, screen,
      machine_unsteady, note, best, kernel, from;
};

// The columns in order: the header line and every record are written from this list alone.
struct Column {
  const char* name;
  std::string Record::*cell;  // nullptr: the module's seven texts, under kModuleTexts' keys
};
constexpr Column kColumns[] = {
    {"version", &Record::version},
    {"started", &Record::started},
    {"file", &Record::file},
    {nullptr, nullptr},
    {"test", &Record::test},
    {"label", &Record::label},
    {"unit", &Record::unit},
    {"result", &Record::result},
    {"min", &Record::min},
    {"median", &Record::median},
    {"max", &Record::max},
    {"runs", &Record::runs},
    {"tries_not_counted", &Record::tries_not_counted},
    {"measured", &Record::measured},
    {"steadiness", &Record::steadiness},
    {"interference", &Record::interference},
    {"x_server_measured", &Record::x_server_measured},
    {"status", &Record::status},
    {"reason", &Record::reason},
    {"ratio", &Record::ratio},
    {"x_server", &Record::x_server},
    {"cpu_scaling", &Record::cpu_scaling},
    {"interference_measurable", &Record::interference_measurable},
    {"screen", &Record::screen},
    {"machine_unsteady", &Record::machine_unsteady},
    {"note", &Record::note},
    {"best", &Record::best},
    {"kernel", &Record::kernel},
    {"from", &Record::from},
};

std::string line(const std::function<void(const Column&, std::vector<std::string>&)>& cells) {
  std::vector<std::string> all;
  for (const Column& c : kColumns) cells(c, all);
  std::string s;
  for (size_t i = 0; i < all.size(); ++i) s += (i ? "," : "") + all[i];
  return s + "\r\n";
}

std::string header_line() {
  return line([](const Column& c, std::vector<std::string>& out) {
    if (c.cell) {
      out.push_back(c.name);
      return;
    }
    for (const ModuleText& t : kModuleTexts) out.push_back(t.key);
  });
}

std::string record_line(const Record& r) {
  return line([&r](const Column& c, std::vector<std::string>& out) {
    if (c.cell)
      out.push_back(r.*c.cell);
    else
      out.insert(out.end(), r.texts.begin(), r.texts.end());
  });
}

// The module's own columns: the program, the start of a run, the file and the seven texts.
Record module_record(const Header& h, const ModuleView& m) {
  Record r;
  r.version = field(h.version);
  r.started = field(h.started.value_or(""));
  // "-" stays the name of standard input.
  r.file = m.file == "-" ? m.file : foreign_field(m.file);
  for (int i = 0; i < kModuleTextCount; ++i) r.texts[i] = foreign_field(m.texts[i]);
  return r;
}

// A test's cells as a run prints them, with the note of how far below this computer's best it fell.
void test_cells(const TestSummary& t, const std::optional<history::BelowBest>& below, Record& r) {
  r.test = t.test->key;
  r.label = foreign_field(tr(t.test->label));
  r.unit = kRateUnit;
  if (t.status == TestStatus::kCounted) {
    r.result = std::to_string(t.result);
    r.min = std::to_string(t.min);
    r.median = std::to_string(t.median);
    r.max = std::to_string(t.max);
  }
  r.runs = std::to_string(t.runs);
  r.tries_not_counted = std::to_string(t.tries_not_counted);
  if (t.measured) r.measured = std::to_string(*t.measured);
  if (t.steadiness) r.steadiness = percent_rounded_down(*t.steadiness);
  if (t.interference) r.interference = percent_rounded_up(*t.interference);
  if (t.test->draws() && t.interference) r.x_server_measured = t.x_server_measured ? "true" : "false";
  r.status = status_name(t.status);
  r.reason = foreign_field(t.reason);
  if (below) r.note = field(below_best_sentence(*below));
}

class CsvReporter : public RunReporter {
 public:
  explicit CsvReporter(std::ostream& out) : out_(out) {}

  void run_started(const Header& header, const ModuleView& machine) override {
    out_ << header_line();
    machine_ = module_record(header, machine);
    // The run's own facts close every record: after `ratio`, which a run leaves empty.
    machine_.x_server = foreign_field(header.x_server.value_or(""));
    machine_.cpu_scaling = foreign_field(header.cpu_scaling.value_or(""));
    if (header.interference_measurable)
      machine_.interference_measurable = *header.interference_measurable ? "true" : "false";
    if (header.screen) machine_.screen = screen_text(*header.screen);
    out_ << std::flush;
  }

  void test_done(const TestSummary& t, const std::optional<history::BelowBest>& below) override {
    Record r = run_record();
    test_cells(t, below, r);
    out_ << record_line(r) << std::flush;
  }

  void run_finished(const ScoreFigures& cpu, const ScoreFigures& gfx) override {
    const auto& f = figures();
    const ScoreFigures* scores[2] = {&cpu, &gfx};
    for (int i = 0; i < 2; ++i) {
      const Figure& fig = f[bench::kTestCount + i];
      Record r = run_record();
      r.test = fig.key;
      r.label = foreign_field(fig.label);
      r.unit = kScoreUnit;
      if (scores[i]->value) r.result = std::to_string(*scores[i]->value);
      r.reason = field(scores[i]->reason);
      out_ << record_line(r);
    }
    out_ << std::flush;
  }

  // Every record was written whole: the table is complete as far as it goes.
  void run_interrupted() override {}
  // The header line: a table of no records.
  void run_interrupted_at_start(const Header&) override { out_ << header_line() << std::flush; }

  // A record for each test of each run, with the run's description and facts.
  void history(const HistoryView& view) override {
    std::string s = header_line();
    for (const HistoryRun& run : view.runs) {
      Header h;
      h.version = run.run->version;
      h.started = run.started;
      Record m = module_record(h, run.machine);
      m.x_server = foreign_field(run.run->x_server);
      if (run.screen) m.screen = screen_text(*run.screen);
      if (run.run->machine_unsteady) m.machine_unsteady = percent_rounded_up(*run.run->machine_unsteady);
      m.kernel = foreign_field(run.run->computer.kernel);
      m.from = foreign_field(run.run->from);
      for (const HistoryTest& t : run.tests) {
        Record r = m;
        test_cells(t.summary, t.below, r);
        r.best = t.best ? "true" : "false";
        s += record_line(r);
      }
    }
    out_ << s << std::flush;
  }

  void report(const Header& header, const std::vector<ModuleView>& mods) override {
    std::string s = header_line();
    for (const ModuleView& m : mods) {
      for (const Figure& f : figures()) {
        Record r = module_record(header, m);
        r.test = f.key;
        r.label = foreign_field(f.label);
        r.unit = f.is_score ? kScoreUnit : kRateUnit;
        r.result = std::to_string(figure_value(m.record, f));
        if (header.relative)
          if (const std::optional<double> ratio = ratio_of(m.record, mods[0].record, f)) r.ratio = exact_number(*ratio);
        s += record_line(r);
      }
    }
    out_ << s << std::flush;
  }

 private:
  // The run's own columns, with what it has found of the machine so far.
  Record run_record() const {
    Record r = machine_;
    if (machine_unsteady_) r.machine_unsteady = percent_rounded_up(*machine_unsteady_);
    return r;
  }

  std::ostream& out_;
  Record machine_;
};

}  // namespace

std::unique_ptr<RunReporter> make_csv_reporter(std::ostream& out) { return std::make_unique<CsvReporter>(out); }

}  // namespace cli
