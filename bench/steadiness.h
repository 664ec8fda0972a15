// What a test's pace says: whether it ran at one speed through its ten seconds. A host that
// changes speed every second or two, a program or X server stopped for a moment, or a load
// that came halfway shows as quarter seconds slower than the rest, however its two ends look.
#pragma once
#include <optional>
#include <vector>

#include "bench/mereni.h"

namespace bench {

// The slowest quarter second may fall this far below the fastest, in percent of the fastest,
// and the test still count: a little below what the slices of a test on a steady machine show
// (docs/performance.md, "Steadiness").
constexpr double kMinSteadyPercentCpu = 85.0;
constexpr double kMinSteadyPercentDrawing = 80.0;

// For a test that draws, or for a processor test.
double min_steady_percent(bool draws);

// Operations per second of each slice of the pace.
std::vector<double> slice_rates(const Pace& pace);

struct Steadiness {
  double percent = 100;  // the slowest slice's rate as a percent of the fastest's
  int slowest = 0, fastest = 0;  // which slices, from 0
};

// Nothing for a pace of fewer than two slices, which only a misused clock gives.
std::optional<Steadiness> steadiness_of(const Pace& pace);

}  // namespace bench
