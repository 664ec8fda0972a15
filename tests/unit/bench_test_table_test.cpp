// Each row of the test table runs its own test: the drawing rows are told apart by the first
// primitive they draw, the processor rows by what their work leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "bench/bench_table.h"
#include "tests/support/fake_clock.h"
#include "tests/support/find_test.h"
#include "tests/support/recording_window.h"

namespace {

using Table = bench::TestRow<RecordingWindow>;
const Table* table() { return bench::test_table<FakeClock, RecordingWindow>(); }

// Kind and corners of the first thing drawn; a MoveTo/LineTo pair is one line.
std::string first_primitive(const RecordingWindow& w) {
  if (w.log.empty()) return "nothing";
  const Call& c = w.log[0];
  auto n = [](int v) { return std::to_string(v); };
  switch (c.kind) {
    case Call::Fill:
      return "rect " + n(c.a) + "," + n(c.b) + " " + n(c.c) + "," + n(c.d);
    case Call::Ellipse:
      return "ellipse " + n(c.a) + "," + n(c.b) + " " + n(c.c) + "," + n(c.d);
    case Call::Pixel:
      return "pixel " + n(c.a) + "," + n(c.b);
    case Call::MoveTo:
      return w.log.size() > 1 ? "line " + n(c.a) + "," + n(c.b) + " " + n(w.log[1].a) + "," + n(w.log[1].b) : "move";
    default:
      return "other";
  }
}

TEST(TestTable, EachDrawingRowDrawsItsOwnPrimitive) {
  constexpr int kW = 200, kH = 100;  // wide enough for one 55-pixel rectangle row
  const struct {
    const char* key;
    const char* first;
  } cases[] = {
      {"rectangles", "rect 1,0 56,35"}, {"ellipses", "ellipse 1,0 56,35"}, {"pixels", "pixel 1,1"},
      {"hlines", "line 1,1 200,1"},     {"vlines", "line 1,1 1,100"},      {"rotation", "line 0,0 200,100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const int row = bench::find_test(c.key);
    ASSERT_GE(row, bench::kCpuTestCount);
    EXPECT_TRUE(table()[row].draws());
    EXPECT_NE(nullptr, table()[row].status) << "its status shows before the test window covers the main one";
    RecordingWindow w(kW, kH);
    FakeClock::stop_after(0);
    bench::Pace pace;
    table()[row].run(&w, pace);
    EXPECT_EQ(c.first, first_primitive(w));
  }
}

TEST(TestTable, ProcessorRowsRunTheirOwnWorkWithoutAWindow) {
  // Sorting leaves the shared array in order; the other three never touch it. The arithmetic
  // tests check the clock only after 100000 steps, so one check gives them 9999 per second.
  const struct {
    const char* key;
    bool sorts;
    int32_t rate;
  } cases[] = {
      {"quicksort", true, 0},
      {"transposition", false, 0},
      {"addition", false, 9999},
      {"multiplication", false, 9999},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const int row = bench::find_test(c.key);
    ASSERT_GE(row, 0);
    ASSERT_LT(row, bench::kCpuTestCount);
    EXPECT_FALSE(table()[row].draws());
    EXPECT_NE(nullptr, table()[row].status);
    for (int k = 0; k < 1000; ++k) pole[k] = 1000 - k;
    FakeClock::stop_after(0);
    bench::Pace pace;
    EXPECT_EQ(c.rate, table()[row].run(nullptr, pace));
    EXPECT_EQ(c.sorts, std::is_sorted(pole, pole + 1000));
  }
}

TEST(TestTable, KeysAreUniqueAndUnknownKeysAreNotFound) {
  for (int i = 0; i < bench::kTestCount; ++i) EXPECT_EQ(i, bench::find_test(table()[i].key)) << table()[i].key;
  for (const char* key : {"", "cpu", "Quicksort", "hline"}) EXPECT_EQ(-1, bench::find_test(key)) << key;
}

}  // namespace
