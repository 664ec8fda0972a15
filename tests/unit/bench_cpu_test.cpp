#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

#include "bench/cpu_testy.h"
#include "tests/support/fake_clock.h"

namespace {

TEST(CpuTesty, GeneratorIsTheCStandardExample) {
  bench::NahodnaCisla g(1);
  const int32_t expected[] = {16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419, 16212, 4086};
  for (int32_t e : expected) EXPECT_EQ(g.dalsi(), e);
  bench::NahodnaCisla h(0xDEADBEEF);
  int32_t lo = 32767, hi = 0;
  for (int i = 0; i < 100000; ++i) {
    const int32_t v = h.dalsi();
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 32767);
}

// Sorts `input` placed at pole[lo..] with quicksort(lo, hi) and compares all of pole with the
// expected contents; elements outside lo..hi are guard values that must stay put.
void expect_sorts(const std::vector<int32_t>& input, int32_t lo, int32_t hi) {
  std::fill(std::begin(pole), std::end(pole), -7);
  std::copy(input.begin(), input.end(), pole + lo);
  std::vector<int32_t> expected(std::begin(pole), std::end(pole));
  if (lo < hi) std::sort(expected.begin() + lo, expected.begin() + hi + 1);
  quicksort(lo, hi);
  ASSERT_TRUE(std::equal(expected.begin(), expected.end(), std::begin(pole))) << "lo=" << lo << " hi=" << hi;
}

TEST(CpuTesty, QuicksortSmallRanges) {
  struct Case {
    std::vector<int32_t> input;
    int32_t lo, hi;
  };
  const Case cases[] = {
      {{9, 3}, 10, 10},         // lo == hi
      {{9, 3}, 11, 10},         // lo > hi
      {{9, 3}, 10, 11},         // descending pair is exchanged
      {{3, 9}, 10, 11},         // ascending pair stays
      {{5, 5, 5, 5, 5}, 0, 4},  // equal values end the recursion
      {{2, 1, 2, 1, 2, 1, 2}, 500, 506},
      {{32767, 0, 32767, 0}, 996, 999},
  };
  for (const Case& c : cases) expect_sorts(c.input, c.lo, c.hi);
}

TEST(CpuTesty, QuicksortWholeArray) {
  std::vector<std::vector<int32_t>> inputs;
  std::vector<int32_t> v(1000);
  std::iota(v.begin(), v.end(), 0);
  inputs.push_back(v);
  std::reverse(v.begin(), v.end());
  inputs.push_back(v);
  inputs.push_back(std::vector<int32_t>(1000, 32767));
  std::mt19937 rng(7);
  for (int32_t range : {2, 10, 32768}) {
    for (int rep = 0; rep < 20; ++rep) {
      std::uniform_int_distribution<int32_t> d(0, range - 1);
      for (auto& x : v) x = d(rng);
      v[rng() % 1000] = 0;
      v[rng() % 1000] = 32767;
      inputs.push_back(v);
    }
  }
  for (const auto& in : inputs) expect_sorts(in, 0, 999);
}

TEST(CpuTesty, TranspositionAlternatesAndKeepsTheDiagonal) {
  std::vector<int32_t> m(250 * 250);
  bench::napln_matici(m.data());
  for (int rep = 1; rep <= 3; ++rep) {
    bench::transponuj(m.data());
    for (int32_t r = 0; r < 250; ++r)
      for (int32_t c = 0; c < 250; ++c)
        ASSERT_EQ(m[r * 250 + c], rep % 2 ? c * 250 + r : r * 250 + c) << rep << ": " << r << "," << c;
  }
}

// Every check after the start reading follows one repetition, and each repetition refills
// pole from the generator seeded with the time at the call.
TEST(CpuTesty, QuicksortChecksAfterEveryRepetition) {
  const uint32_t seed = static_cast<uint32_t>(std::time(nullptr));
  bench::NahodnaCisla g0(seed), g1(seed + 1);
  int mismatches0 = 0, mismatches1 = 0;
  FakeClock::stop_after(49);
  FakeClock::on_read = [&] {
    const uint32_t r = FakeClock::reads;
    if (r == 1 || r > 51) return;  // start and end readings follow no repetition
    std::vector<int32_t> e0(1000), e1(1000);
    for (int k = 0; k < 1000; ++k) {
      e0[k] = g0.dalsi();
      e1[k] = g1.dalsi();
    }
    std::sort(e0.begin(), e0.end());
    std::sort(e1.begin(), e1.end());
    mismatches0 += !std::equal(e0.begin(), e0.end(), std::begin(pole));
    mismatches1 += !std::equal(e1.begin(), e1.end(), std::begin(pole));
  };
  bench::Pace pace;
  const int32_t rate = bench::test_quicksort<FakeClock>(pace);
  EXPECT_TRUE(mismatches0 == 0 || mismatches1 == 0) << mismatches0 << " " << mismatches1;
  EXPECT_EQ(FakeClock::reads, 52u);
  EXPECT_EQ(rate, rate_oracle(50, 10000));
  FakeClock::reset();
}

TEST(CpuTesty, RepetitionTestsCountEveryRepetition) {
  bench::Pace pace;
  for (uint32_t checks : {0u, 1u, 9u, 1999u}) {
    FakeClock::stop_after(checks);
    const int32_t rate = bench::test_transpozice<FakeClock>(pace);
    EXPECT_EQ(FakeClock::reads, checks + 3);
    EXPECT_EQ(rate, rate_oracle(checks + 1, 10000)) << checks;
  }
  // The readings wrap past INT32_MAX during the measurement.
  FakeClock::stop_after(1999, std::numeric_limits<int32_t>::max() - 5000);
  EXPECT_EQ(bench::test_transpozice<FakeClock>(pace), 199);
  EXPECT_EQ(FakeClock::reads, 2002u);
  FakeClock::stop_after(1999);
  EXPECT_EQ(bench::test_quicksort<FakeClock>(pace), 199);
}

// No reading before n reaches 100,000 however far the clock has run, then one per iteration.
TEST(CpuTesty, AdditionAndMultiplicationCheckFromTheHundredThousandth) {
  bench::Pace pace;
  struct Case {
    int32_t (*test)(bench::Pace&);
    uint32_t checks_that_go_on;
    int32_t step;     // used when checks_that_go_on is not given
    uint32_t n;       // counter at the end
    int32_t elapsed;  // end - start
  };
  const Case cases[] = {
      {bench::test_scitani<FakeClock>, 0, 0, 100000, 10000},
      {bench::test_scitani<FakeClock>, 4, 0, 100004, 10000},
      {bench::test_nasobeni<FakeClock>, 4, 0, 100004, 10000},
      {bench::test_nasobeni<FakeClock>, 70000, 0, 170000, 10000},
      {bench::test_scitani<FakeClock>, ~0u, 10000, 100000, 20000},
      {bench::test_nasobeni<FakeClock>, ~0u, 10000, 100000, 20000},
  };
  for (const Case& c : cases) {
    if (c.checks_that_go_on == ~0u)
      FakeClock::reset(0, c.step);
    else
      FakeClock::stop_after(c.checks_that_go_on);
    EXPECT_EQ(c.test(pace), rate_oracle(c.n, c.elapsed)) << c.n;
    EXPECT_EQ(FakeClock::reads, c.n - 100000 + 3);
    EXPECT_EQ(FakeClock::readings.back() - FakeClock::readings.front(), c.elapsed);
  }
  FakeClock::reset();
}

}  // namespace
