// The scripted millisecond clock of the unit tests, the window tests and the perf programs:
// all state is static because the measurement templates call Clock::now() without an object.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

struct FakeClock {
  static constexpr uint32_t kMaxReads = 5000000;
  static inline int32_t time = 0;        // value of the next reading
  static inline int32_t step = 0;        // added after every reading (wrapping)
  static inline uint32_t reads = 0;      // readings so far
  static inline uint32_t jump_read = 0;  // the reading (1-based) at which time jumps; 0 = never
  static inline int32_t jump_to = 0;
  static inline std::vector<int32_t> script;    // values of the first readings, then time/step go on
  static inline std::vector<int32_t> readings;  // every value returned, in order, while keep_readings
  static inline bool keep_readings = true;      // perf turns it off: no allocation inside its loops
  static inline std::function<void()> on_read;  // runs at each reading, after it is recorded

  static void reset(int32_t start = 0, int32_t step_ms = 0) {
    time = start;
    step = step_ms;
    reads = 0;
    jump_read = 0;
    jump_to = 0;
    script.clear();
    readings.clear();
    keep_readings = true;
    on_read = nullptr;
  }

  // Readings stay at `start` up to the start reading and `checks` time checks that go on;
  // the next check sees 10000 ms and ends the measurement, and so does every later reading.
  static void stop_after(uint32_t checks, int32_t start = 0) {
    reset(start, 0);
    jump_read = checks + 2;
    jump_to = static_cast<int32_t>(static_cast<uint32_t>(start) + 10000u);
  }

  static int32_t now() {
    ++reads;
    if (reads <= script.size()) time = script[reads - 1];
    if (reads == jump_read) time = jump_to;
    // A measurement that never ends is a failure; let it fail instead of hanging. A scripted
    // end bounds the readings by itself, so perf may script millions of them.
    if ((jump_read == 0 && reads > kMaxReads) || (jump_read != 0 && reads > jump_read + 1000))
      time = static_cast<int32_t>(static_cast<uint32_t>(time) + 1000000u);
    const int32_t t = time;
    time = static_cast<int32_t>(static_cast<uint32_t>(time) + static_cast<uint32_t>(step));
    if (keep_readings) readings.push_back(t);
    if (on_read) on_read();
    return t;
  }
};

// The exact integer form of the rate: ceil(count * 1000 / ms) - 1.
inline int64_t rate_oracle(uint64_t count, int64_t ms) {
  return static_cast<int64_t>((count * 1000u + static_cast<uint64_t>(ms) - 1u) / static_cast<uint64_t>(ms)) - 1;
}
