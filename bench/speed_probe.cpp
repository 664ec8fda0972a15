#include "bench/speed_probe.h"

#include <time.h>

#include <algorithm>
#include <limits>

namespace bench {
namespace {

// About 0.6 ms a run on a 2 GHz core (docs/performance.md).
constexpr int kSteps = 1 << 20;
constexpr int kRuns = 3;

uint64_t now_ns() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec);
}

[[gnu::noinline]] uint64_t busy_units(uint64_t x) {
  uint64_t a = x, b = x + 1, c = x + 2, d = x + 3, e = x + 4, f = x + 5, g = x + 6, h = x + 7;
  for (int i = 0; i < kSteps; ++i) {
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

}  // namespace

uint64_t probe_processor_ns() {
  uint64_t fastest = std::numeric_limits<uint64_t>::max();
  uint64_t x = 1;
  for (int i = 0; i < kRuns; ++i) {
    const uint64_t start = now_ns();
    x = busy_units(x);
    fastest = std::min(fastest, now_ns() - start);
  }
  __asm__ volatile("" : : "r"(x));
  return fastest;
}

}  // namespace bench
