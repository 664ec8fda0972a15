// One self-contained page of bar charts: no script, and a policy that forbids the page to load
// anything at all, so that it opens offline and a module's text can never become markup.
#include <cstdio>
#include <ostream>

#include "cli/format.h"
#include "cli/reporter.h"

namespace cli {
namespace {

// The window's default colours of rows 0 to 6, then the other colours its colour boxes offer,
// in their list's order (0x00BBGGRR); after the twentieth module they come round again.
constexpr uint32_t kBarColours[] = {
    0x0000FF, 0xFFFFFF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00,  // red, white, lime, yellow, blue, fuchsia,
                                                                           // aqua
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0,
};
constexpr size_t kBarColourCount = sizeof kBarColours / sizeof kBarColours[0];

const char* const kStyle =
    "*{box-sizing:border-box}"
    "body{margin:0;padding:12px;font:14px/1.35 \"Liberation Sans\",Arial,Helvetica,sans-serif;color:#111;"
    "background:#fff;max-width:1100px}"
    "h1{font-size:20px;margin:0 0 4px}"
    "h2{font-size:15px;margin:16px 0 4px}"
    "h2 small{font-weight:normal;color:#555}"
    "p.note{margin:0 0 4px;color:#333}"
    ".bars{display:grid;grid-template-columns:minmax(0,12em) minmax(0,1fr) var(--value);column-gap:10px;"
    "align-items:center}"
    ".name{overflow:hidden;text-overflow:ellipsis;white-space:nowrap;min-height:20px;line-height:20px}"
    ".track{height:16px;border:1px solid #8a9aab;background:#dde3e9;overflow:hidden}"
    ".bar{height:14px;box-shadow:inset 0 0 0 1px rgba(0,0,0,.5)}"
    ".value{text-align:right;white-space:nowrap;font-variant-numeric:tabular-nums}"
    ".machines{padding-left:0;list-style:none}"
    ".machines li{margin:0 0 8px;overflow-wrap:anywhere}"
    ".swatch{display:inline-block;width:12px;height:12px;border:1px solid #333;margin-right:6px;vertical-align:-1px}"
    ".file{color:#555}"
    // Narrow windows: each name with its value on a line of its own, the bar below at full width.
    "@media (max-width:600px){.bars{grid-template-columns:minmax(0,1fr) auto;grid-auto-flow:row dense}"
    ".name{grid-column:1}.value{grid-column:2}.track{grid-column:1/-1;margin-bottom:4px}}";

std::string rgb(uint32_t bgr) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
  return buf;
}

std::string text(std::string_view bytes) { return html_text(valid_utf8(bytes)); }

// As the database tab names a row: its nickname, or "Modul n" when it has none.
std::string name_of(const ModuleView& m, size_t k) {
  return m.texts[0].empty() ? "Modul " + std::to_string(k + 1) : m.texts[0];
}

// The six lines the database tab shows when the pointer rests on a name.
std::vector<std::string> description_lines(const ModuleView& m) {
  // jmeno, email, procesor, gfxkarta, system, pamet
  return {"Jméno: " + m.texts[1], "Email: " + m.texts[2], "PC: " + m.texts[3],
          "GFX: " + m.texts[4],   "OS: " + m.texts[6],    "RAM: " + m.texts[5]};
}

std::string czech_percent(double ratio) {
  std::string s = readable_number(ratio * 100, 1);
  for (char& c : s)
    if (c == '.') c = ',';
  return s + "\u00A0%";
}

class HtmlReporter : public Reporter {
 public:
  explicit HtmlReporter(std::ostream& out) : out_(out) {}

  void report(const Header& header, const std::vector<ModuleView>& mods) override {
    std::string h;
    h.reserve(4096 + mods.size() * 3000);
    h += "<!DOCTYPE html>\n<html lang=\"cs\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<meta name=\"generator\" content=\"zorvan " +
         text(header.version) +
         "\">\n"
         "<title>Zorvan Benchmark: porovnání počítačů</title>\n<style>" +
         kStyle +
         "</style>\n</head>\n"
         "<body style=\"--value:" +
         (header.relative ? "20ch" : "11ch") + "\">\n<h1>Zorvan Benchmark</h1>\n";
    h += "<p class=\"note\">Počet počítačů: " + std::to_string(mods.size()) +
         ". Testy měří operace za sekundu, body procesoru a grafiky se počítají z nich. Nejdelší pruh "
         "každého grafu patří jeho největší hodnotě.";
    if (header.relative && !mods.empty())
      h += " Procenta jsou vůči prvnímu počítači (" + text(name_of(mods[0], 0)) + ").";
    h += "</p>\n";

    std::vector<std::string> names, titles;
    for (size_t k = 0; k < mods.size(); ++k) {
      names.push_back(text(name_of(mods[k], k)));
      std::string t;
      for (const std::string& line : description_lines(mods[k])) t += (t.empty() ? "" : "&#10;") + text(line);
      titles.push_back(t);
    }

    const auto all = figures();
    // The scores first, as the database tab has them, then the ten tests.
    const Figure* order[kFigureCount];
    for (int i = 0; i < 2; ++i) order[i] = &all[bench::kTestCount + i];
    for (int i = 0; i < bench::kTestCount; ++i) order[2 + i] = &all[i];
    for (const Figure* f : order) {
      const bool score = f->is_score;
      h += "<section>\n<h2>";
      h += score ? (f->index == result::kMarks ? "Procesor" : "Grafická karta") : f->label;
      h += score ? " <small>(body)</small>" : " <small>(operací za sekundu)</small>";
      h += "</h2>\n<div class=\"bars\">\n";
      int64_t max = 0;
      for (const ModuleView& m : mods) max = std::max(max, figure_value(m.record, *f));
      for (size_t k = 0; k < mods.size(); ++k) {
        const int64_t v = figure_value(mods[k].record, *f);
        const double share = max > 0 && v > 0 ? static_cast<double>(v) / static_cast<double>(max) : 0.0;
        char width[32];
        std::snprintf(width, sizeof width, "%.4f%%", share * 100);
        h += "<div class=\"name\" title=\"" + titles[k] + "\">" + names[k] + "</div>";
        h += "<div class=\"track\"><div class=\"bar\" style=\"width:" + std::string(width) +
             ";background:" + rgb(kBarColours[k % kBarColourCount]) + "\"></div></div>";
        h += "<div class=\"value\">" + std::to_string(v);
        if (header.relative) {
          const std::optional<double> r = ratio_of(mods[k].record, mods[0].record, *f);
          h += " (" + (r ? czech_percent(*r) : std::string("–")) + ")";
        }
        h += "</div>\n";
      }
      h += "</div>\n</section>\n";
    }

    h += "<section>\n<h2>Počítače</h2>\n<ol class=\"machines\">\n";
    for (size_t k = 0; k < mods.size(); ++k) {
      h += "<li><span class=\"swatch\" style=\"background:" + rgb(kBarColours[k % kBarColourCount]) + "\"></span><b>" +
           names[k] + "</b> <span class=\"file\">" + text(mods[k].file) + "</span>";
      for (const std::string& line : description_lines(mods[k])) h += "<br>" + text(line);
      h += "</li>\n";
    }
    h += "</ol>\n</section>\n<p class=\"note\">zorvan " + text(header.version) + "</p>\n</body>\n</html>\n";
    out_ << h << std::flush;
  }

 private:
  std::ostream& out_;
};

}  // namespace

std::unique_ptr<Reporter> make_html_reporter(std::ostream& out) { return std::make_unique<HtmlReporter>(out); }

}  // namespace cli
