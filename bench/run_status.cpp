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
  std::vector<std::string> busy, hidden;
  double worst = 0;
  for (const Outcome& o : outcomes) {
    if (o.verdict == Verdict::kBusy) {
      const double p = o.interference ? o.interference->percent : 100.0;
      busy.push_back(label(o.row) + " (" + percent_text(p) + ")");
      worst = std::max(worst, p);
    } else if (o.verdict == Verdict::kWindowNotVisible) {
      hidden.push_back(label(o.row));
    }
  }
  if (busy.empty() && hidden.empty()) return "Dokončeno.";

  const std::string busy_named = "Počítač byl " + during(busy.size()) + " vytížen jinými programy: " + names(busy);
  const std::string busy_counted = "Počítač byl vytížen jinými programy " + during(busy.size(), true) + " (" +
                                   (busy.size() == 1 ? "" : "až ") + percent_text(worst) + ")";
  const std::string hidden_named = "Testovací okno nebylo celé vidět " + during(hidden.size()) + ": " + names(hidden);
  const std::string hidden_counted = "Testovací okno nebylo celé vidět " + during(hidden.size(), true);
  const bool one = busy.size() + hidden.size() == 1;
  auto text = [&](const std::string& b, const std::string& h) {
    std::string t = "Dokončeno. ";
    if (!busy.empty()) t += b;
    if (!busy.empty() && !hidden.empty()) t += ". ";
    if (!hidden.empty()) t += h;
    return t + (one ? " – výsledek nebyl uložen." : " – výsledky nebyly uloženy.");
  };
  // The longer list gives way first.
  const bool busy_first = busy_named.size() >= hidden_named.size();
  const std::string forms[] = {
      text(busy_named, hidden_named),
      busy_first ? text(busy_counted, hidden_named) : text(busy_named, hidden_counted),
      busy_first ? text(busy_named, hidden_counted) : text(busy_counted, hidden_named),
  };
  for (const std::string& f : forms)
    if (fits(f)) return f;
  return text(busy_counted, hidden_counted);
}

}  // namespace bench
