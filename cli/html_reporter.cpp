// One self-contained page of bar charts: no script, and a policy that forbids the page to load
// anything at all, so that it opens offline and a module's text can never become markup. It
// stays usable from one module to hundreds: a summary table first, a number on every bar that
// the table and the list of machines share, and the nickname with a short file name beside it.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <ostream>
#include <set>
#include <unordered_map>

#include "cli/format.h"
#include "cli/reporter.h"
#include "cli/run_history.h"
#include "db/database_view.h"
#include "db/settings_file.h"
#include "platform/translation.h"

namespace cli {
namespace {

constexpr size_t kOpenMachineList = 20;

const char* const kStyle =
    "*{box-sizing:border-box}"
    "body{margin:0;padding:12px;font:14px/1.35 \"Liberation Sans\",Arial,Helvetica,sans-serif;color:#111;"
    "background:#fff;max-width:1100px}"
    "h1{font-size:20px;margin:0 0 4px}"
    "h2{font-size:15px;margin:16px 0 4px}"
    "h2 small{font-weight:normal;color:#555}"
    "p.note{margin:0 0 4px;color:#333}"
    "nav{margin:4px 0 8px;display:flex;flex-wrap:wrap;gap:2px 12px}"
    "nav a{color:#0645ad;white-space:nowrap}"
    "table{border-collapse:collapse}"
    "th,td{padding:1px 10px 0 0;text-align:left;vertical-align:top}"
    "th{border-bottom:1px solid #8a9aab;font-weight:bold}"
    "td.n,th.n{text-align:right;font-variant-numeric:tabular-nums;white-space:nowrap}"
    "td.t{overflow-wrap:anywhere}"
    "tr.p td{padding-bottom:5px}"
    ".bars{display:grid;grid-template-columns:minmax(0,19em) minmax(0,1fr) var(--value);column-gap:10px;"
    "align-items:center}"
    ".name{display:flex;gap:5px;min-height:20px;line-height:20px;white-space:nowrap;min-width:0}"
    ".name>*{overflow:hidden;text-overflow:ellipsis}"
    ".name .k,.name .f{flex:none;max-width:60%}"
    ".k{color:#333;font-variant-numeric:tabular-nums}"
    ".track{height:16px;border:1px solid #8a9aab;background:#dde3e9;overflow:hidden}"
    ".bar{height:14px;box-shadow:inset 0 0 0 1px rgba(0,0,0,.5)}"
    ".value{text-align:right;white-space:nowrap;font-variant-numeric:tabular-nums}"
    "summary{cursor:pointer}summary h2{display:inline-block}"
    ".machines{padding-left:0;list-style:none}"
    ".machines li{margin:0 0 8px;overflow-wrap:anywhere}"
    ".swatch{display:inline-block;width:12px;height:12px;border:1px solid #333;margin-right:6px;vertical-align:-1px}"
    ".f{color:#555}"
    // Narrow windows: each name with its value on a line of its own, wrapped rather than cut, the
    // bar below at full width.
    "@media (max-width:600px){.bars{grid-template-columns:minmax(0,1fr) auto;grid-auto-flow:row dense}"
    ".name{grid-column:1;flex-wrap:wrap;white-space:normal;overflow-wrap:anywhere}.name>*{overflow:visible}"
    ".name .k,.name .f{max-width:none}.value{grid-column:2}.track{grid-column:1/-1;margin-bottom:4px}"
    "th,td{padding-right:5px}}";

std::string rgb(TColor bgr) {
  const uint32_t v = static_cast<uint32_t>(bgr);
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
  return buf;
}

// Module texts, file names and translations alike: a catalogue is somebody else's text too.
std::string text(std::string_view bytes) { return html_text(valid_utf8(bytes)); }

// As the database tab names a row, numbered in the report's order.
std::string name_of(const ModuleView& m, size_t k) { return module_name(m.texts[0], static_cast<int>(k + 1)); }

// A share in the reader's convention: 2100,0 % in Czech, 2100.0 % in English.
std::string percent(double ratio) {
  std::string s = readable_number(ratio * 100, 1);
  // TRANSLATORS: the decimal separator of the web page's percentages
  const std::string separator = text(tr(","));
  const size_t point = s.find('.');
  if (point != std::string::npos) s.replace(point, 1, separator);
  return s + "\u00A0%";
}

// Each file by the last parts of its path that tell it from every other file of the report:
// its name, or as many of its folders as two files of the same name need.
std::vector<std::string> short_file_names(const std::vector<ModuleView>& mods) {
  std::vector<std::vector<std::string>> parts;
  for (const ModuleView& m : mods) {
    std::vector<std::string> p;
    for (size_t start = 0; start <= m.file.size();) {
      const size_t slash = std::min(m.file.find('/', start), m.file.size());
      if (slash > start) p.push_back(m.file.substr(start, slash - start));
      start = slash + 1;
    }
    parts.push_back(p);
  }
  auto suffix = [&](size_t k, size_t depth) {
    const std::vector<std::string>& p = parts[k];
    std::string s;
    for (size_t i = p.size() - std::min(depth, p.size()); i < p.size(); ++i) s += (s.empty() ? "" : "/") + p[i];
    return s;
  };
  std::vector<std::string> names(mods.size());
  std::vector<size_t> open(mods.size());
  for (size_t k = 0; k < mods.size(); ++k) open[k] = k;
  for (size_t depth = 1; !open.empty(); ++depth) {
    // The paths that end alike so far; the same path given twice is one file.
    std::unordered_map<std::string, std::set<std::string>> paths;
    for (size_t k : open) paths[names[k] = suffix(k, depth)].insert(mods[k].file);
    std::vector<size_t> still;
    for (size_t k : open)
      if (paths[names[k]].size() > 1 && depth < parts[k].size()) still.push_back(k);
    open.swap(still);
  }
  for (size_t k = 0; k < mods.size(); ++k) {
    if (mods[k].file == "-") names[k] = tr("standardní vstup");
    if (names[k].empty()) names[k] = mods[k].file;
  }
  return names;
}

// Competition ranks by score, best first (1, 2, 2, 4); a module without a score has none (0).
std::vector<size_t> ranks(const std::vector<ModuleView>& mods, const Figure& f) {
  std::vector<size_t> r(mods.size(), 0);
  std::vector<int64_t> values;
  for (const ModuleView& m : mods) values.push_back(figure_value(m.record, f));
  std::vector<int64_t> sorted = values;
  std::sort(sorted.begin(), sorted.end(), std::greater<int64_t>());
  for (size_t k = 0; k < mods.size(); ++k)
    if (values[k] > 0)
      r[k] =
          1 + static_cast<size_t>(std::lower_bound(sorted.begin(), sorted.end(), values[k], std::greater<int64_t>()) -
                                  sorted.begin());
  return r;
}

// The plots of the record: a point for each run of a test, counted ones filled, those that did
// not count hollow at the rate they measured, this computer's best ringed.
const char* const kCountedColour = "#1f5fbf";
const char* const kNotCountedColour = "#8a8a8a";
const char* const kBestColour = "#e06000";
const char* const kHistoryStyle =
    "svg.plot{width:100%;max-width:720px;height:auto;display:block;border:1px solid #8a9aab;background:#f8fafc}"
    "svg text{font:11px \"Liberation Sans\",Arial,Helvetica,sans-serif;fill:#333}"
    ".legend{display:flex;flex-wrap:wrap;gap:4px 16px;margin:4px 0 8px}"
    ".legend svg{vertical-align:-2px;margin-right:4px}";
constexpr int kPlotWidth = 720, kPlotHeight = 180, kPlotLeft = 70, kPlotRight = 12, kPlotTop = 12, kPlotBottom = 26;

// A number for an SVG attribute, in pixels with one decimal.
std::string px(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

std::string page_head(const std::string& version, const std::string& title, const std::string& style) {
  // TRANSLATORS: the language code of the web page (its <html lang>)
  return std::string("<!DOCTYPE html>\n<html lang=\"") + text(tr("cs")) +
         "\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<meta name=\"generator\" content=\"zorvan " +
         text(version) + "\">\n<title>" + title + "</title>\n<style>" + style + "</style>\n</head>\n";
}

// One point of a plot: where it stands and what resting the pointer on it says.
struct Point {
  double x, y;
  bool counted, best;
  std::string title;
};

std::string symbol(const Point& p) {
  std::string s = "<g><title>" + p.title + "</title>";
  if (p.best)
    s += "<circle class=\"best\" cx=\"" + px(p.x) + "\" cy=\"" + px(p.y) + "\" r=\"7\" fill=\"none\" stroke=\"" +
         kBestColour + "\" stroke-width=\"2.5\"/>";
  s += p.counted ? "<circle class=\"counted\" cx=\"" + px(p.x) + "\" cy=\"" + px(p.y) + "\" r=\"3.5\" fill=\"" +
                       kCountedColour + "\"/>"
                 : "<circle class=\"not-counted\" cx=\"" + px(p.x) + "\" cy=\"" + px(p.y) +
                       "\" r=\"3.5\" fill=\"#fff\" stroke=\"" + kNotCountedColour + "\" stroke-width=\"1.5\"/>";
  return s + "</g>";
}

// The plot of one test over the record's time: rates from 0 to the largest, runs by their time.
std::string plot(const std::vector<Point>& points, int64_t largest, const std::string& first_day,
                 const std::string& last_day) {
  const double bottom = kPlotHeight - kPlotBottom;
  std::string s = "<svg class=\"plot\" viewBox=\"0 0 " + std::to_string(kPlotWidth) + " " +
                  std::to_string(kPlotHeight) + "\" role=\"img\">";
  s += "<line x1=\"" + std::to_string(kPlotLeft) + "\" y1=\"" + px(bottom) + "\" x2=\"" +
       std::to_string(kPlotWidth - kPlotRight) + "\" y2=\"" + px(bottom) + "\" stroke=\"#8a9aab\"/>";
  s += "<line x1=\"" + std::to_string(kPlotLeft) + "\" y1=\"" + std::to_string(kPlotTop) + "\" x2=\"" +
       std::to_string(kPlotLeft) + "\" y2=\"" + px(bottom) + "\" stroke=\"#8a9aab\"/>";
  s += "<text x=\"" + std::to_string(kPlotLeft - 4) + "\" y=\"" + std::to_string(kPlotTop + 4) +
       "\" text-anchor=\"end\">" + std::to_string(largest) + "</text>";
  s += "<text x=\"" + std::to_string(kPlotLeft - 4) + "\" y=\"" + px(bottom) + "\" text-anchor=\"end\">0</text>";
  s += "<text x=\"" + std::to_string(kPlotLeft) + "\" y=\"" + std::to_string(kPlotHeight - 8) + "\">" + first_day +
       "</text>";
  s += "<text x=\"" + std::to_string(kPlotWidth - kPlotRight) + "\" y=\"" + std::to_string(kPlotHeight - 8) +
       "\" text-anchor=\"end\">" + last_day + "</text>";
  // The best ring under the points, so that no point hides behind it.
  for (const Point& p : points)
    if (!p.counted) s += symbol(p);
  for (const Point& p : points)
    if (p.counted) s += symbol(p);
  return s + "</svg>";
}

std::string legend_symbol(const Point& p) {
  return "<svg width=\"18\" height=\"18\" viewBox=\"0 0 18 18\">" + symbol(p) + "</svg>";
}

class HtmlReporter : public Reporter {
 public:
  explicit HtmlReporter(std::ostream& out) : out_(out) {}

  // One plot for each test on record, in the test table's order, then nothing else to load.
  void history(const HistoryView& view) override {
    std::string h = page_head(view.version, text(tr("Zorvan Benchmark: záznam tohoto počítače")),
                              std::string(kStyle) + kHistoryStyle);
    h += "<body>\n<h1>" + text(tr("Záznam tohoto počítače")) + "</h1>\n<p class=\"note\">";
    if (view.runs.empty()) {
      h += text(tr("Záznam zatím neobsahuje žádný běh.")) + " ";
    } else {
      h +=
          filled(text(tr("Počet běhů: {count}, od {first} do {last}.")), {{"{count}", std::to_string(view.runs.size())},
                                                                          {"{first}", text(view.runs.front().started)},
                                                                          {"{last}", text(view.runs.back().started)}}) +
          " ";
    }
    h += text(tr("Testy měří operace za sekundu. Každý běh testu je jeden bod: plný, když se výsledek započítal, "
                 "prázdný na naměřené rychlosti, když ne. Kroužkem je označen nejlepší výsledek tohoto počítače.")) +
         " " + filled(text(tr("Soubor: {file}")), {{"{file}", text(view.file)}}) + "</p>\n";
    h += "<div class=\"legend\"><span>" + legend_symbol({9, 9, true, false, ""}) + text(tr("započítaný výsledek")) +
         "</span><span>" + legend_symbol({9, 9, false, false, ""}) + text(tr("nezapočítaný, naměřená rychlost")) +
         "</span><span>" + legend_symbol({9, 9, true, true, ""}) + text(tr("nejlepší výsledek tohoto počítače")) +
         "</span></div>\n";
    const int64_t first = view.runs.empty() ? 0 : view.runs.front().run->time;
    const int64_t last = view.runs.empty() ? 0 : view.runs.back().run->time;
    for (const bench::Test& test : bench::kTests) {
      struct Seen {
        int64_t time;
        const HistoryRun* run;
        const HistoryTest* test;
      };
      std::vector<Seen> seen;
      int64_t largest = 0;
      for (const HistoryRun& r : view.runs)
        for (const HistoryTest& t : r.tests)
          // A test that did not get to run measured nothing to draw.
          if (t.summary.test == &test && (t.summary.status == TestStatus::kCounted || t.summary.measured)) {
            seen.push_back({r.run->time, &r, &t});
            const TestSummary& f = t.summary;
            largest = std::max<int64_t>(largest, f.status == TestStatus::kCounted ? f.result : f.measured.value_or(0));
          }
      if (seen.empty()) continue;
      std::vector<Point> points;
      const double width = kPlotWidth - kPlotLeft - kPlotRight - 16, height = kPlotHeight - kPlotTop - kPlotBottom;
      for (const Seen& e : seen) {
        const TestSummary& f = e.test->summary;
        const bool counted = f.status == TestStatus::kCounted;
        const int64_t rate = counted ? f.result : f.measured.value_or(0);
        const double x = kPlotLeft + 8 +
                         (last > first ? width * static_cast<double>(e.time - first) / static_cast<double>(last - first)
                                       : width / 2);
        const double y = kPlotTop + height * (1 - (largest > 0 ? static_cast<double>(rate) / largest : 0));
        std::string title = text(e.run->started) + "&#10;" + std::to_string(rate) + " ";
        title += counted ? text(tr("(započítáno)")) : text(tr("(nezapočítáno)")) + "&#10;" + text(f.reason);
        if (e.test->below) title += "&#10;" + text(below_best_sentence(*e.test->below));
        points.push_back({x, y, counted, e.test->best, title});
      }
      h += "<section id=\"" + std::string(test.key) + "\">\n<h2>" + text(tr(test.label)) + " <small>" +
           text(tr("(operací za sekundu)")) + "</small></h2>\n" +
           plot(points, largest, text(date_text(first)), text(date_text(last))) + "\n</section>\n";
    }
    h += "<p class=\"note\">zorvan " + text(view.version) + "</p>\n</body>\n</html>\n";
    out_ << h << std::flush;
  }

  void report(const Header& header, const std::vector<ModuleView>& mods) override {
    const auto palette = bar_palette();
    auto colour = [&](size_t k) { return rgb(palette[k % palette.size()]); };
    std::string h;
    h.reserve(4096 + mods.size() * 6000);
    h += page_head(header.version, text(tr("Zorvan Benchmark: porovnání počítačů")), kStyle) +
         "<body style=\"--value:" + (header.relative ? "20ch" : "11ch") + "\">\n<h1>Zorvan Benchmark</h1>\n";
    h += "<p class=\"note\">" +
         filled(text(tr("Počet počítačů: {count}.")), {{"{count}", std::to_string(mods.size())}}) + " " +
         text(tr("Testy měří operace za sekundu, body procesoru a grafiky se počítají z nich. Nejdelší pruh každého "
                 "grafu patří jeho největší hodnotě. Číslo před jménem počítače je jeho číslo v souhrnu a v seznamu "
                 "počítačů na konci."));
    if (header.relative && !mods.empty())
      h += " " +
           filled(text(tr("Procenta jsou vůči prvnímu počítači ({name}).")), {{"{name}", text(name_of(mods[0], 0))}});
    h += "</p>\n";

    const auto all = figures();
    // The scores first, as the database tab has them, then the ten tests.
    const Figure* order[kFigureCount];
    for (int i = 0; i < 2; ++i) order[i] = &all[bench::kTestCount + i];
    for (int i = 0; i < bench::kTestCount; ++i) order[2 + i] = &all[i];
    auto title_of = [](const Figure& f) -> std::string {
      if (!f.is_score) return text(f.label);
      return f.index == result::kMarks ? text(tr("Procesor")) : text(tr("Grafická karta"));
    };
    h += "<nav><a href=\"#souhrn\">" + text(tr("Souhrn")) + "</a>";
    for (const Figure* f : order) h += "<a href=\"#" + std::string(f->key) + "\">" + title_of(*f) + "</a>";
    h += "<a href=\"#pocitace\">" + text(tr("Počítače")) + "</a></nav>\n";

    const std::vector<std::string> files = short_file_names(mods);
    std::vector<std::string> names, labels;
    for (size_t k = 0; k < mods.size(); ++k) {
      names.push_back(text(name_of(mods[k], k)));
      std::string t = text(mods[k].file);
      for (const std::string& line : module_info(mods[k].texts)) t += "&#10;" + text(line);
      // What a bar carries: its number, the nickname and the file, the whole path and the
      // description when the pointer rests on it.
      labels.push_back("<div class=\"name\" title=\"" + t + "\"><span class=\"k\">" + std::to_string(k + 1) +
                       "</span><span>" + names[k] + "</span><span class=\"f\">" + text(files[k]) + "</span></div>");
    }

    // The summary: each module's two scores with their ranks, and its file.
    const std::vector<size_t> cpu_rank = ranks(mods, all[bench::kTestCount]),
                              gfx_rank = ranks(mods, all[bench::kTestCount + 1]);
    const std::string rank_heading = text(tr("pořadí"));
    h += "<section id=\"souhrn\">\n<h2>" + text(tr("Souhrn")) + " <small>" + text(tr("(body a pořadí)")) +
         "</small></h2>\n<table>\n<thead><tr><th class=\"n\">" +
         // TRANSLATORS: the heading of the column of the computers' numbers
         text(tr("č.")) + "</th><th>" + text(tr("Přezdívka")) + " <span class=\"f\">" + text(tr("a soubor")) +
         "</span></th><th class=\"n\">" + text(tr("Procesor")) + "</th><th class=\"n\">" + rank_heading +
         "</th><th class=\"n\">" + text(tr("Grafika")) + "</th><th class=\"n\">" + rank_heading +
         "</th></tr></thead>\n<tbody>\n";
    // TRANSLATORS: a computer's rank in the summary: 1. is the first
    const std::string rank_pattern = text(tr("{rank}."));
    auto rank_text = [&](size_t r) {
      return r ? filled(rank_pattern, {{"{rank}", std::to_string(r)}}) : std::string("–");
    };
    // The path on a row of its own under the scores, so that a narrow window gives it the table's width.
    for (size_t k = 0; k < mods.size(); ++k) {
      h += "<tr><td class=\"n\"><span class=\"swatch\" style=\"background:" + colour(k) + "\"></span>" +
           std::to_string(k + 1) + "</td><td class=\"t\">" + names[k] + "</td><td class=\"n\">" +
           std::to_string(figure_value(mods[k].record, all[bench::kTestCount])) + "</td><td class=\"n\">" +
           rank_text(cpu_rank[k]) + "</td><td class=\"n\">" +
           std::to_string(figure_value(mods[k].record, all[bench::kTestCount + 1])) + "</td><td class=\"n\">" +
           rank_text(gfx_rank[k]) + "</td></tr>\n<tr class=\"p\"><td></td><td class=\"t f\" colspan=\"5\">" +
           text(mods[k].file) + "</td></tr>\n";
    }
    h += "</tbody>\n</table>\n</section>\n";

    for (const Figure* f : order) {
      h += "<section id=\"" + std::string(f->key) + "\">\n<h2>" + title_of(*f);
      h += " <small>" + (f->is_score ? text(tr("(body)")) : text(tr("(operací za sekundu)"))) + "</small>";
      h += "</h2>\n";
      if (f->index == result::kMarksGfx && mods.size() > 1)
        h += "<p class=\"note\">" +
             text(tr("Výsledky grafických testů a body za grafiku závisejí na velikosti obrazovky, na které se "
                     "měřily, a tu modul nezaznamenává.")) +
             "</p>\n";
      h += "<div class=\"bars\">\n";
      int64_t max = 0;
      for (const ModuleView& m : mods) max = std::max(max, figure_value(m.record, *f));
      for (size_t k = 0; k < mods.size(); ++k) {
        const int64_t v = figure_value(mods[k].record, *f);
        const double share = max > 0 && v > 0 ? static_cast<double>(v) / static_cast<double>(max) : 0.0;
        char width[32];
        std::snprintf(width, sizeof width, "%.4f%%", share * 100);
        h += labels[k];
        h += "<div class=\"track\"><div class=\"bar\" style=\"width:" + std::string(width) +
             ";background:" + colour(k) + "\"></div></div>";
        h += "<div class=\"value\">" + std::to_string(v);
        if (header.relative) {
          const std::optional<double> r = ratio_of(mods[k].record, mods[0].record, *f);
          h += " (" + (r ? percent(*r) : std::string("–")) + ")";
        }
        h += "</div>\n";
      }
      h += "</div>\n</section>\n";
    }

    // Many machines' descriptions would make the page several screens longer for each: folded then.
    h += std::string("<section id=\"pocitace\">\n<details") + (mods.size() <= kOpenMachineList ? " open" : "") +
         "><summary><h2>" + text(tr("Počítače")) + "</h2></summary>\n<ol class=\"machines\">\n";
    for (size_t k = 0; k < mods.size(); ++k) {
      h += "<li><span class=\"swatch\" style=\"background:" + colour(k) + "\"></span><span class=\"k\">" +
           std::to_string(k + 1) + "</span> <b>" + names[k] + "</b> <span class=\"f\">" + text(mods[k].file) +
           "</span>";
      for (const std::string& line : module_info(mods[k].texts)) h += "<br>" + text(line);
      h += "</li>\n";
    }
    h += "</ol>\n</details>\n</section>\n<p class=\"note\">zorvan " + text(header.version) + "</p>\n</body>\n</html>\n";
    out_ << h << std::flush;
  }

 private:
  std::ostream& out_;
};

}  // namespace

std::unique_ptr<Reporter> make_html_reporter(std::ostream& out) { return std::make_unique<HtmlReporter>(out); }

}  // namespace cli
