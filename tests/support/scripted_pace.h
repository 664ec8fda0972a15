// Paces as a test would keep them, from the rate of each quarter second, so that what a run
// makes of a steady, a wandering or a stopped test is decided without running one.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/mereni.h"

// Rates in operations per second, one per slice of exactly kSliceMs; at most kSliceCount.
inline bench::Pace pace_of(const std::vector<double>& rates) {
  bench::Pace pace;
  double count = 0;
  for (size_t i = 0; i < rates.size() && i < bench::kSliceCount; ++i) {
    count += rates[i] * bench::kSliceMs / 1000.0;
    pace.counts[i] = static_cast<uint32_t>(std::llround(count));
    pace.ends_ms[i] = static_cast<int32_t>((i + 1) * bench::kSliceMs);
    pace.slices = static_cast<int>(i + 1);
  }
  return pace;
}

// `n` slices at `rate`, to put a pace together: slices(20, 1000) + slices(20, 700).
inline std::vector<double> slices(int n, double rate) { return std::vector<double>(n, rate); }
inline std::vector<double> operator+(std::vector<double> a, const std::vector<double>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Whole operations in every slice, so that even a rate of a few per second is steady.
inline bench::Pace steady_pace(double rate) {
  const double whole = std::max(1.0, std::round(rate * bench::kSliceMs / 1000.0));
  return pace_of(slices(bench::kSliceCount, whole * 1000.0 / bench::kSliceMs));
}
