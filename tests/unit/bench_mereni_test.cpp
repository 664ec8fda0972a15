#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "bench/mereni.h"
#include "platform/tick_count.h"
#include "tests/support/fake_clock.h"

namespace {

bool check_in_extended(int32_t elapsed) {
  return static_cast<long double>(elapsed) * static_cast<long double>(0.001) > 10.0L;
}

TEST(Mereni, ConstantIsTheDoubleNearestToOneThousandth) {
  const double d = 0.001;
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  EXPECT_EQ(bits, 0x3F50624DD2F1A9FCu);
  // In double precision the product is exactly 10.0 and the check would first pass at 10001.
  EXPECT_FALSE(10000 * 0.001 > 10.0);
  EXPECT_TRUE(check_in_extended(10000));
}

// The extended product is monotone in elapsed, so agreement around the threshold and at the
// ends of the range covers every value.
TEST(Mereni, IntegerCheckMatchesExtendedPrecision) {
  for (int32_t e = -20000; e <= 200000; ++e) ASSERT_EQ(bench::cas_vyprsel(e), check_in_extended(e)) << e;
  for (int32_t e : {std::numeric_limits<int32_t>::min(), -1, 0, 9999, 10000, std::numeric_limits<int32_t>::max()})
    EXPECT_EQ(bench::cas_vyprsel(e), check_in_extended(e)) << e;
  EXPECT_FALSE(bench::cas_vyprsel(9999));
  EXPECT_TRUE(bench::cas_vyprsel(10000));
}

TEST(Mereni, RateTable) {
  struct Case {
    uint32_t count;
    int32_t ms;
    int32_t rate;
  };
  const Case cases[] = {
      {20000, 10000, 1999},
      {12345, 10000, 1234},
      {1000, 10000, 99},
      {25000, 10010, 2497},
      {1, 10000, 0},
      {0, 10000, 0},
      {4294967295u, 10000, 429496729},
  };
  for (const Case& c : cases) EXPECT_EQ(bench::rychlost(c.count, 0, c.ms), c.rate) << c.count << " / " << c.ms;
  // The transposition counter is signed; a wrapped one gives a negative rate.
  EXPECT_EQ(bench::rychlost(int32_t{20000}, 0, 10000), 1999);
  EXPECT_EQ(bench::rychlost(int32_t{-20000}, 0, 10000), -1999);
}

TEST(Mereni, RateEqualsExactIntegerFormBelowADay) {
  std::mt19937_64 rng(12345);
  std::uniform_int_distribution<uint32_t> count(1, std::numeric_limits<uint32_t>::max());
  std::uniform_int_distribution<int32_t> ms(10000, 86400000 - 1);
  for (int i = 0; i < 200000; ++i) {
    const uint32_t c = count(rng);
    const int32_t d = ms(rng);
    ASSERT_EQ(bench::rychlost(c, 0, d), static_cast<int32_t>(rate_oracle(c, d))) << c << " / " << d;
  }
  // Exact quotients are where the constant being above one thousandth shows.
  for (int32_t d = 10000; d <= 10100; ++d)
    for (uint32_t n = 1; n <= 50; ++n) {
      const uint32_t c = n * static_cast<uint32_t>(d);
      ASSERT_EQ(bench::rychlost(c, 0, d), static_cast<int32_t>(rate_oracle(c, d))) << c << " / " << d;
    }
}

TEST(Mereni, ReadingsAcrossAClockWrap) {
  const int32_t start = std::numeric_limits<int32_t>::max() - 4999;
  const int32_t end = static_cast<int32_t>(static_cast<uint32_t>(start) + 10000u);
  EXPECT_LT(end, 0);
  EXPECT_EQ(bench::uplynulo_ms(start, end), 10000);
  EXPECT_EQ(bench::rychlost(uint32_t{20000}, start, end), 1999);

  // 1 ms per reading from just below the wrap: the 10000th check after the start stops.
  FakeClock::reset(start, 1);
  bench::Pace pace;
  bench::Mereni<FakeClock> m(pace);
  uint32_t steps = 0;
  while (m.bezi()) {
    ++steps;
    m.kontrola_casu(steps);
  }
  EXPECT_EQ(steps, 10000u);
  EXPECT_EQ(bench::uplynulo_ms(m.start(), m.konec()), 10001);
}

TEST(Mereni, ChecksAtThresholdAndEndReading) {
  struct Case {
    std::vector<int32_t> times;  // readings from the start reading on; the clock then stands still
    uint32_t steps;              // steps run before the measurement ended
    int32_t end;
  };
  const Case cases[] = {
      {{0, 9999, 10000, 10003}, 2, 10003},
      {{0, 10000, 10004}, 1, 10004},
      {{500, 5000, 10499, 10500, 10500}, 3, 10500},
  };
  for (const Case& c : cases) {
    FakeClock::reset();
    FakeClock::script = c.times;
    bench::Pace pace;
  bench::Mereni<FakeClock> m(pace);
    uint32_t steps = 0;
    while (m.bezi()) {
      ++steps;
      m.kontrola_casu(steps);
    }
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(m.start(), c.times.front());
    EXPECT_EQ(m.konec(), c.end);
    EXPECT_EQ(FakeClock::reads, c.steps + 2);
  }
}

// The pace is taken at the checks the test makes anyway: each slice ends at the first check a
// quarter second or more after the previous end, and the last at the check that ends the test.
TEST(Mereni, PaceKeepsTheCountWhereEachQuarterSecondEnds) {
  struct Case {
    const char* what;
    std::vector<int32_t> times;  // readings from the start reading on; then 10 ms per reading
    std::vector<std::pair<uint32_t, int32_t>> first_slices;  // (count, end) of the first slices
    int slices;
  };
  const Case cases[] = {
      {"a check every 10 ms", {0}, {{25, 250}, {50, 500}, {75, 750}}, 40},
      {"checks that miss the boundaries", {0, 240, 260, 499, 505}, {{2, 260}, {4, 505}, {29, 755}}, 40},
      // A stopped second is one long slice, after which the boundaries go on from where it ended.
      {"a stop of a second", {0, 100, 1300}, {{2, 1300}, {22, 1500}, {47, 1750}}, 36},
      {"the end passed at once", {0, 10003}, {{1, 10003}}, 1},
  };
  for (const Case& c : cases) {
    FakeClock::reset(0, 10);
    FakeClock::script = c.times;
    bench::Pace pace;
    bench::Mereni<FakeClock> m(pace);
    uint32_t steps = 0;
    while (m.bezi()) m.kontrola_casu(++steps);
    ASSERT_EQ(pace.slices, c.slices) << c.what;
    for (size_t i = 0; i < c.first_slices.size(); ++i) {
      EXPECT_EQ(pace.counts[i], c.first_slices[i].first) << c.what << " slice " << i;
      EXPECT_EQ(pace.ends_ms[i], c.first_slices[i].second) << c.what << " slice " << i;
    }
    // The last slice ends where the test does, with its whole count; no reading was added.
    EXPECT_EQ(pace.counts[pace.slices - 1], steps) << c.what;
    EXPECT_GE(pace.ends_ms[pace.slices - 1], bench::kDelkaMereniMs) << c.what;
    EXPECT_EQ(FakeClock::reads, steps + 2) << c.what;
  }
  FakeClock::reset();
}

// The tick count is the coarse monotonic clock in milliseconds, cut to 32 bits.
TEST(Mereni, TickCountIsCoarseMillisecondsIn32Bits) {
  auto coarse_ms = [] {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u +
                                 static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
  };
  const uint32_t before = coarse_ms();
  const int32_t tick = TickClock::now();
  const uint32_t after = coarse_ms();
  EXPECT_GE(bench::uplynulo_ms(static_cast<int32_t>(before), tick), 0);
  EXPECT_GE(bench::uplynulo_ms(tick, static_cast<int32_t>(after)), 0);
  EXPECT_LE(bench::uplynulo_ms(static_cast<int32_t>(before), static_cast<int32_t>(after)), 1000);
}

}  // namespace
