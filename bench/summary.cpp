#include "bench/summary.h"

#include <algorithm>

#include "bench/outcome.h"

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
    if (o.counted())
      rates.push_back(o.rate);
    else
      ++t.not_counted;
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
  return t;
}

}  // namespace bench
