#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/graficke_testy.h"
#include "tests/support/fake_clock.h"
#include "tests/support/recording_window.h"

namespace {

using Test = int32_t (*)(RecordingWindow&, bench::Pace&);

struct Named {
  const char* name;
  Test run;
};
const Named kObdelniky{"obdelniky", bench::test_obdelniky<FakeClock, RecordingWindow>};
const Named kElipsy{"elipsy", bench::test_elipsy<FakeClock, RecordingWindow>};
const Named kPixely{"pixely", bench::test_pixely<FakeClock, RecordingWindow>};
const Named kHorizontaly{"horizontaly", bench::test_horizontaly<FakeClock, RecordingWindow>};
const Named kVertikaly{"vertikaly", bench::test_vertikaly<FakeClock, RecordingWindow>};
const Named kRotace{"rotace", bench::test_rotace<FakeClock, RecordingWindow>};

bool is_clear(const Call& c, const RecordingWindow& w) {
  return c.kind == Call::Fill && c.color == clBlack && c.a == 0 && c.b == 0 && c.c == w.w && c.d == w.h;
}

// The drawn primitives, a MoveTo/LineTo pair counting as one line (from MoveTo to LineTo).
std::vector<Call> primitives(const RecordingWindow& w) {
  std::vector<Call> out;
  for (std::size_t i = 0; i < w.log.size(); ++i) {
    const Call& c = w.log[i];
    if (c.kind == Call::MoveTo && i + 1 < w.log.size() && w.log[i + 1].kind == Call::LineTo) {
      out.push_back({Call::LineTo, c.a, c.b, w.log[i + 1].a, w.log[i + 1].b, c.color, c.style});
      ++i;
    } else if (c.kind != Call::Clock && !is_clear(c, w)) {
      out.push_back(c);
    }
  }
  return out;
}

// T clock reading, X clearing of the whole window, F/E/P/L a primitive; with `detail` the
// primitive's coordinates and colour follow.
std::string render(const RecordingWindow& w, bool detail) {
  std::string s;
  auto add = [&s](const std::string& t) { s += (s.empty() ? "" : " ") + t; };
  for (std::size_t i = 0; i < w.log.size(); ++i) {
    const Call& c = w.log[i];
    const std::string col = ")" + std::to_string(c.color);
    auto n = [](int v) { return std::to_string(v); };
    if (c.kind == Call::Clock) {
      add("T");
    } else if (is_clear(c, w)) {
      add("X");
    } else if (c.kind == Call::MoveTo && i + 1 < w.log.size() && w.log[i + 1].kind == Call::LineTo) {
      const Call& e = w.log[++i];
      add(detail ? "L(" + n(c.a) + "," + n(c.b) + "-" + n(e.a) + "," + n(e.b) + col : "L");
    } else {
      const char* k = c.kind == Call::Fill ? "F" : c.kind == Call::Ellipse ? "E" : c.kind == Call::Pixel ? "P" : "?";
      std::string t = k;
      if (detail) t += "(" + n(c.a) + "," + n(c.b) + (c.kind == Call::Pixel ? "" : "," + n(c.c) + "," + n(c.d)) + col;
      add(t);
    }
  }
  return s;
}

int32_t run(const Named& t, RecordingWindow& w, uint32_t checks_that_go_on) {
  FakeClock::stop_after(checks_that_go_on);
  FakeClock::on_read = [&w] { w.log.push_back({Call::Clock}); };
  bench::Pace pace;
  const int32_t rate = t.run(w, pace);
  FakeClock::reset();
  return rate;
}

TEST(GrafickeTesty, ClearingPaintsTheWholeWindowBlackAndRestoresTheBrush) {
  RecordingWindow w(640, 480);
  w.canvas.brush.Color = clRed;
  bench::smaz_testovaci_okno(w);
  EXPECT_EQ(render(w, false), "X");
  EXPECT_EQ(w.canvas.brush.Color, clRed);
  EXPECT_EQ(w.canvas.pen.Style, psClear);
}

// Whole runs on tiny windows: where the clock is read, where the window is cleared, and
// that the step which ended the measurement is finished before the final clearing.
TEST(GrafickeTesty, GoldenRunsOnTinyWindows) {
  struct Case {
    Named test;
    int w, h;
    uint32_t checks;
    const char* log;
  };
  const Case cases[] = {
      {kObdelniky, 48, 50, 2,
       "T F(1,0,56,35)2 F(2,0,57,35)3 T F(1,25,56,60)4 F(2,25,57,60)5 T X F(1,0,56,35)6 F(2,0,57,35)7 T T X"},
      {kElipsy, 58, 50, 2,
       "T E(1,0,56,35)2 E(2,0,57,35)3 T E(1,25,56,60)4 E(2,25,57,60)5 T X E(1,0,56,35)6 E(2,0,57,35)7 T T X"},
      {kPixely, 4, 3, 3,
       "T P(1,1)2 P(2,1)3 P(3,1)4 T P(1,2)5 P(2,2)6 P(3,2)7 T X "
       "P(1,1)8 P(2,1)9 P(3,1)10 T P(1,2)11 P(2,2)12 P(3,2)13 T T X X"},
      {kHorizontaly, 5, 4, 1, "T L(1,1-5,1)2 L(1,2-5,2)3 L(1,3-5,3)4 T L(1,1-5,1)5 L(1,2-5,2)6 L(1,3-5,3)7 T T X"},
      {kVertikaly, 4, 5, 1, "T L(1,1-1,5)2 L(2,1-2,5)3 L(3,1-3,5)4 T L(1,1-1,5)5 L(2,1-2,5)6 L(3,1-3,5)7 T T X"},
      {kRotace, 3, 2, 4,
       "T L(0,0-3,2)0 L(1,0-2,2)0 L(2,0-1,2)0 T L(3,1-0,2)0 T L(3,2-0,1)0 T "
       "L(0,0-3,2)0 L(1,0-2,2)0 L(2,0-1,2)0 T L(3,1-0,2)0 T T X"},
  };
  for (const Case& c : cases) {
    RecordingWindow w(c.w, c.h);
    run(c.test, w, c.checks);
    EXPECT_EQ(render(w, true), c.log) << c.test.name;
  }
}

// However small the window, every step ends a row or sweep and so reads the clock.
TEST(GrafickeTesty, NarrowWindowsStillAdvanceAndReadTheClock) {
  struct Case {
    Named test;
    int w, h;
    const char* step;  // what every step draws, reads and clears
  };
  const Case cases[] = {
      {kObdelniky, 47, 768, "FT"}, {kObdelniky, 47, 24, "FTX"}, {kObdelniky, 0, 0, "FTX"},  {kElipsy, 57, 768, "ET"},
      {kElipsy, 57, 24, "ETX"},    {kPixely, 1, 1, "PTX"},      {kHorizontaly, 5, 1, "LT"}, {kVertikaly, 1, 5, "LT"},
      {kRotace, 0, 0, "LT"},       {kRotace, 1, 1, "LT"},
  };
  for (const Case& c : cases) {
    RecordingWindow w(c.w, c.h);
    run(c.test, w, 5);
    std::string s = render(w, false), expected = "T";
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    // The last step's reading ends the measurement and the end reading follows it.
    std::string last = c.step;
    last.insert(2, "T");
    for (int i = 0; i < 5; ++i) expected += c.step;
    expected += last + "X";
    EXPECT_EQ(s, expected) << c.test.name << " " << c.w << "x" << c.h;
  }
}

// At Height 768 rows start at tops 0, 25, ..., 725 and the window is cleared when the 30th
// row is full, right after its clock reading.
TEST(GrafickeTesty, ThirtyRowsAtHeight768) {
  for (const auto& [test, width] : {std::pair{kObdelniky, 56}, std::pair{kElipsy, 66}}) {
    RecordingWindow w(width, 768);
    run(test, w, 33);
    std::vector<std::vector<Call>> rows(1);
    std::vector<std::size_t> clears_after_row;
    for (const Call& c : w.log) {
      if (c.kind == Call::Clock) {
        if (!rows.back().empty()) rows.emplace_back();
      } else if (is_clear(c, w)) {
        clears_after_row.push_back(rows.size() - 1);
      } else {
        rows.back().push_back(c);
      }
    }
    rows.pop_back();
    ASSERT_EQ(rows.size(), 34u) << test.name;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      ASSERT_EQ(rows[r].size(), 10u);
      for (std::size_t k = 0; k < 10; ++k) {
        EXPECT_EQ(rows[r][k].a, static_cast<int>(k) + 1);
        EXPECT_EQ(rows[r][k].b, 25 * static_cast<int>(r % 30));
        EXPECT_EQ(rows[r][k].d - rows[r][k].b, 35);
      }
    }
    EXPECT_EQ(clears_after_row, (std::vector<std::size_t>{30, 34})) << test.name;
  }
}

