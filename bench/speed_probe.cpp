/*
 * Times three fixed pieces of work on the monotonic clock and turns the times into a slowdown in
 * percent. probe_processor gives one set of times, keep_fastest merges such sets into a reference,
 * and the two percent functions compare other sets with that reference. A zero time means a part
 * not timed, and both merging and comparing pass over it.
 */
#include "bench/speed_probe.h"

#include <time.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace bench {
namespace {

// About 0.7, 0.15 and 0.06 ms a run on this development machine (docs/performance.md).
constexpr int kUnitSteps = 1 << 20;
constexpr int kForwardingSteps = 1 << 18;
constexpr int kMatrixSide = 250;  // as the transposition test's matrix
constexpr int kTranspositions = 4;
constexpr int kRuns = 3;

uint64_t now_ns() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec);
}

[[gnu::noinline]] uint64_t busy_units(uint64_t x) {
  uint64_t a = x, b = x + 1, c = x + 2, d = x + 3, e = x + 4, f = x + 5, g = x + 6, h = x + 7;
  for (int i = 0; i < kUnitSteps; ++i) {
    const uint64_t step = static_cast<uint64_t>(i);
    a += step;
    b ^= step;
    c += a;
    d ^= b;
    e += c;
    f ^= d;
    g += e;
    h ^= f;
    // Every operation stays an operation: no vectors, no closed forms.
    __asm__ volatile("" : "+r"(a), "+r"(b), "+r"(c), "+r"(d), "+r"(e), "+r"(f), "+r"(g), "+r"(h));
  }
  return a ^ b ^ c ^ d ^ e ^ f ^ g ^ h;
}

// volatile makes every increment a real load and store, so each round has to read back what the
// round before just wrote.
[[gnu::noinline]] uint64_t forwarded_increments(uint64_t x) {
  volatile uint32_t n = static_cast<uint32_t>(x), m = 0, sum = 0;
  for (int i = 0; i < kForwardingSteps; ++i) {
    n = n + 1;
    m = m + 1;
    sum = n + m;
  }
  return sum;
}

[[gnu::noinline]] uint64_t transposed_matrix(std::vector<int32_t>& m) {
  for (int k = 0; k < kTranspositions; ++k)
    for (int r = 0; r < kMatrixSide; ++r)
      for (int s = r + 1; s < kMatrixSide; ++s) std::swap(m[r * kMatrixSide + s], m[s * kMatrixSide + r]);
  return static_cast<uint64_t>(m[1]);
}

}  // namespace

ProbeTimes probe_processor() {
  ProbeTimes fastest;
  // Starting from the largest value lets the first run of each part replace it; a zero here would
  // win every std::min.
  fastest.fill(std::numeric_limits<uint64_t>::max());
  std::vector<int32_t> matrix(kMatrixSide * kMatrixSide, 1);
  uint64_t x = 1;
  auto time = [&fastest](int part, auto&& run) {
    const uint64_t start = now_ns();
    run();
    fastest[part] = std::min(fastest[part], now_ns() - start);
  };
  for (int i = 0; i < kRuns; ++i) {
    // x passes from part to part and ends in the empty asm below, so the compiler cannot drop the
    // work as unused.
    time(0, [&] { x = busy_units(x); });
    time(1, [&] { x += forwarded_increments(x); });
    time(2, [&] { x += transposed_matrix(matrix); });
  }
  __asm__ volatile("" : : "r"(x));
  return fastest;
}

void keep_fastest(ProbeTimes& fastest, const ProbeTimes& t) {
  for (int i = 0; i < kProbeParts; ++i)
    if (t[i] && (!fastest[i] || t[i] < fastest[i])) fastest[i] = t[i];
}

std::optional<double> slowdown_percent(const ProbeTimes& t, const ProbeTimes& fastest) {
  std::optional<double> most;
  for (int i = 0; i < kProbeParts; ++i)
    if (t[i] && fastest[i]) {
      // Converted to double before subtracting, since a time below the reference would wrap as
      // unsigned: 770 against 700 gives 10, 630 gives -10.
      const double p = 100.0 * (static_cast<double>(t[i]) - static_cast<double>(fastest[i])) / fastest[i];
      // Starting from p, not 0, keeps the result negative when every part beat the reference.
      most = std::max(most.value_or(p), p);
    }
  return most;
}

std::optional<double> test_slowdown_percent(const ProbeTimes& before, const ProbeTimes& after,
                                            const ProbeTimes& fastest, bool draws) {
  // With 2 at one end and 12 at the other, a processor test gets 12 and a drawing test 2.
  const std::optional<double> at_start = slowdown_percent(before, fastest), at_end = slowdown_percent(after, fastest);
  if (at_start && at_end) return draws ? std::min(*at_start, *at_end) : std::max(*at_start, *at_end);
  return at_start ? at_start : at_end;
}

}  // namespace bench
