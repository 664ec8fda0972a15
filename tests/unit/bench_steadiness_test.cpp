// What a test's pace says of its steadiness, from paces scripted slice by slice.
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "bench/cpu_testy.h"
#include "bench/steadiness.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_pace.h"

namespace {

TEST(Steadiness, SlowestQuarterSecondAgainstTheFastest) {
  struct Case {
    const char* what;
    std::vector<double> rates;
    double percent;
    int slowest, fastest;
  };
  const Case cases[] = {
      {"steady", slices(40, 1000), 100, 0, 0},
      {"a step down at 5 s", slices(20, 1000) + slices(20, 700), 70, 20, 0},
      {"one slow slice", slices(13, 1000) + slices(1, 400) + slices(26, 1000), 40, 13, 0},
      {"a slow start", slices(1, 800) + slices(39, 1000), 80, 0, 1},
      {"wandering", slices(4, 480) + slices(6, 1000) + slices(3, 700) + slices(8, 960) + slices(19, 500), 48, 0, 4},
      {"noise of a steady machine", slices(10, 1000) + slices(10, 960) + slices(10, 1040) + slices(10, 990),
       100.0 * 960 / 1040, 10, 20},
  };
  for (const Case& c : cases) {
    const std::optional<bench::Steadiness> s = bench::steadiness_of(pace_of(c.rates));
    ASSERT_TRUE(s) << c.what;
    EXPECT_NEAR(s->percent, c.percent, 0.01) << c.what;
    EXPECT_EQ(s->slowest, c.slowest) << c.what;
    EXPECT_EQ(s->fastest, c.fastest) << c.what;
  }
}

// Slices as the clock ends them: one stretched by a stop, and counts that wrap as the tests'
// 32-bit counters do.
TEST(Steadiness, SliceRatesFromTheCountsAndTheirEnds) {
  bench::Pace pace;
  pace.slices = 3;
  pace.counts = {{500, 1000, 1100}};
  pace.ends_ms = {{250, 500, 1500}};
  EXPECT_EQ(bench::slice_rates(pace), (std::vector<double>{2000, 2000, 100}));
  EXPECT_NEAR(bench::steadiness_of(pace)->percent, 5.0, 1e-9);

  const uint32_t near_wrap = std::numeric_limits<uint32_t>::max() - 99;
  pace.counts = {{near_wrap, near_wrap + 500u, near_wrap + 1000u}};
  pace.ends_ms = {{250, 500, 750}};
  const std::vector<double> rates = bench::slice_rates(pace);
  EXPECT_EQ(rates[1], 2000);
  EXPECT_EQ(rates[2], 2000);
}

// The pace of a real test function on a clock of 4 ms steps, as the tick count moves: its mean is
// the measured rate within the clock's step, and its slices are as steady as the work was.
TEST(Steadiness, ThePaceOfATestAgreesWithItsRate) {
  for (int32_t (*test)(bench::Pace&) : {bench::test_quicksort<FakeClock>, bench::test_transpozice<FakeClock>}) {
    FakeClock::reset(1000, 4);
    FakeClock::keep_readings = false;
    bench::Pace pace;
    const int32_t measured = test(pace);
    ASSERT_EQ(pace.slices, bench::kSliceCount);
    const double mean = 1000.0 * pace.counts[pace.slices - 1] / pace.ends_ms[pace.slices - 1];
    EXPECT_NEAR(mean, measured, measured * 4.0 / bench::kDelkaMereniMs + 1);
    EXPECT_NEAR(bench::steadiness_of(pace)->percent, 100, 100.0 * 4 / bench::kSliceMs);
  }
  FakeClock::reset();
}

TEST(Steadiness, NothingToSayOfFewerThanTwoSlices) {
  EXPECT_FALSE(bench::steadiness_of(bench::Pace{}));
  EXPECT_FALSE(bench::steadiness_of(pace_of(slices(1, 1000))));
  EXPECT_TRUE(bench::steadiness_of(pace_of(slices(2, 1000))));
}

}  // namespace
