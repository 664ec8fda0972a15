// The millisecond tick count that every test measures with. No toolkit header here.
#pragma once
#include <cstdint>
#include <ctime>

// The coarse clock is read at a check point of every counted step, so its cost matters more
// than its 4 ms granularity; a wrap of the 32-bit value is harmless because only differences count.
inline int32_t GetTickCount() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  const uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
  return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

struct TickClock {
  static int32_t now() { return GetTickCount(); }
};