TEST(GrafickeTesty, PixelsSkipColumnAndRowZeroAndReadTheClockOncePerRow) {
  RecordingWindow w(1024, 768);
  run(kPixely, w, 2);
  std::size_t pixels = 0, since_clock = 0;
  for (const Call& c : w.log) {
    if (c.kind == Call::Clock) {
      EXPECT_TRUE(since_clock == 0 || since_clock == 1023) << since_clock;
      since_clock = 0;
    } else if (c.kind == Call::Pixel) {
      EXPECT_GE(c.a, 1);
      EXPECT_GE(c.b, 1);
      ++pixels;
      ++since_clock;
    }
  }
  EXPECT_EQ(pixels, 3u * 1023);
}

// One cycle is W + H lines with H + 1 clock readings; every colour lasts 20 lines.
TEST(GrafickeTesty, RotationCycles) {
  const int W = 30, H = 20;
  RecordingWindow w(W, H);
  run(kRotace, w, 3 * (H + 1) - 1);
  const std::vector<Call> lines = primitives(w);
  ASSERT_EQ(lines.size(), 3u * (W + H));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Call& l = lines[i];
    const int k = static_cast<int>(i % (W + H));
    const int counter = static_cast<int>(i) + 2;
    EXPECT_EQ(l.color, (counter - 1) / 20) << i;
    if (k < W) {
      EXPECT_TRUE(l.a == k && l.b == 0 && l.c == W - k && l.d == H) << i;
    } else {
      EXPECT_TRUE(l.a == W && l.b == k - W + 1 && l.c == 0 && l.d == H - (k - W)) << i;
    }
  }
  EXPECT_EQ(lines[18].color, 0);  // counter 20
  EXPECT_EQ(lines[19].color, 1);  // counter 21
  std::size_t line = 0;
  std::vector<std::size_t> clock_after;  // lines drawn before each reading but the first
  for (const Call& c : w.log) {
    if (c.kind == Call::LineTo) ++line;
    if (c.kind == Call::Clock) clock_after.push_back(line);
  }
  ASSERT_EQ(clock_after.size(), 3u * (H + 1) + 2);
  for (std::size_t r = 1; r + 1 < clock_after.size(); ++r) {
    const std::size_t cycle = (r - 1) / (H + 1), in_cycle = (r - 1) % (H + 1);
    EXPECT_EQ(clock_after[r], cycle * (W + H) + W + in_cycle) << r;
  }
}

