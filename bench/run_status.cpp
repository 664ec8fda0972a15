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

}  // namespace

int shown_percent(double percent) { return static_cast<int>(std::ceil(percent - 1e-9)); }

std::string finished_status(const std::vector<Outcome>& outcomes, const std::function<std::string(int row)>& label,
                            const std::function<bool(const std::string&)>& fits) {
  // Each reason as it reads before the names of its tests (%s: "během testu") and before their count.
  struct Group {
    const char* before_names;
    const char* before_count;
    bool figures;
    std::vector<std::string> items = {};
    double worst = 0;
  };
  Group groups[] = {
      {"Počítač byl %s vytížen jinými programy", "Počítač byl vytížen jinými programy", true},
      {"Systém omezil procesorový čas programu %s", "Systém omezil procesorový čas programu", true},
      {"Jádro procesoru bylo %s sdíleno s jinými programy", "Jádro procesoru bylo sdíleno s jinými programy", true},
      {"Testovací okno nebylo celé vidět %s", "Testovací okno nebylo celé vidět", false},
  };
  for (const Outcome& o : outcomes) {
    if (o.verdict == Verdict::kBusy) {
      const double p = o.interference ? o.interference->percent : 100.0;
      const Cause c = o.interference ? o.interference->cause : Cause::kOtherPrograms;
      Group& g = groups[c == Cause::kCpuLimit ? 1 : c == Cause::kSharedCore ? 2 : 0];
      g.items.push_back(label(o.row) + " (" + percent_text(p) + ")");
      g.worst = std::max(g.worst, p);
    } else if (o.verdict == Verdict::kWindowNotVisible) {
      groups[3].items.push_back(label(o.row));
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
