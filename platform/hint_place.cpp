/*
 * Tries four places for a hint in turn, adding up the area of the controls each would cover. The
 * move onto the screen comes first, so the area is measured where the hint would really stand.
 */
#include "platform/hint_place.h"

#include <algorithm>
#include <limits>

namespace hint_place {

long long overlap(const Rect& a, const Rect& b) {
  const long long w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const long long h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  // Both spans are tested before multiplying, since two negative ones, from rectangles apart both
  // ways, would give a positive area.
  return w > 0 && h > 0 ? w * h : 0;
}

namespace {

// Moved back onto the screen where it would leave it; a hint larger than the screen keeps its
// top left corner on it.
Rect on_screen(Rect r, const Rect& screen) {
  // On a screen from 0 to 100, a hint 30 wide at 90 moves to 70.
  r.x = std::max(screen.x, std::min(r.x, screen.x + screen.w - r.w));
  r.y = std::max(screen.y, std::min(r.y, screen.y + screen.h - r.h));
  return r;
}

}  // namespace

Rect place(int width, int height, const Rect& control, int pointer_x, const std::vector<Rect>& controls,
           const Rect& screen, int gap) {
  const Rect candidates[] = {
      {pointer_x, control.y + control.h + gap, width, height},
      {pointer_x, control.y - gap - height, width, height},
      {control.x + control.w + gap, control.y, width, height},
      {control.x - gap - width, control.y, width, height},
  };
  Rect best{};
  long long least = std::numeric_limits<long long>::max();
  for (const Rect& c : candidates) {
    const Rect r = on_screen(c, screen);
    long long covered = 0;
    for (const Rect& other : controls) covered += overlap(r, other);
    if (covered == 0) return r;
    // Strictly less, so of places covering equal areas the earlier one stays.
    if (covered < least) {
      least = covered;
      best = r;
    }
  }
  return best;
}

}  // namespace hint_place
