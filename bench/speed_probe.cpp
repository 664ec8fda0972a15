#include "bench/speed_probe.h"

#include <time.h>

#include <algorithm>
#include <limits>

namespace bench {
namespace {

// About 4 cycles a step (multiply and add, each waiting for the last): a few milliseconds on
// any desktop processor (docs/performance.md).
constexpr int kSteps = 1 << 20;
constexpr int kRuns = 3;

uint64_t now_ns() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec);
}

[[gnu::noinline]] uint64_t chain(uint64_t x) {
  for (int i = 0; i < kSteps; ++i) {
    x = x * 0x9E3779B97F4A7C15ull + 1;
    // Each step stays a step: no closed form, no unrolled shortcut.
    __asm__ volatile("" : "+r"(x));
  }
  return x;
}

}  // namespace

uint64_t probe_processor_ns() {
  uint64_t fastest = std::numeric_limits<uint64_t>::max();
  uint64_t x = 1;
  for (int i = 0; i < kRuns; ++i) {
    const uint64_t start = now_ns();
    x = chain(x);
    fastest = std::min(fastest, now_ns() - start);
  }
  __asm__ volatile("" : : "r"(x));
  return fastest;
}

}  // namespace bench
