// What a test's outcome means: every reason a test does not count is one row of kReasons, with
// the figure it shows, its rank on the command line, its Czech forms for the window's status and
// its sentence for the command line. A new reason is its measure (the runner), the verdict it
// gives (Verdict, reason_of) and its row here.
#pragma once
#include <array>
#include <optional>
#include <string>

#include "bench/runner.h"

namespace bench {

// In the order the window's status names them.
enum class Reason {
  kOtherPrograms,
  kCpuLimit,
  kSharedCore,
  kStopped,
  kUnsteady,
  kNotQuiet,
  kWindowNotVisible,
  kWindowNotShown,
};

// A reason that tests did not count, as one sentence in each form Czech needs: the tests named
// for one test and for more, or counted for one test, for two to four and for five or more
// (nullptr: as for two to four). Each is given {tests} (the names), {count} and {percent}
// (the worst figure, for reasons with figures). Czech, UTF-8, shown through tr().
struct StatusForms {
  const char* named_one;
  const char* named_more;
  const char* counted_one;
  const char* counted_few;
  const char* counted_five;
  // The one test's sentence in its result's hint, where a figure needs its meaning said; nullptr:
  // as named_one. Given {test}, the test's name, and {percent}, the figure.
  const char* explained = nullptr;
};

struct ReasonRow {
  Reason reason;
  // The figure the reason shows (percent), read from the outcome; nothing for a reason without one.
  std::optional<double> (*figure)(const Outcome&);
  // Whether a smaller figure is the worse one (a steadiness) rather than a larger (a share lost).
  bool lower_is_worse;
  // Of a test's tries that did not count, the command line names the one of the highest rank,
  // and among those the largest figure: what the user can act on before what followed from it.
  int rank;
  StatusForms window;
  // The command line's sentence, which is English whatever the locale (its messages have no
  // Czech); {percent} is the figure as percent_rounded_up writes it, {limit} the limit it broke.
  const char* sentence;
  // The limit named as {limit}; 0 for a sentence without one.
  double limit;
};

extern const std::array<ReasonRow, 8> kReasons;

// Why an outcome did not count; nothing for a counted or skipped test.
std::optional<Reason> reason_of(const Outcome& o);
const ReasonRow& row_of(Reason reason);

// The command line's sentence for an outcome that did not count; a skipped test's own reason.
std::string reason_sentence(const Outcome& o);
// The command line's sentence for a run whose tries in a row wandered (RunHost::machine_unsteady):
// this computer's speed changed by up to `percent` within seconds.
std::string machine_unsteady_sentence(double percent);

// Whole percent, rounded up, so that any figure above the limit of 5 % reads as more than 5; or,
// for a figure where lower is worse, rounded down.
int shown_percent(double percent, bool lower_is_worse = false);
// A share in percent with one decimal, rounded up, so that a figure above a limit never
// reads as the limit.
std::string percent_rounded_up(double p);
// Likewise rounded down, for a figure that must not read as a limit it fell below.
std::string percent_rounded_down(double p);
// Whether figure a of a reason tells of more trouble than figure b.
bool worse(const ReasonRow& row, double a, double b);
// A limit as the command line writes it: 5, 15, 2.5.
std::string limit_text(double limit);

}  // namespace bench
