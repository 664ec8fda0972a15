#include "bench/run_status.h"

#include <algorithm>
#include <cmath>

namespace bench {
namespace {

// Keeps a figure and its percent sign on one line.
const char* const kNbsp = "\u00a0";

std::string percent_text(double p) { return std::to_string(shown_percent(p)) + kNbsp + "%"; }

// "během testu" for one test, "během testů" for more; with the count, "během 1 testu",
// "během 3 testů".
std::string during(size_t n, bool counted = false) {
  return std::string("během ") + (counted ? std::to_string(n) + " " : "") + (n == 1 ? "testu" : "testů");
}

std::string names(const std::vector<std::string>& items) {
  std::string s;
  for (size_t i = 0; i < items.size(); ++i) s += (i ? ", " : "") + items[i];
  return s;
}

// "neproběhl test:", "neproběhly testy:" before names; with a count, "neproběhl 1 test",
// "neproběhly 3 testy", "neproběhlo 6 testů", as Czech numerals agree.
std::string tests_not_run(size_t n, bool named) {
  if (named) return n == 1 ? "neproběhl test:" : "neproběhly testy:";
  const char* verb = n == 1 ? "neproběhl" : n < 5 ? "neproběhly" : "neproběhlo";
  const char* noun = n == 1 ? "test" : n < 5 ? "testy" : "testů";
  return std::string(verb) + " " + std::to_string(n) + " " + noun;
}

}  // namespace

int shown_percent(double percent) { return static_cast<int>(std::ceil(percent - 1e-9)); }

std::string finished_status(const std::vector<Outcome>& outcomes, const std::function<std::string(int row)>& label,
                            const std::function<bool(const std::string&)>& fits, bool load_checked) {
  if (!load_checked) {
    const std::string said = " Vytížení počítače jinými programy nebylo možné ověřit.";
    return finished_status(
               outcomes, label, [&](const std::string& t) { return fits(t + said); }, true) +
           said;
  }
  // Each reason a test did not count, as it reads before the names of its tests (%s:
  // "během testu") and before their count; a reason of tests that did not run at all reads
  // before "neproběhly testy: …" and "neproběhlo 6 testů" instead.
  struct Group {
    const char* before_names;
    const char* before_count;
    bool figures;
    bool not_run;
    std::vector<std::string> items = {};
    double worst = 0;
  };
  Group groups[] = {
      {"Počítač byl %s vytížen jinými programy", "Počítač byl vytížen jinými programy", true, false},
      {"Systém omezil procesorový čas programu %s", "Systém omezil procesorový čas programu", true, false},
      {"Jádro procesoru bylo %s sdíleno s jinými programy", "Jádro procesoru bylo sdíleno s jinými programy", true,
       false},
      {"Procesor byl %s zpomalen", "Procesor byl zpomalen", true, false},
      {"Počítač zůstal vytížen jinými programy", "Počítač zůstal vytížen jinými programy", false, true},
      {"Testovací okno nebylo celé vidět %s", "Testovací okno nebylo celé vidět", false, false},
      {"Testovací okno se nepodařilo celé zobrazit", "Testovací okno se nepodařilo celé zobrazit", false, true},
  };
  auto add = [&](Group& g, int row, std::optional<double> figure) {
    g.items.push_back(label(row) + (figure ? " (" + percent_text(*figure) + ")" : ""));
    g.worst = std::max(g.worst, figure.value_or(0));
  };
  for (const Outcome& o : outcomes) {
    switch (o.verdict) {
      case Verdict::kBusy: {
        const Cause c = o.interference ? o.interference->cause : Cause::kOtherPrograms;
        add(groups[c == Cause::kCpuLimit ? 1 : c == Cause::kSharedCore ? 2 : 0], o.row,
            o.interference ? o.interference->percent : 100.0);
        break;
      }
      case Verdict::kSlowed: add(groups[3], o.row, o.slowdown.value_or(0)); break;
      case Verdict::kNotQuiet: add(groups[4], o.row, std::nullopt); break;
      case Verdict::kWindowNotVisible: add(groups[5], o.row, std::nullopt); break;
      case Verdict::kWindowNotShown: add(groups[6], o.row, std::nullopt); break;
      case Verdict::kCounted:
      case Verdict::kSkipped: break;
    }
  }
  struct Forms {
    std::string named, counted;
  };
  std::vector<Forms> present;
  size_t tests = 0;
  for (const Group& g : groups) {
    if (g.items.empty()) continue;
    const size_t n = g.items.size();
    tests += n;
    if (g.not_run) {
      present.push_back({std::string(g.before_names) + ", " + tests_not_run(n, true) + " " + names(g.items),
                         std::string(g.before_count) + ", " + tests_not_run(n, false)});
      continue;
    }
    std::string named = g.before_names;
    named.replace(named.find("%s"), 2, during(n));
    std::string counted = std::string(g.before_count) + " " + during(n, true);
    if (g.figures) counted += std::string(" (") + (n == 1 ? "" : "až ") + percent_text(g.worst) + ")";
    present.push_back({named + ": " + names(g.items), counted});
  }
  if (present.empty()) return "Dokončeno.";

  auto text = [&](unsigned counted_mask) {
    std::string t = "Dokončeno.";
    for (size_t i = 0; i < present.size(); ++i)
      t += (i ? ". " : " ") + ((counted_mask >> i & 1) ? present[i].counted : present[i].named);
    return t + (tests == 1 ? " – výsledek nebyl uložen." : " – výsledky nebyly uloženy.");
  };
  // Fewest reasons counted instead of named first; among as many, the longest lists give way first.
  std::vector<unsigned> masks;
  for (unsigned m = 0; m < (1u << present.size()); ++m) masks.push_back(m);
  auto counted_length = [&](unsigned m) {
    size_t n = 0;
    for (size_t i = 0; i < present.size(); ++i)
      if (m >> i & 1) n += present[i].named.size();
    return n;
  };
  std::stable_sort(masks.begin(), masks.end(), [&](unsigned a, unsigned b) {
    const int ca = __builtin_popcount(a), cb = __builtin_popcount(b);
    return ca != cb ? ca < cb : counted_length(a) > counted_length(b);
  });
  for (unsigned m : masks)
    if (fits(text(m))) return text(m);
  return text(masks.back());
}

}  // namespace bench
