// RFC 4180 for scripts and spreadsheets: one record per module and figure, under one header
// line whose columns are the same for a run and a report; what does not apply stays empty.
#include <ostream>

#include "cli/format.h"
#include "cli/reporter.h"

namespace cli {
namespace {

// Valid UTF-8 without control characters, quoted where it needs to be.
std::string field(std::string_view bytes) { return csv_field(printable(valid_utf8(bytes))); }

// What a module's author or a file's sender wrote never reaches a spreadsheet as a formula.
std::string foreign_field(std::string_view bytes) { return csv_field(printable(spreadsheet_text(valid_utf8(bytes)))); }

class CsvReporter : public RunReporter {
 public:
  explicit CsvReporter(std::ostream& out) : out_(out) {}

  void run_started(const Header& header, const ModuleView& machine) override {
    begin(header);
    prefix_ = module_prefix(header, machine);
    // The run's own facts close every record: after `ratio`, which a run leaves empty.
    suffix_ = "," + field(header.x_server.value_or("")) + "," + field(header.cpu_scaling.value_or("")) + "," +
              (header.interference_measurable ? (*header.interference_measurable ? "true" : "false") : "") + "\r\n";
    out_ << std::flush;
  }

  void test_done(const TestFigures& t) override {
    const bench::TestInfo& info = bench::kTests[t.row];
    const bool counted = t.status == TestStatus::kCounted;
    std::string r = prefix_ + info.key + "," + field(info.label) + "," + kRateUnit + ",";
    if (counted)
      r += std::to_string(t.result) + "," + std::to_string(t.min) + "," + std::to_string(t.median) + "," +
           std::to_string(t.max);
    else
      r += ",,,";
    r += "," + std::to_string(t.runs) + "," + std::to_string(t.not_counted) + ",";
    if (t.interference) r += percent_rounded_up(*t.interference);
    r += ",";
    if (info.draws && t.interference) r += t.x_server_measured ? "true" : "false";
    r += std::string(",") + status_name(t.status) + "," + field(t.reason) + "," + suffix_;
    out_ << r << std::flush;
  }

  void run_finished(const ScoreFigures& cpu, const ScoreFigures& gfx) override {
    const auto& f = figures();
    const ScoreFigures* scores[2] = {&cpu, &gfx};
    for (int i = 0; i < 2; ++i) {
      const Figure& fig = f[bench::kTestCount + i];
      out_ << prefix_ << fig.key << "," << field(fig.label) << "," << kScoreUnit << ","
           << (scores[i]->value ? std::to_string(*scores[i]->value) : "") << ",,,,,,,,," << field(scores[i]->reason)
           << "," << suffix_;
    }
    out_ << std::flush;
  }

  // Every record was written whole: the table is complete as far as it goes.
  void run_interrupted() override {}

  void report(const Header& header, const std::vector<ModuleView>& mods) override {
    begin(header);
    std::string r;
    for (const ModuleView& m : mods) {
      const std::string prefix = module_prefix(header, m);
      for (const Figure& f : figures()) {
        r += prefix + f.key + "," + field(f.label) + "," + (f.is_score ? kScoreUnit : kRateUnit) + "," +
             std::to_string(figure_value(m.record, f)) + ",,,,,,,,,,";
        if (header.relative)
          if (const std::optional<double> ratio = ratio_of(m.record, mods[0].record, f)) r += exact_number(*ratio);
        r += ",,,\r\n";
      }
    }
    out_ << r << std::flush;
  }

 private:
  void begin(const Header&) {
    out_ << "version,started,file,";
    for (const ModuleText& t : kModuleTexts) out_ << t.key << ",";
    out_ << "test,label,unit,result,min,median,max,runs,not_counted,interference,x_server_measured,status,reason,"
            "ratio,x_server,cpu_scaling,interference_measurable\r\n";
  }

  static std::string module_prefix(const Header& h, const ModuleView& m) {
    std::string p = field(h.version) + "," + field(h.started.value_or("")) + "," +
                    // "-" stays the name of standard input.
                    (m.file == "-" ? m.file : foreign_field(m.file)) + ",";
    for (const std::string& t : m.texts) p += foreign_field(t) + ",";
    return p;
  }

  std::ostream& out_;
  std::string prefix_, suffix_;
};

}  // namespace

std::unique_ptr<RunReporter> make_csv_reporter(std::ostream& out) { return std::make_unique<CsvReporter>(out); }

}  // namespace cli
