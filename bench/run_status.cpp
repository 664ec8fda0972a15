#include "bench/run_status.h"

#include <algorithm>

#include "bench/outcome.h"
#include "platform/translation.h"

namespace bench {
namespace {

// Keeps a figure and its percent sign on one line.
const char* const kNbsp = "\u00a0";

std::string percent_text(double p, bool lower_is_worse) {
  return std::to_string(shown_percent(p, lower_is_worse)) + kNbsp + "%";
}

std::string names(const std::vector<std::string>& items) {
  std::string s;
  for (size_t i = 0; i < items.size(); ++i) s += (i ? ", " : "") + items[i];
  return s;
}

}  // namespace

std::string finished_status(const std::vector<Outcome>& outcomes, const std::function<std::string(int row)>& label,
                            const std::function<bool(const std::string&)>& fits, bool load_checked,
                            std::optional<double> machine_unsteady) {
  if (machine_unsteady) {
    const std::string said =
        " " + filled(tr("Rychlost tohoto počítače se během několika sekund měnila až o {percent} (sdílený nebo "
                        "virtuální počítač, úspora energie nebo tepelné limity); ustálené výsledky teď nelze "
                        "změřit."),
                     {{"{percent}", percent_text(*machine_unsteady, false)}});
    return finished_status(
               outcomes, label, [&](const std::string& t) { return fits(t + said); }, load_checked) +
           said;
  }
  if (!load_checked) {
    const std::string said = std::string(" ") + tr("Vytížení počítače jinými programy nebylo možné ověřit.");
    return finished_status(
               outcomes, label, [&](const std::string& t) { return fits(t + said); }, true) +
           said;
  }
  struct Group {
    std::vector<std::string> items = {};
    std::optional<double> worst = {};
  };
  Group groups[kReasons.size()];
  for (const Outcome& o : outcomes) {
    const std::optional<Reason> reason = reason_of(o);
    if (!reason) continue;
    const ReasonRow& row = row_of(*reason);
    const std::optional<double> figure = row.figure(o);
    Group& g = groups[static_cast<size_t>(*reason)];
    g.items.push_back(label(o.row) + (figure ? " (" + percent_text(*figure, row.lower_is_worse) + ")" : ""));
    if (figure && (!g.worst || worse(row, *figure, *g.worst))) g.worst = figure;
  }
  struct Forms {
    std::string named, counted;
  };
  std::vector<Forms> present;
  size_t tests = 0;
  for (size_t i = 0; i < kReasons.size(); ++i) {
    const Group& g = groups[i];
    if (g.items.empty()) continue;
    const size_t n = g.items.size();
    tests += n;
    const StatusForms& r = kReasons[i].window;
    const char* counted = n == 1 ? r.counted_one : n < 5 || !r.counted_five ? r.counted_few : r.counted_five;
    auto sentence = [&](const char* czech) {
      return filled(
          tr(czech),
          {{"{tests}", names(g.items)},
           {"{count}", std::to_string(n)},
           {"{percent}", percent_text(g.worst.value_or(0), kReasons[i].lower_is_worse)}});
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

std::string result_hint(const Outcome& o, const std::string& label) {
  const std::optional<Reason> reason = reason_of(o);
  if (!reason) return "";
  const ReasonRow& row = row_of(*reason);
  const std::optional<double> figure = row.figure(o);
  const std::string item = label + (figure ? " (" + percent_text(*figure, row.lower_is_worse) + ")" : "");
  const std::string why =
      row.window.explained
          ? filled(tr(row.window.explained),
                   {{"{test}", label}, {"{percent}", figure ? percent_text(*figure, row.lower_is_worse) : ""}})
          : filled(tr(row.window.named_one), {{"{tests}", item}, {"{count}", "1"}});
  if (!o.started()) return why + ".";
  // TRANSLATORS: the hint of a result that did not count; {rate} is the rate measured, in
  // operations per second, {why} the reason as the finished status gives it.
  return filled(tr("Naměřeno {rate} za sekundu, výsledek se nezapočítal. {why}."),
                {{"{rate}", std::to_string(o.measured)}, {"{why}", why}});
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
