// The test window: black, borderless, covering the whole screen, always on top; it cannot be
// closed. The graphics tests draw straight onto its canvas.
#pragma once

#include <functional>

#include "platform/vcl.h"

class TForm2 : public TForm {
 public:
  TForm2();
  // Runs a drawing test; false when the window was not wholly on screen from its start to its
  // end (or was already gone and the test did not run), so that what it measured is no rate.
  bool RunWhileOnScreen(const std::function<void()>& test);
  TIdAntiFreeze* antifreeze;
};

// The current test window: first the hidden one made at start-up, then the
// window of the latest test run.
extern TForm2* Form2;
