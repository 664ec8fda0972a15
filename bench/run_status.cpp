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
                            const std::function<bool(const std::string&)>& fits) {
  std::vector<std::string> busy, slowed, hidden, not_shown, not_quiet;
  double worst = 0, slowest = 0;
  for (const Outcome& o : outcomes) {
    if (o.verdict == Verdict::kBusy) {
      const double p = o.interference ? o.interference->percent : 100.0;
      busy.push_back(label(o.row) + " (" + percent_text(p) + ")");
      worst = std::max(worst, p);
    } else if (o.verdict == Verdict::kSlowed) {
      const double p = o.slowdown.value_or(0);
      slowed.push_back(label(o.row) + " (" + percent_text(p) + ")");
      slowest = std::max(slowest, p);
    } else if (o.verdict == Verdict::kWindowNotVisible) {
      hidden.push_back(label(o.row));
    } else if (o.verdict == Verdict::kWindowNotShown) {
      not_shown.push_back(label(o.row));
    } else if (o.verdict == Verdict::kNotQuiet) {
      not_quiet.push_back(label(o.row));
    }
  }

  // Each reason a test did not count, with its tests named and with them only counted.
  struct Group {
    std::string named, counted;
  };
  std::vector<Group> groups;
  if (!busy.empty())
    groups.push_back({"Počítač byl " + during(busy.size()) + " vytížen jinými programy: " + names(busy),
                      "Počítač byl vytížen jinými programy " + during(busy.size(), true) + " (" +
                          (busy.size() == 1 ? "" : "až ") + percent_text(worst) + ")"});
  if (!slowed.empty())
    groups.push_back({"Procesor byl " + during(slowed.size()) + " zpomalen: " + names(slowed),
                      "Procesor byl zpomalen " + during(slowed.size(), true) + " (" +
                          (slowed.size() == 1 ? "" : "až ") + percent_text(slowest) + ")"});
  if (!not_quiet.empty())
    groups.push_back(
        {"Počítač zůstal vytížen jinými programy, " + tests_not_run(not_quiet.size(), true) + " " + names(not_quiet),
         "Počítač zůstal vytížen jinými programy, " + tests_not_run(not_quiet.size(), false)});
  if (!hidden.empty())
    groups.push_back({"Testovací okno nebylo celé vidět " + during(hidden.size()) + ": " + names(hidden),
                      "Testovací okno nebylo celé vidět " + during(hidden.size(), true)});
  if (!not_shown.empty())
    groups.push_back({"Testovací okno se nepodařilo celé zobrazit, " + tests_not_run(not_shown.size(), true) + " " +
                          names(not_shown),
                      "Testovací okno se nepodařilo celé zobrazit, " + tests_not_run(not_shown.size(), false)});
  if (groups.empty()) return "Dokončeno.";

  const bool one = busy.size() + slowed.size() + not_quiet.size() + hidden.size() + not_shown.size() == 1;
  auto text = [&](unsigned counted_mask) {
    std::string t = "Dokončeno.";
    for (size_t g = 0; g < groups.size(); ++g)
      t += (g ? ". " : " ") + ((counted_mask >> g & 1) ? groups[g].counted : groups[g].named);
    return t + (one ? " – výsledek nebyl uložen." : " – výsledky nebyly uloženy.");
  };
  // The most detailed form that fits: fewest groups counted instead of named, and among those
  // the longer lists give way first.
  std::vector<unsigned> masks;
  for (unsigned m = 0; m < (1u << groups.size()); ++m) masks.push_back(m);
  auto given_way = [&](unsigned m) {
    std::vector<size_t> lengths;
    for (size_t g = 0; g < groups.size(); ++g)
      if (m >> g & 1) lengths.push_back(groups[g].named.size());
    std::sort(lengths.rbegin(), lengths.rend());
    return lengths;
  };
  std::stable_sort(masks.begin(), masks.end(), [&](unsigned a, unsigned b) {
    const int ca = __builtin_popcount(a), cb = __builtin_popcount(b);
    return ca != cb ? ca < cb : given_way(a) > given_way(b);
  });
  for (unsigned m : masks)
    if (fits(text(m))) return text(m);
  return text(masks.back());
}

}  // namespace bench
