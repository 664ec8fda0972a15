#include "bench/summary.h"

#include <algorithm>
#include <cmath>

#include "bench/outcome.h"
#include "bench/steadiness.h"

namespace bench {
namespace {

// The run that tells best why a test did not count: the highest rank (kReasons), and the
// largest figure among like runs.
const Outcome* most_telling(const std::vector<Outcome>& runs) {
  const Outcome* best = nullptr;
  int best_rank = 0;
  double best_figure = 0;
  for (const Outcome& o : runs) {
    const std::optional<Reason> reason = reason_of(o);
    if (!reason) continue;
    const ReasonRow& row = row_of(*reason);
    const double figure = row.figure(o).value_or(0);
    if (!best || row.rank > best_rank || (row.rank == best_rank && worse(row, figure, best_figure))) {
      best = &o;
      best_rank = row.rank;
      best_figure = figure;
    }
  }
  return best;
}

// A try that ran keeps a pace; one whose window was off screen before it began measured nothing.
bool measured_something(const Outcome& o) { return o.pace.slices > 0; }

TryFigures figures_of(const Outcome& o) {
  TryFigures f;
  f.repetition = o.repetition;
  f.number = o.tries;
  if (measured_something(o)) f.measured = o.measured;
  if (o.steadiness) f.steadiness = o.steadiness->percent;
  if (o.interference) f.interference = o.interference->percent;
  if (!o.counted()) f.reason = reason_sentence(o);
  return f;
}

// What the runs' tries show, counted or not: the evidence beside the result.
void add_evidence(const std::vector<Outcome>& runs, bool any_counted, TestSummary& t) {
  std::vector<int32_t> measured;
  const Outcome* last = nullptr;
  for (const Outcome& o : runs) {
    // A repetition whose last try could not start (no quiet came) shows what its last try that ran measured.
    const Outcome* last_of_repetition = nullptr;
    for (const Outcome& earlier : o.earlier_tries) {
      t.tries.push_back(figures_of(earlier));
      if (measured_something(earlier)) last_of_repetition = &earlier;
    }
    if (o.started()) t.tries.push_back(figures_of(o));
    if (measured_something(o)) last_of_repetition = &o;
    if (last_of_repetition) {
      measured.push_back(last_of_repetition->measured);
      last = last_of_repetition;
    }
    if (o.steadiness && (!any_counted || o.counted()))
      t.steadiness = std::min(t.steadiness.value_or(o.steadiness->percent), o.steadiness->percent);
  }
  for (const TryFigures& f : t.tries) t.tries_not_counted += !f.reason.empty();
  if (!measured.empty()) t.measured = spread_of(measured).median;
  if (last)
    for (double rate : slice_rates(last->pace)) t.pace.push_back(std::llround(rate));
}

}  // namespace

Spread spread_of(std::vector<int32_t> rates) {
  std::sort(rates.begin(), rates.end());
  return {rates.front(), rates[(rates.size() - 1) / 2], rates.back()};
}

TestSummary summarise(const Test& test, const std::vector<Outcome>& runs) {
  TestSummary t;
  t.test = &test;
  std::vector<int32_t> rates;
  for (const Outcome& o : runs) {
    if (o.verdict == Verdict::kSkipped) {
      t.status = TestStatus::kSkipped;
      t.reason = o.skipped;
      continue;
    }
    if (o.counted()) rates.push_back(o.rate);
  }
  if (t.status == TestStatus::kSkipped) return t;
  t.runs = static_cast<int>(rates.size());
  if (!rates.empty()) {
    const Spread s = spread_of(rates);
    t.result = t.median = s.median;
    t.min = s.min;
    t.max = s.max;
  } else {
    t.status = TestStatus::kNotCounted;
    if (const Outcome* o = most_telling(runs)) t.reason = reason_sentence(*o);
  }
  // The figure shown is that of the runs the result comes from, or of all runs when none counted.
  bool all_measured = true;
  for (const Outcome& o : runs) {
    if (!rates.empty() && !o.counted()) continue;
    if (!o.interference) {
      all_measured = false;
      continue;
    }
    t.interference = std::max(t.interference.value_or(0.0), o.interference->percent);
    t.x_server_measured = t.x_server_measured && o.interference->server_measured;
  }
  if (!all_measured && !rates.empty()) t.interference.reset();
  add_evidence(runs, !rates.empty(), t);
  return t;
}

}  // namespace bench
