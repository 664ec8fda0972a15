/*
 * Turns an outcome's verdict into words. reason_of picks the reason, row_of finds its row in
 * kReasons, and the row says which figure to read from the outcome, which direction is worse and
 * which sentences to fill. The command line's sentence is built here with figures to one decimal,
 * while the window's status reads the same rows with whole percents from shown_percent. Both round
 * towards the worse side, up for a share lost and down for a steadiness. The table is constant, so
 * the functions share no changing state and need no order of calls.
 */
#include "bench/outcome.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bench/interference.h"
#include "platform/translation.h"

namespace bench {
namespace {

// Stands in the rows without a figure, so that callers can call row.figure without testing it for
// null.
std::optional<double> no_figure(const Outcome&) { return std::nullopt; }
// A busy test's measure is always there; a test handed in without one lost all its time.
std::optional<double> interference_figure(const Outcome& o) {
  return o.interference ? o.interference->percent : 100.0;
}
// Nothing comes back both without a measure and when the measure has no value for stops. The
// runner gives kStopped only when that value is there and above its limit.
std::optional<double> stopped_figure(const Outcome& o) {
  return o.interference ? o.interference->stopped : std::nullopt;
}
std::optional<double> steadiness_figure(const Outcome& o) {
  return o.steadiness ? std::optional<double>(o.steadiness->percent) : std::nullopt;
}

// Other programs' load, a stopped program, a pace that wandered, a machine that stayed busy,
// then the test window.
constexpr int kRankBusy = 6, kRankStopped = 5, kRankUnsteady = 4, kRankNotQuiet = 3, kRankWindowNotShown = 2,
              kRankWindowNotVisible = 1;

}  // namespace

// row_of indexes this table by the value of Reason, so the rows must keep the enum's order. The
// forms stay Czech here and pass through tr() only when shown, which lets the table be constexpr.
// Rows whose count follows "během" leave counted_five null, since "testů" serves from two up;
// where the tests are the subject, five or more need their own form: "neproběhly 3 testy", but
// "neproběhlo 6 testů". The three busy rows share one rank, so between them the larger figure
// decides.
constexpr std::array<ReasonRow, 8> kReasons = {{
    {Reason::kOtherPrograms,
     interference_figure,
     false,
     kRankBusy,
     {
         // TRANSLATORS: this and the sentences after it say at a run's end why tests did not count.
         // {tests} is the list of test names with their figures, {count} the number of tests,
         // {percent} the worst figure ("37 %"); any sentence may use any of the three.
         N_("Počítač byl během testu vytížen jinými programy: {tests}"),
         N_("Počítač byl během testů vytížen jinými programy: {tests}"),
         N_("Počítač byl vytížen jinými programy během {count} testu ({percent})"),
         N_("Počítač byl vytížen jinými programy během {count} testů (až {percent})"),
         nullptr,
     },
     "other programs took {percent} % of its time, more than {limit} %",
     kMaxInterferencePercent},
    {Reason::kCpuLimit,
     interference_figure,
     false,
     kRankBusy,
     {
         N_("Systém omezil procesorový čas programu během testu: {tests}"),
         N_("Systém omezil procesorový čas programu během testů: {tests}"),
         N_("Systém omezil procesorový čas programu během {count} testu ({percent})"),
         N_("Systém omezil procesorový čas programu během {count} testů (až {percent})"),
         nullptr,
     },
     "the system limited this program's processor time: {percent} %, more than {limit} %",
     kMaxInterferencePercent},
    {Reason::kSharedCore,
     interference_figure,
     false,
     kRankBusy,
     {
         N_("Jádro procesoru bylo během testu sdíleno s jinými programy: {tests}"),
         N_("Jádro procesoru bylo během testů sdíleno s jinými programy: {tests}"),
         N_("Jádro procesoru bylo sdíleno s jinými programy během {count} testu ({percent})"),
         N_("Jádro procesoru bylo sdíleno s jinými programy během {count} testů (až {percent})"),
         nullptr,
     },
     "another program shared this processor's core: {percent} %, more than {limit} %",
     kMaxInterferencePercent},
    {Reason::kStopped,
     stopped_figure,
     false,
     kRankStopped,
     {
         N_("Program byl během testu pozastaven: {tests}"),
         N_("Program byl během testů pozastaven: {tests}"),
         N_("Program byl pozastaven během {count} testu ({percent})"),
         N_("Program byl pozastaven během {count} testů (až {percent})"),
         nullptr,
     },
     "the program was stopped for {percent} % of its time, more than {limit} %",
     kMaxStoppedPercent},
    {Reason::kUnsteady,
     steadiness_figure,
     true,
     kRankUnsteady,
     {
         // TRANSLATORS: the figures of this reason are the slowest quarter second of a test as a
         // percent of its fastest ("62 %").
         N_("Rychlost počítače během testu kolísala: {tests}"),
         N_("Rychlost počítače během testů kolísala: {tests}"),
         N_("Rychlost počítače se měnila během {count} testu (nejpomalejší čtvrtsekunda na {percent} nejrychlejší)"),
         N_("Rychlost počítače se měnila během {count} testů (nejpomalejší čtvrtsekunda až na {percent} nejrychlejší)"),
         nullptr,
         N_("Rychlost počítače během testu {test} kolísala: nejpomalejší čtvrtsekunda na {percent} nejrychlejší")
     },
     "its speed changed during the test: slowest quarter second at {percent} % of the fastest",
     0},
    {Reason::kNotQuiet,
     no_figure,
     false,
     kRankNotQuiet,
     {
         N_("Počítač zůstal vytížen jinými programy, neproběhl test: {tests}"),
         N_("Počítač zůstal vytížen jinými programy, neproběhly testy: {tests}"),
         N_("Počítač zůstal vytížen jinými programy, neproběhl {count} test"),
         N_("Počítač zůstal vytížen jinými programy, neproběhly {count} testy"),
         N_("Počítač zůstal vytížen jinými programy, neproběhlo {count} testů"),
     },
     "other programs kept the machine busy; the test did not run",
     0},
    {Reason::kWindowNotVisible,
     no_figure,
     false,
     kRankWindowNotVisible,
     {
         N_("Testovací okno nebylo celé vidět během testu: {tests}"),
         N_("Testovací okno nebylo celé vidět během testů: {tests}"),
         N_("Testovací okno nebylo celé vidět během {count} testu"),
         N_("Testovací okno nebylo celé vidět během {count} testů"),
         nullptr,
     },
     "the test window was not wholly visible",
     0},
    {Reason::kWindowNotShown,
     no_figure,
     false,
     kRankWindowNotShown,
     {
         N_("Testovací okno se nepodařilo celé zobrazit, neproběhl test: {tests}"),
         N_("Testovací okno se nepodařilo celé zobrazit, neproběhly testy: {tests}"),
         N_("Testovací okno se nepodařilo celé zobrazit, neproběhl {count} test"),
         N_("Testovací okno se nepodařilo celé zobrazit, neproběhly {count} testy"),
         N_("Testovací okno se nepodařilo celé zobrazit, neproběhlo {count} testů"),
     },
     "the test window could not be shown wholly on screen; the test did not run",
     0},
}};

namespace {

// Evaluated by the static_assert in row_of. A row left out at the end would be zero-filled and
// read as kOtherPrograms, the enum's first value, and so fail here too.
constexpr bool rows_in_reason_order() {
  for (size_t i = 0; i < kReasons.size(); ++i)
    if (static_cast<size_t>(kReasons[i].reason) != i) return false;
  return true;
}

}  // namespace

std::optional<Reason> reason_of(const Outcome& o) {
  switch (o.verdict) {
    case Verdict::kBusy:
      // A busy verdict without a measure counts as other programs, in step with
      // interference_figure, which then gives 100.
      switch (o.interference ? o.interference->cause : Cause::kOtherPrograms) {
        case Cause::kCpuLimit:
          return Reason::kCpuLimit;
        case Cause::kSharedCore:
          return Reason::kSharedCore;
        // Leaves only the inner switch, for the return below it.
        case Cause::kOtherPrograms:
          break;
      }
      return Reason::kOtherPrograms;
    case Verdict::kStopped:
      return Reason::kStopped;
    case Verdict::kUnsteady:
      return Reason::kUnsteady;
    case Verdict::kNotQuiet:
      return Reason::kNotQuiet;
    case Verdict::kWindowNotVisible:
      return Reason::kWindowNotVisible;
    case Verdict::kWindowNotShown:
      return Reason::kWindowNotShown;
    // Listed instead of a default, so that a compiler that warns of unhandled enum values can
    // point at a new verdict here.
    case Verdict::kCounted:
    case Verdict::kSkipped:
      break;
  }
  return std::nullopt;
}

// The reference is to the constant table, so it stays valid for the whole run of the program.
const ReasonRow& row_of(Reason reason) {
  static_assert(rows_in_reason_order(), "kReasons has one row for each reason, in the order of Reason");
  return kReasons[static_cast<size_t>(reason)];
}

std::string reason_sentence(const Outcome& o) {
  const std::optional<Reason> reason = reason_of(o);
  // A counted outcome takes this way as well as a skipped one, so callers wanting only failures
  // must look at the verdict first.
  if (!reason) return o.skipped;
  const ReasonRow& row = row_of(*reason);
  const std::optional<double> figure = row.figure(o);
  // The figure carries no percent sign, as the row's sentence has its own. Rows without a figure
  // or a limit have no such placeholder, so the empty text or "0" given for it does not appear.
  return filled(row.sentence,
                {{"{percent}", !figure                ? ""
                               : row.lower_is_worse ? percent_rounded_down(*figure)
                                                    : percent_rounded_up(*figure)},
                 {"{limit}", limit_text(row.limit)}});
}

// 5.01 reads as 6, and 61.9 as 61 where lower is worse. The allowance of 1e-9 keeps a whole number
// that is off by a binary rounding error from moving to the next one.
int shown_percent(double percent, bool lower_is_worse) {
  return static_cast<int>(lower_is_worse ? std::floor(percent + 1e-9) : std::ceil(percent - 1e-9));
}

// 5.01 becomes 50.1 tenths, is raised to 51 and reads "5.1". Zero less the allowance rounds up to
// minus zero; std::max returns its first argument when both are equal, so 0.0 must stay first.
std::string percent_rounded_up(double p) {
  char buf[32];
  // The small allowance keeps 5.0 from reading 5.1 after binary rounding; no "-0.0" either.
  std::snprintf(buf, sizeof buf, "%.1f", std::max(0.0, std::ceil(p * 10 - 1e-6) / 10));
  return buf;
}

// The runner passes 100 less the lowest steadiness of the tries that wandered: a slowest quarter
// second at 62 % of the fastest reads as a change of "38.0 %".
std::string machine_unsteady_sentence(double percent) {
  return "this computer's speed changed by up to " + percent_rounded_up(percent) +
         " % within seconds (a shared or virtual host, power saving or thermal limits); steady figures cannot be "
         "measured now";
}

// 69.97 becomes 699.7 tenths, is cut to 699 and reads "69.9". The allowance is added here, so that
// a 70.0 stored slightly low does not drop to 69.9.
std::string percent_rounded_down(double p) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", std::max(0.0, std::floor(p * 10 + 1e-6) / 10));
  return buf;
}

// Equal figures are not worse either way, so a search for the worst keeps the first of them.
bool worse(const ReasonRow& row, double a, double b) { return row.lower_is_worse ? a < b : a > b; }

// %g drops a trailing ".0", so a limit of 5.0 reads "5" beside a figure of "5.1".
std::string limit_text(double limit) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%g", limit);
  return buf;
}

}  // namespace bench
