/*
 * Turns a pace's running counts and end times into a rate for each slice, then compares the
 * slowest slice with the fastest.
 */
#include "bench/steadiness.h"

namespace bench {

double min_steady_percent(bool draws) {
  return draws ? kMinSteadyPercentDrawing : kMinSteadyPercentCpu;
}

std::vector<double> slice_rates(const Pace& pace) {
  std::vector<double> rates;
  uint32_t count = 0;
  int32_t ms = 0;
  for (int i = 0; i < pace.slices; ++i) {
    // The counts wrap as the tests' counters do; their difference is the slice's work.
    const uint32_t done = pace.counts[i] - count;
    const int32_t took = uplynulo_ms(ms, pace.ends_ms[i]);
    // A slice with no elapsed time gets rate 0 instead of a division by zero.
    rates.push_back(took > 0 ? 1000.0 * done / took : 0.0);
    count = pace.counts[i];
    ms = pace.ends_ms[i];
  }
  return rates;
}

std::optional<Steadiness> steadiness_of(const Pace& pace) {
  const std::vector<double> rates = slice_rates(pace);
  if (rates.size() < 2) return std::nullopt;
  Steadiness s;
  for (int i = 1; i < static_cast<int>(rates.size()); ++i) {
    // Strict comparisons keep the earliest of equal slices.
    if (rates[i] < rates[s.slowest]) s.slowest = i;
    if (rates[i] > rates[s.fastest]) s.fastest = i;
  }
  // Rates of 80 and 100 give 80; all zero gives 0.
  s.percent = rates[s.fastest] > 0 ? 100.0 * rates[s.slowest] / rates[s.fastest] : 0.0;
  return s;
}

}  // namespace bench
