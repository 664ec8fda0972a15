// Columns for people on a terminal: texts are made printable, long ones cut with "…".
#include <algorithm>
#include <ostream>

#include "cli/format.h"
#include "cli/reporter.h"

namespace cli {
namespace {

// The run pads to these widths: key, label, the rate, then the interference.
constexpr size_t kKeyWidth = 16, kLabelWidth = 26, kRateWidth = 12, kInterferenceWidth = 9;

std::string first_line(const Header& h) {
  std::string s = "zorvan " + h.version + " " + h.command;
  if (h.started) s += ", started " + *h.started;
  s += "; rates in " + std::string(kRateUnit) + ", scores in " + kScoreUnit;
  if (h.relative) s += "; later modules as ratios to the first";
  return s + "\n";
}

std::string without_trailing_blanks(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// A long path keeps its end, where the file's name is.
std::string path_tail(const std::string& p, size_t width) {
  const size_t n = utf8_length(p);
  if (n <= width) return p;
  return "…" + p.substr(utf8_prefix(p, n - (width - 1)).size());
}

std::string runs_text(int n) { return std::to_string(n) + (n == 1 ? " run" : " runs"); }

class TextReporter : public RunReporter {
 public:
  explicit TextReporter(std::ostream& out) : out_(out) {}

  void run_started(const Header& header, const ModuleView& machine) override {
    out_ << first_line(header);
    for (int i = 0; i < kModuleTextCount; ++i)
      if (!machine.texts[i].empty())
        out_ << column(kModuleTexts[i].label, kKeyWidth) << printable(machine.texts[i]) << "\n";
    if (!machine.file.empty()) out_ << column("file", kKeyWidth) << printable(machine.file) << "\n";
    const std::pair<const char*, const std::optional<std::string>*> run_facts[] = {
        {"X server", &header.x_server}, {"CPU scaling", &header.cpu_scaling}};
    for (const auto& [label, value] : run_facts)
      if (*value && !(*value)->empty()) out_ << column(label, kKeyWidth) << printable(**value) << "\n";
    out_ << "\n" << std::flush;
  }

  void test_done(const TestFigures& t) override {
    const bench::TestInfo& info = bench::kTests[t.row];
    std::string line = column(info.key, kKeyWidth) + column(info.label, kLabelWidth);
    if (t.status == TestStatus::kSkipped) {
      line += "skipped: " + t.reason;
    } else {
      const bool counted = t.status == TestStatus::kCounted;
      line += column(counted ? std::to_string(t.result) : "n/a", kRateWidth, true);
      line += column(t.interference ? percent_rounded_up(*t.interference) + " %" : "-", kInterferenceWidth, true);
      std::vector<std::string> notes;
      if (!counted) notes.push_back("not counted: " + t.reason);
      if (counted && (t.runs > 1 || t.not_counted))
        notes.push_back("(min " + std::to_string(t.min) + ", max " + std::to_string(t.max) + ", " + runs_text(t.runs) +
                        (t.not_counted ? "; " + std::to_string(t.not_counted) + " more not counted" : "") + ")");
      if (t.interference && !t.x_server_measured) notes.push_back("(the X server not measured)");
      for (const std::string& n : notes) line += "  " + n;
    }
    out_ << line << "\n" << std::flush;
  }

  void run_finished(const ScoreFigures& cpu, const ScoreFigures& gfx) override {
    const std::pair<const char*, const ScoreFigures*> scores[] = {{"processor score", &cpu}, {"graphics score", &gfx}};
    for (const auto& [name, s] : scores)
      out_ << column(name, kKeyWidth + kLabelWidth)
           << (s->value ? column(std::to_string(*s->value), kRateWidth, true) : "n/a (" + s->reason + ")") << "\n";
    out_ << std::flush;
  }

  void report(const Header& header, const std::vector<ModuleView>& mods) override {
    out_ << first_line(header);
    constexpr size_t kNameWidth = 16, kMinColumn = 12, kMaxColumn = 32;
    size_t width = kMinColumn;
    for (const ModuleView& m : mods) {
      for (const std::string& t : m.texts) width = std::max(width, utf8_length(t) + 2);
      width = std::max(width, utf8_length(m.file) + 2);
    }
    width = std::min(width, kMaxColumn);
    // Each line is one row: its name, then a cell per module; no blanks at its end.
    auto line = [&](const std::string& name, auto cell_text, bool numbers) {
      std::string l = column(name, kNameWidth);
      for (size_t k = 0; k < mods.size(); ++k) l += column(cell_text(k), width - 2, numbers) + "  ";
      out_ << without_trailing_blanks(l) << "\n";
    };
    line(
        "", [&](size_t k) { return path_tail(printable(mods[k].file), width - 2); }, false);
    for (int t = 0; t < kModuleTextCount; ++t)
      line(
          kModuleTexts[t].label, [&](size_t k) { return printable(mods[k].texts[t]); }, false);
    for (const Figure& f : figures()) {
      line(
          f.key,
          [&](size_t k) -> std::string {
            // The first module of a relative table keeps its own figures: the others are measured against it.
            if (!header.relative || k == 0) return std::to_string(figure_value(mods[k].record, f));
            const std::optional<double> r = ratio_of(mods[k].record, mods[0].record, f);
            return r ? readable_number(*r, 2) : "-";
          },
          true);
    }
    out_ << std::flush;
  }

 private:
  std::ostream& out_;
};

}  // namespace

std::unique_ptr<RunReporter> make_text_reporter(std::ostream& out) { return std::make_unique<TextReporter>(out); }

}  // namespace cli
