// Where a control's hint goes on the screen: beside the control, where it covers none of the
// form's other controls; without the toolkit, so that the rule is tested without a display.
#pragma once

#include <vector>

namespace hint_place {

// A rectangle in screen pixels.
struct Rect {
  int x, y, w, h;
};

// The places a hint of `width` × `height` may take, in this order: below the control from the
// pointer's column, above it from there, right of the control and left of it, each `gap`
// pixels away and moved, where it would leave it, back onto `screen`. The first that covers
// none of `controls` (the form's controls on screen, the hint's own among them) is taken; where
// every place covers some, the one that covers least.
Rect place(int width, int height, const Rect& control, int pointer_x, const std::vector<Rect>& controls,
           const Rect& screen, int gap);

// The area two rectangles share, in square pixels.
long long overlap(const Rect& a, const Rect& b);

}  // namespace hint_place
