// Where a hint goes: beside its control where it covers no other control, and on the screen.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/hint_place.h"

namespace hint_place {

bool operator==(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

std::ostream& operator<<(std::ostream& o, const Rect& r) { return o << r.x << "," << r.y << " " << r.w << "x" << r.h; }

}  // namespace hint_place

namespace {

using hint_place::Rect;

const Rect kScreen{0, 0, 1024, 768};
constexpr int kGap = 2;

// The rows of the tab "Nastavení": buttons of 73 × 22, 32 pixels apart, with a delete button left
// of each, a text field right of it, and a label above the first row.
struct Column {
  std::vector<Rect> controls;
  Rect button(int n) const { return controls[static_cast<size_t>(n)]; }
};

Column settings_rows(int left, int top) {
  Column c;
  for (int n = 0; n < 6; ++n) c.controls.push_back({left, top + 32 * n, 73, 22});
  for (int n = 0; n < 6; ++n) c.controls.push_back({left + 80, top + 32 * n, 193, 21});
  for (int n = 0; n < 6; ++n) c.controls.push_back({left - 33, top + 32 * n, 28, 22});
  c.controls.push_back({left - 32, top - 24, 180, 13});
  return c;
}

TEST(HintPlace, TheFirstFreePlaceInItsOrder) {
  const Rect control{400, 300, 100, 25};
  const std::vector<Rect> self{control};
  const Rect below{450, 327, 150, 19}, above{450, 279, 150, 19}, right{502, 300, 150, 19}, left{248, 300, 150, 19};
  struct Case {
    const char* what;
    std::vector<Rect> others;
    Rect expected;
  } cases[] = {
      {"nothing around: below, from the pointer's column", {}, below},
      {"a control below: above", {{380, 330, 300, 20}}, above},
      {"controls below and above: right of it", {{380, 330, 300, 20}, {380, 270, 300, 20}}, right},
      {"below, above and right taken: left of it",
       {{380, 330, 300, 20}, {380, 270, 300, 20}, {510, 290, 50, 50}},
       left},
      {"a control that only touches the place below does not count", {{450, 346, 150, 10}}, below},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Rect> controls = self;
    controls.insert(controls.end(), c.others.begin(), c.others.end());
    EXPECT_EQ(c.expected, hint_place::place(150, 19, control, 450, controls, kScreen, kGap));
  }
}

// The case: the hint of the first button of the column no longer lies over the second.
TEST(HintPlace, NoFreePlaceCoversTheLeast) {
  const Column rows = settings_rows(340, 250);
  const Rect hint = hint_place::place(140, 19, rows.button(0), rows.button(0).x + 30, rows.controls, kScreen, kGap);
  long long least = 0;
  for (const Rect& r : rows.controls) least += hint_place::overlap(hint, r);
  EXPECT_GT(least, 0) << "no place is free here";
  EXPECT_EQ(0, hint_place::overlap(hint, rows.button(1))) << hint;
  // Each of the four places covers at least as much.
  const Rect button = rows.button(0);
  for (const Rect& other : {Rect{button.x + 30, button.y + 24, 140, 19}, Rect{button.x + 30, button.y - 21, 140, 19},
                            Rect{button.x + 75, button.y, 140, 19}, Rect{button.x - 142, button.y, 140, 19}}) {
    long long covered = 0;
    for (const Rect& r : rows.controls) covered += hint_place::overlap(other, r);
    EXPECT_LE(least, covered) << other;
  }
}

// Near an edge a place is moved back onto the screen, and then judged where it stands.
TEST(HintPlace, StaysOnTheScreen) {
  struct Case {
    const char* what;
    Rect control;
    int pointer_x;
    std::vector<Rect> others;
    Rect expected;
  } cases[] = {
      {"right edge: moved left", {900, 300, 100, 25}, 990, {}, {874, 327, 150, 19}},
      {"bottom edge: above", {400, 740, 100, 25}, 450, {}, {450, 719, 150, 19}},
      {"bottom edge, a control above: the place below moved up over the control is not free",
       {400, 740, 100, 25},
       450,
       {{400, 700, 300, 30}},
       {502, 740, 150, 19}},
      {"a hint wider than the screen keeps its left edge on it", {10, 10, 50, 20}, 30, {}, {0, 32, 1100, 19}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Rect> controls{c.control};
    controls.insert(controls.end(), c.others.begin(), c.others.end());
    const int width = c.expected.w;
    EXPECT_EQ(c.expected, hint_place::place(width, 19, c.control, c.pointer_x, controls, kScreen, kGap));
  }
}

}  // namespace
