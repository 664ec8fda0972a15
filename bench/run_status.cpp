#include "bench/run_status.h"

#include <algorithm>
#include <cmath>

#include "platform/translation.h"

namespace bench {
namespace {

// Keeps a figure and its percent sign on one line.
const char* const kNbsp = "\u00a0";

std::string percent_text(double p) { return std::to_string(shown_percent(p)) + kNbsp + "%"; }

std::string names(const std::vector<std::string>& items) {
  std::string s;
  for (size_t i = 0; i < items.size(); ++i) s += (i ? ", " : "") + items[i];
  return s;
}

// A reason that tests did not count, as one sentence in each form Czech needs: the tests named
// for one test and for more, or counted for one test, for two to four and for five or more
// (nullptr: as for two to four). Each is given {tests} (the names), {count} and {percent}
// (the worst figure, for reasons with figures).
struct Reason {
  const char* named_one;
  const char* named_more;
  const char* counted_one;
  const char* counted_few;
  const char* counted_five;
};

constexpr Reason kBusy = {
    // TRANSLATORS: this and the sentences after it say at a run's end why tests did not count.
    // {tests} is the list of test names with their figures, {count} the number of tests,
    // {percent} the worst figure ("37 %"); any sentence may use any of the three.
    N_("Počítač byl během testu vytížen jinými programy: {tests}"),
    N_("Počítač byl během testů vytížen jinými programy: {tests}"),
    N_("Počítač byl vytížen jinými programy během {count} testu ({percent})"),
    N_("Počítač byl vytížen jinými programy během {count} testů (až {percent})"),
    nullptr,
};
constexpr Reason kCpuLimit = {
    N_("Systém omezil procesorový čas programu během testu: {tests}"),
    N_("Systém omezil procesorový čas programu během testů: {tests}"),
    N_("Systém omezil procesorový čas programu během {count} testu ({percent})"),
    N_("Systém omezil procesorový čas programu během {count} testů (až {percent})"),
    nullptr,
};
constexpr Reason kSharedCore = {
    N_("Jádro procesoru bylo během testu sdíleno s jinými programy: {tests}"),
    N_("Jádro procesoru bylo během testů sdíleno s jinými programy: {tests}"),
    N_("Jádro procesoru bylo sdíleno s jinými programy během {count} testu ({percent})"),
    N_("Jádro procesoru bylo sdíleno s jinými programy během {count} testů (až {percent})"),
    nullptr,
};
constexpr Reason kSlowed = {
    N_("Procesor byl během testu zpomalen: {tests}"),
    N_("Procesor byl během testů zpomalen: {tests}"),
    N_("Procesor byl zpomalen během {count} testu ({percent})"),
    N_("Procesor byl zpomalen během {count} testů (až {percent})"),
    nullptr,
};
constexpr Reason kNotQuiet = {
    N_("Počítač zůstal vytížen jinými programy, neproběhl test: {tests}"),
    N_("Počítač zůstal vytížen jinými programy, neproběhly testy: {tests}"),
    N_("Počítač zůstal vytížen jinými programy, neproběhl {count} test"),
    N_("Počítač zůstal vytížen jinými programy, neproběhly {count} testy"),
    N_("Počítač zůstal vytížen jinými programy, neproběhlo {count} testů"),
};
constexpr Reason kWindowNotVisible = {
    N_("Testovací okno nebylo celé vidět během testu: {tests}"),
    N_("Testovací okno nebylo celé vidět během testů: {tests}"),
    N_("Testovací okno nebylo celé vidět během {count} testu"),
    N_("Testovací okno nebylo celé vidět během {count} testů"),
    nullptr,
};
constexpr Reason kWindowNotShown = {
    N_("Testovací okno se nepodařilo celé zobrazit, neproběhl test: {tests}"),
    N_("Testovací okno se nepodařilo celé zobrazit, neproběhly testy: {tests}"),
    N_("Testovací okno se nepodařilo celé zobrazit, neproběhl {count} test"),
    N_("Testovací okno se nepodařilo celé zobrazit, neproběhly {count} testy"),
    N_("Testovací okno se nepodařilo celé zobrazit, neproběhlo {count} testů"),
};

}  // namespace

int shown_percent(double percent) { return static_cast<int>(std::ceil(percent - 1e-9)); }

std::string finished_status(const std::vector<Outcome>& outcomes, const std::function<std::string(int row)>& label,
                            const std::function<bool(const std::string&)>& fits, bool load_checked) {
  if (!load_checked) {
    const std::string said = std::string(" ") + tr("Vytížení počítače jinými programy nebylo možné ověřit.");
    return finished_status(
               outcomes, label, [&](const std::string& t) { return fits(t + said); }, true) +
           said;
  }
  struct Group {
    const Reason& reason;
    std::vector<std::string> items = {};
    double worst = 0;
  };
  Group groups[] = {{kBusy},     {kCpuLimit},         {kSharedCore},    {kSlowed},
                    {kNotQuiet}, {kWindowNotVisible}, {kWindowNotShown}};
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
    const Reason& r = g.reason;
    const char* counted = n == 1 ? r.counted_one : n < 5 || !r.counted_five ? r.counted_few : r.counted_five;
    auto sentence = [&](const char* czech) {
      return filled(
          tr(czech),
          {{"{tests}", names(g.items)}, {"{count}", std::to_string(n)}, {"{percent}", percent_text(g.worst)}});
    };
    present.push_back({sentence(n == 1 ? r.named_one : r.named_more), sentence(counted)});
  }
  const std::string finished = tr("Dokončeno.");
  if (present.empty()) return finished;

  auto text = [&](unsigned counted_mask) {
    std::string t = finished;
    for (size_t i = 0; i < present.size(); ++i)
      t += (i ? ". " : " ") + ((counted_mask >> i & 1) ? present[i].counted : present[i].named);
    return t + " " + (tests == 1 ? tr("– výsledek nebyl uložen.") : tr("– výsledky nebyly uloženy."));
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

std::string test_status(const Test& test, int try_number) {
  if (!test.status) return "";
  if (try_number <= 1) return tr(test.status);
  // TRANSLATORS: a processor test's status on its second or later try; {status} is
  // "Running test: Addition...", {try} the try's number.
  return filled(tr("{status} ({try}. pokus)"), {{"{status}", tr(test.status)}, {"{try}", std::to_string(try_number)}});
}

std::string waiting_status(int32_t left_ms) {
  // TRANSLATORS: {seconds} is the longest the run still waits, in whole seconds.
  return filled(tr("Čeká se, až jiné programy uvolní procesor (nejvýše {seconds} s)..."),
                {{"{seconds}", std::to_string((left_ms + 999) / 1000)}});
}

}  // namespace bench