const Named kAll[] = {kObdelniky, kElipsy, kPixely, kHorizontaly, kVertikaly, kRotace};

// Every primitive gets its colour in its own step: the canvas scribbles over the brush and
// pen after each primitive.
TEST(GrafickeTesty, ColourIsSetOnEveryStep) {
  for (const Named& t : kAll) {
    RecordingWindow w(60, 80);
    w.canvas.scribble = true;
    run(t, w, 30);
    const std::vector<Call> p = primitives(w);
    ASSERT_GT(p.size(), 40u) << t.name;
    for (std::size_t i = 0; i < p.size(); ++i) {
      const TColor expected = t.run == kRotace.run ? static_cast<TColor>((i + 1) / 20) : static_cast<TColor>(i + 2);
      ASSERT_EQ(p[i].color, expected) << t.name << " " << i;
      const bool pen_drawn = p[i].kind != Call::Fill && p[i].kind != Call::Ellipse;
      EXPECT_EQ(p[i].style, pen_drawn ? psSolid : psClear) << t.name << " " << i;
    }
  }
}

// 100 primitives make a counter of 101 and a rate of 10 over 10000 ms (100 would give 9);
// afterwards the pen is clear, the window black and the brush where the test left it.
TEST(GrafickeTesty, CountAndStateAfterTheTest) {
  struct Case {
    Named test;
    int w, h;
    uint32_t checks;
    TColor brush;
  };
  const Case cases[] = {
      {kObdelniky, 56, 768, 9, 101},         {kElipsy, 66, 768, 9, 101},          {kPixely, 11, 768, 9, clSkyBlue},
      {kHorizontaly, 100, 11, 9, clSkyBlue}, {kVertikaly, 11, 100, 9, clSkyBlue}, {kRotace, 10, 768, 90, clSkyBlue},
  };
  for (const Case& c : cases) {
    RecordingWindow w(c.w, c.h);
    EXPECT_EQ(run(c.test, w, c.checks), 10) << c.test.name;
    EXPECT_EQ(primitives(w).size(), 100u) << c.test.name;
    ASSERT_FALSE(w.log.empty());
    EXPECT_TRUE(is_clear(w.log.back(), w)) << c.test.name;
    EXPECT_EQ(w.canvas.pen.Style, psClear) << c.test.name;
    EXPECT_EQ(w.canvas.brush.Color, c.brush) << c.test.name;
  }
}

}  // namespace
