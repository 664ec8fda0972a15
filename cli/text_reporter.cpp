// Columns for people on a terminal: texts are made printable, long ones cut with "…"; numbers
// are never cut. A report keeps to the terminal's width: modules side by side while they fit,
// else one module a line.
#include <algorithm>
#include <array>
#include <ostream>

#include "cli/format.h"
#include "cli/reporter.h"
#include "cli/run_history.h"
#include "platform/translation.h"

namespace cli {
namespace {

// The run pads to these widths, 80 columns in all: key, label, the result, the measured rate,
// the steadiness, then the interference; a rate of ten digits, the most a test gives, keeps a
// blank before it, and a percent ("100.0 %") one more.
constexpr size_t kKeyWidth = 16, kLabelWidth = 25, kRateWidth = 11, kSteadinessWidth = 8, kInterferenceWidth = 9;

std::string first_line(const Header& h) {
  std::string s = "zorvan " + h.version + " " + h.command;
  if (h.started) s += ", started " + *h.started;
  s += "; rates in " + std::string(kRateUnit) + ", scores in " + kScoreUnit;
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
std::string tries_text(int n) { return std::to_string(n) + (n == 1 ? " try" : " tries"); }

// The names over a run's columns, each over its figures.
std::string run_columns() {
  return without_trailing_blanks(column("test", kKeyWidth) + column("name", kLabelWidth) +
                                 column("result", kRateWidth, true) + column("measured", kRateWidth, true) +
                                 column("steady", kSteadinessWidth, true) + column("load", kInterferenceWidth, true));
}

// A report's widths: the names of its rows, the space between columns, and how far texts are
// cut (never below the shortest width while modules stand side by side).
constexpr size_t kRowNameWidth = 16, kGap = 2, kLongestText = 30, kShortestText = 12, kLongestNickname = 20;

// A report's first lines: its parts joined while they fit the width.
std::string report_head(const Header& h, size_t width) {
  std::vector<std::string> parts = {"zorvan " + h.version + " " + h.command,
                                    "rates in " + std::string(kRateUnit) + ", scores in " + kScoreUnit};
  if (h.relative) parts.push_back("ratios to the first module's figures in brackets");
  std::string s, line;
  for (const std::string& p : parts) {
    if (line.empty())
      line = p;
    else if (utf8_length(line) + 2 + utf8_length(p) <= width)
      line += "; " + p;
    else
      s += line + ";\n", line = p;
  }
  return s + line + "\n";
}

// Where modules are compared: no module records the screen its drawing tests drew on.
constexpr const char* kScreenNote =
    "note: the drawing rates and graphics scores depend on the size of the screen they were measured on, "
    "which a module does not record";

// Words on lines of at most `width` characters (a longer word stands alone on its line).
std::string wrapped(const std::string& text, size_t width) {
  std::string s, line;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    if (!line.empty() && utf8_length(line) + 1 + utf8_length(word) > width) s += line + "\n", line.clear();
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  return s + line + "\n";
}

// A module's texts and figures as a report prints them.
struct Cells {
  std::string file;
  std::array<std::string, kModuleTextCount> texts;
  std::array<std::string, kFigureCount> figures;  // "3000", or under -r "3000 (0.198)"
  std::array<size_t, kFigureCount> number_width;  // of the figure without its ratio
};

std::vector<Cells> cells_of(const Header& header, const std::vector<ModuleView>& mods) {
  std::vector<Cells> cells;
  const auto all = figures();
  for (const ModuleView& m : mods) {
    Cells c;
    c.file = printable(m.file);
    for (int i = 0; i < kModuleTextCount; ++i) c.texts[i] = printable(m.texts[i]);
    for (int i = 0; i < kFigureCount; ++i) {
      c.figures[i] = std::to_string(figure_value(m.record, all[i]));
      c.number_width[i] = c.figures[i].size();
      if (header.relative) {
        // The first module's own figures get their ratio too: 1, or none where a figure is 0.
        const std::optional<double> r = ratio_of(m.record, mods[0].record, all[i]);
        c.figures[i] += " (" + (r ? readable_number(*r, 2) : std::string("-")) + ")";
      }
    }
    cells.push_back(c);
  }
  return cells;
}

// One column of a table of modules as rows.
struct Column {
  std::string header;
  std::vector<std::string> cells;
  bool number;
  size_t width;
};

// A test as a run prints it: its key, name and figures under the run's columns, why it did not
// count or its spread, a note of how far below this computer's best it fell (and, in the
// record, whether it is the best), and its pace beneath.
std::string test_lines(const TestSummary& t, const std::optional<history::BelowBest>& below, bool best, bool utf8) {
  std::string line = column(t.test->key, kKeyWidth) + column(printable(tr(t.test->label)), kLabelWidth);
  if (t.status == TestStatus::kSkipped) {
    line += "skipped: " + printable(t.reason);
  } else {
    const bool counted = t.status == TestStatus::kCounted;
    auto percent = [](const std::string& p) { return p + " %"; };
    line += column(counted ? std::to_string(t.result) : "n/a", kRateWidth, true);
    line += column(t.measured ? std::to_string(*t.measured) : "-", kRateWidth, true);
    line += column(t.steadiness ? percent(percent_rounded_down(*t.steadiness)) : "-", kSteadinessWidth, true);
    line += column(t.interference ? percent(percent_rounded_up(*t.interference)) : "-", kInterferenceWidth, true);
    std::vector<std::string> notes;
    if (!counted) notes.push_back("not counted: " + printable(t.reason));
    if (counted && (t.runs > 1 || t.tries_not_counted))
      notes.push_back("(min " + std::to_string(t.min) + ", max " + std::to_string(t.max) + ", " + runs_text(t.runs) +
                      (t.tries_not_counted ? "; " + tries_text(t.tries_not_counted) + " not counted" : "") + ")");
    if (t.interference && !t.x_server_measured) notes.push_back("(the X server not measured)");
    if (best) notes.push_back("this computer's best");
    if (below) notes.push_back("note: " + below_best_sentence(*below));
    for (const std::string& n : notes) line += "  " + n;
  }
  // The pace stands under the test's name, a character a quarter second.
  if (!t.pace.empty()) line += "\n" + std::string(kKeyWidth, ' ') + sparkline(t.pace, utf8);
  return line + "\n";
}

class TextReporter : public RunReporter {
 public:
  TextReporter(std::ostream& out, size_t width, bool utf8) : out_(out), width_(width), utf8_(utf8) {}

  void run_started(const Header& header, const ModuleView& machine) override {
    out_ << first_line(header);
    for (int i = 0; i < kModuleTextCount; ++i)
      if (!machine.texts[i].empty())
        out_ << column(kModuleTexts[i].label, kKeyWidth) << printable(machine.texts[i]) << "\n";
    if (!machine.file.empty()) out_ << column("file", kKeyWidth) << printable(machine.file) << "\n";
    std::optional<std::string> screen;
    if (const auto& s = header.screen)
      screen = std::to_string(s->width) + "x" + std::to_string(s->height) + ", depth " + std::to_string(s->depth);
    const std::pair<const char*, const std::optional<std::string>*> run_facts[] = {
        {"X server", &header.x_server}, {"screen", &screen}, {"CPU scaling", &header.cpu_scaling}};
    for (const auto& [label, value] : run_facts)
      if (*value && !(*value)->empty()) out_ << column(label, kKeyWidth) << printable(**value) << "\n";
    if (header.interference_measurable == false)
      out_ << column("load check", kKeyWidth) << "not possible here: /proc/thread-self/schedstat cannot be read\n";
    out_ << "\n" << run_columns() << "\n" << std::flush;
  }

  void test_done(const TestSummary& t, const std::optional<history::BelowBest>& below) override {
    out_ << test_lines(t, below, false, utf8_) << std::flush;
  }

  void run_finished(const ScoreFigures& cpu, const ScoreFigures& gfx) override {
    const std::pair<const char*, const ScoreFigures*> scores[] = {{"processor score", &cpu}, {"graphics score", &gfx}};
    for (const auto& [name, s] : scores)
      out_ << column(name, kKeyWidth + kLabelWidth)
           << (s->value ? column(std::to_string(*s->value), kRateWidth, true) : "n/a (" + s->reason + ")") << "\n";
    if (machine_unsteady_) out_ << machine_unsteady_sentence(*machine_unsteady_) << "\n";
    out_ << std::flush;
  }

  void run_interrupted() override { out_ << "interrupted\n" << std::flush; }
  void run_interrupted_at_start(const Header&) override { run_interrupted(); }

  // What a run on record says of its computer, as label and text.
  static std::vector<std::pair<std::string, std::string>> facts_of(const HistoryRun& r) {
    std::vector<std::pair<std::string, std::string>> facts;
    for (int i = 0; i < kModuleTextCount; ++i) facts.emplace_back(kModuleTexts[i].label, r.machine.texts[i]);
    facts.emplace_back("kernel", r.run->computer.kernel);
    facts.emplace_back("X server", r.run->x_server);
    facts.emplace_back("screen", r.screen ? screen_text(*r.screen) : "");
    return facts;
  }

  // Each run on record with its tests under the run's columns; the computer's description where
  // it differs from the run before.
  void history(const HistoryView& view) override {
    out_ << "zorvan " << view.version << " history: " << view.runs.size() << (view.runs.size() == 1 ? " run" : " runs")
         << " on record in " << printable(view.file) << "; rates in " << kRateUnit << "\n";
    const HistoryRun* before = nullptr;
    for (size_t k = 0; k < view.runs.size(); ++k) {
      const HistoryRun& r = view.runs[k];
      out_ << "\nrun " << k + 1 << " of " << view.runs.size() << ", started " << r.started << ", zorvan "
           << printable(r.run->version) << ", " << printable(r.run->from) << "\n";
      const auto facts = facts_of(r);
      if (!before || facts != facts_of(*before))
        for (const auto& [label, value] : facts)
          if (!value.empty()) out_ << column(label, kKeyWidth) << printable(value) << "\n";
      out_ << run_columns() << "\n";
      for (const HistoryTest& t : r.tests) out_ << test_lines(t.summary, t.below, t.best, utf8_);
      if (r.run->machine_unsteady) out_ << machine_unsteady_sentence(*r.run->machine_unsteady) << "\n";
      before = &r;
    }
    out_ << std::flush;
  }

  void report(const Header& header, const std::vector<ModuleView>& mods) override {
    out_ << report_head(header, width_);
    const std::vector<Cells> cells = cells_of(header, mods);
    if (!side_by_side(cells)) modules_as_rows(header, cells);
    // Under the graphics scores, which end the table.
    if (mods.size() > 1) out_ << "\n" << wrapped(kScreenNote, width_);
    out_ << std::flush;
  }

 private:
  // Each line is one row: its name, then a cell per module. False, having printed nothing,
  // when the modules do not fit side by side with every number whole and texts of a useful width.
  bool side_by_side(const std::vector<Cells>& cells) {
    size_t numbers = 0, texts = 0;
    for (const Cells& c : cells) {
      for (const std::string& f : c.figures) numbers = std::max(numbers, f.size());
      for (const std::string& t : c.texts) texts = std::max(texts, utf8_length(t));
      texts = std::max(texts, utf8_length(c.file));
    }
    texts = std::min(texts, kLongestText);
    const size_t n = cells.size();
    const size_t narrowest = std::max(numbers, std::min(texts, kShortestText));
    if (kRowNameWidth + n * (narrowest + kGap) - kGap > width_) return false;
    const size_t room = (width_ + kGap - kRowNameWidth) / n - kGap;
    const size_t width = std::max(narrowest, std::min(texts, room));
    auto line = [&](const std::string& name, auto cell_text, bool numbers_right) {
      std::string l = column(name, kRowNameWidth);
      for (size_t k = 0; k < n; ++k) l += column(cell_text(k), width, numbers_right) + std::string(kGap, ' ');
      out_ << without_trailing_blanks(l) << "\n";
    };
    line(
        "", [&](size_t k) { return path_tail(cells[k].file, width); }, false);
    for (int t = 0; t < kModuleTextCount; ++t)
      line(
          kModuleTexts[t].label, [&](size_t k) { return cells[k].texts[t]; }, false);
    const auto all = figures();
    for (int f = 0; f < kFigureCount; ++f)
      line(
          all[f].key, [&](size_t k) { return cells[k].figures[f]; }, true);
    return true;
  }

  // One line per module, in blocks of as many columns as the width takes; every block starts
  // with the module's number and nickname, so that its lines can be told apart.
  void modules_as_rows(const Header& header, const std::vector<Cells>& cells) {
    const size_t n = cells.size();
    Column number{"#", {}, true, 0}, nickname{kModuleTexts[0].label, {}, false, 0};
    for (size_t k = 0; k < n; ++k) {
      number.cells.push_back(std::to_string(k + 1));
      nickname.cells.push_back(cells[k].texts[0]);
    }
    std::vector<Column> data;
    data.push_back({"file", {}, false, 0});
    for (const Cells& c : cells) data.back().cells.push_back(c.file);
    for (int t = 1; t < kModuleTextCount; ++t) {
      data.push_back({kModuleTexts[t].label, {}, false, 0});
      for (const Cells& c : cells) data.back().cells.push_back(c.texts[t]);
    }
    const auto all = figures();
    for (int f = 0; f < kFigureCount; ++f) {
      // Under -r the figures stand right-aligned before their ratios, whose brackets line up.
      size_t numbers = 0, whole = 0;
      for (const Cells& c : cells) {
        numbers = std::max(numbers, c.number_width[f]);
        whole = std::max(whole, c.figures[f].size() - c.number_width[f]);
      }
      data.push_back({all[f].key, {}, true, 0});
      for (const Cells& c : cells) {
        const std::string& s = c.figures[f];
        std::string cell = std::string(numbers - c.number_width[f], ' ') + s;
        if (header.relative) cell += std::string(whole - (s.size() - c.number_width[f]), ' ');
        data.back().cells.push_back(cell);
      }
    }

    auto fit = [](Column& c, size_t cap) {
      c.width = utf8_length(c.header);
      for (const std::string& s : c.cells)
        c.width = std::max(c.width, c.number ? s.size() : std::min(utf8_length(s), cap));
    };
    fit(number, 0);
    fit(nickname, kLongestNickname);
    const size_t keys = number.width + kGap + nickname.width + kGap;
    for (Column& c : data) {
      fit(c, kLongestText);
      // A text too wide for a block of its own is cut to the width left; a number stays whole.
      if (!c.number && keys + c.width > width_) c.width = std::max(width_ > keys ? width_ - keys : 0, kShortestText);
    }

    size_t first = 0;
    while (first < data.size()) {
      size_t end = first, used = keys;
      while (end < data.size() && (end == first || used + data[end].width <= width_)) used += data[end++].width + kGap;
      std::vector<const Column*> block = {&number, &nickname};
      for (size_t i = first; i < end; ++i) block.push_back(&data[i]);
      out_ << "\n";
      std::string head;
      for (const Column* c : block) head += column(c->header, c->width, c->number) + std::string(kGap, ' ');
      out_ << without_trailing_blanks(head) << "\n";
      for (size_t k = 0; k < n; ++k) {
        std::string row;
        for (const Column* c : block) {
          // A path keeps its end, where the file's name is; other texts their start.
          const std::string& s = c->cells[k];
          row += column(c == &data[0] ? path_tail(s, c->width) : s, c->width, c->number) + std::string(kGap, ' ');
        }
        out_ << without_trailing_blanks(row) << "\n";
      }
      first = end;
    }
  }

  std::ostream& out_;
  size_t width_;
  bool utf8_;
};

}  // namespace

std::unique_ptr<RunReporter> make_text_reporter(std::ostream& out, size_t width) {
  // A report draws no pace.
  return std::make_unique<TextReporter>(out, width, false);
}

std::unique_ptr<RunReporter> make_text_run_reporter(std::ostream& out, bool utf8) {
  // A run prints its lines as they are: the width decides nothing.
  return std::make_unique<TextReporter>(out, 0, utf8);
}

}  // namespace cli
