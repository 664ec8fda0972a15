// The test window: black, borderless, covering the whole screen, always on top; it cannot be
// closed. The graphics tests draw straight onto its canvas.
#pragma once

#include "platform/vcl.h"

class TForm2 : public TForm {
 public:
  TForm2();
  TIdAntiFreeze* antifreeze;
};

// The current test window: first the hidden one made at start-up, then the
// window of the latest test run.
extern TForm2* Form2;
