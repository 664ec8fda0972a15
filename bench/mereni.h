// Every test runs its step until 10000 ms have passed on a millisecond clock and returns the
// count of its operations per second. Clock is any type with `static int32_t now()`.
#pragma once
#include <array>
#include <cstdint>
#include <limits>

namespace bench {

static_assert(std::numeric_limits<long double>::digits == 64,
              "rates are defined in x87 extended precision (64-bit significand)");

constexpr int32_t kDelkaMereniMs = 10000;

// A test's pace is its count each time another quarter second of its measurement has passed:
// short enough to show a host that changes speed every second or two, long beside the clock's
// 4 ms step (1.6 % of a slice).
constexpr int32_t kSliceMs = 250;
constexpr int kSliceCount = kDelkaMereniMs / kSliceMs;

// Kept at the time checks a test makes anyway, so it costs no clock reading; a fixed array, so
// it costs no allocation. Slice k ends at the first check at least kSliceMs after slice k-1
// ended (the start reading for the first), and the last one at the check that ends the test.
struct Pace {
  int slices = 0;
  std::array<uint32_t, kSliceCount> counts{};  // the test's count at the end of each slice
  std::array<int32_t, kSliceCount> ends_ms{};  // milliseconds from the start reading to that check
};

// For the conditions that end a row, a sweep or a measurement: they hold once in hundreds of
// steps or less, and saying so lets the compiler lay each loop out around the way that goes on
// (and align it, bench/sources.cmake).
inline bool rarely(bool condition) { return __builtin_expect(condition, 0); }

// Two's-complement difference, so a wrap of the tick count between the readings does no harm.
inline int32_t uplynulo_ms(int32_t start, int32_t ted) {
  return static_cast<int32_t>(static_cast<uint32_t>(ted) - static_cast<uint32_t>(start));
}

// elapsed * 0.001 > 10.0 in extended precision first holds at 10000 ms, because the double
// nearest to 0.001 is a little above it; the integer form gives the same answer more cheaply.
inline bool cas_vyprsel(int32_t uplynulo) { return uplynulo >= kDelkaMereniMs; }

// counter / (ms * 0.001) in extended precision, truncated to 64 bits, low 32 bits kept.
// An exact quotient N therefore comes out as N - 1, which other machines' results share.
inline int32_t rychlost_z(long double pocet, int32_t start, int32_t konec) {
  const int32_t ms = uplynulo_ms(start, konec);
  // The end reading comes at least 10000 ms after the start; only a misused clock gets here.
  if (ms <= 0) return 0;
  const long double sekundy = static_cast<long double>(ms) * static_cast<long double>(0.001);
  const long double podil = pocet / sekundy;
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(podil))));
}

inline int32_t rychlost(uint32_t pocet, int32_t start, int32_t konec) {
  return rychlost_z(static_cast<long double>(pocet), start, konec);
}

// The transposition test counts in a signed integer.
inline int32_t rychlost(int32_t pocet, int32_t start, int32_t konec) {
  return rychlost_z(static_cast<long double>(pocet), start, konec);
}

// Keeps the count where a slice ends and returns where the next one ends. Out of line, and
// given the pace alone, so the measurement's own state stays in registers in the test's loop.
[[gnu::noinline]] inline int32_t keep_slice(Pace& pace, uint32_t pocet, int32_t uplynulo) {
  // Slice ends are never less than a slice apart and the last one is the end of the test, so
  // there are at most kSliceCount of them; only a check after the end could find no room.
  if (pace.slices < kSliceCount) {
    pace.counts[pace.slices] = pocet;
    pace.ends_ms[pace.slices] = uplynulo;
    ++pace.slices;
  }
  const int32_t next = (uplynulo / kSliceMs + 1) * kSliceMs;
  return next < kDelkaMereniMs ? next : kDelkaMereniMs;
}

// One measurement: the start reading is taken on construction, so set-up goes before it.
template <class Clock>
class Mereni {
 public:
  explicit Mereni(Pace& pace) : pace_(pace), start_(Clock::now()), konec_(start_) { pace_.slices = 0; }

  bool bezi() const { return bezi_; }

  // The second reading is taken only when the first one has ended the measurement. `pocet` is
  // the test's count so far, kept when a slice of its pace ends.
  void kontrola_casu(uint32_t pocet) {
    const int32_t uplynulo = uplynulo_ms(start_, Clock::now());
    if (rarely(uplynulo >= next_slice_ms_)) {
      next_slice_ms_ = keep_slice(pace_, pocet, uplynulo);
      if (cas_vyprsel(uplynulo)) {
        bezi_ = false;
        konec_ = Clock::now();
      }
    }
  }

  int32_t rychlost(uint32_t pocet) const { return bench::rychlost(pocet, start_, konec_); }
  int32_t rychlost(int32_t pocet) const { return bench::rychlost(pocet, start_, konec_); }

  int32_t start() const { return start_; }
  int32_t konec() const { return konec_; }

 private:
  Pace& pace_;
  int32_t start_;
  int32_t konec_;
  int32_t next_slice_ms_ = kSliceMs;
  bool bezi_ = true;
};

}  // namespace bench
