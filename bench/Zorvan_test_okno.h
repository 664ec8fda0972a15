// The test window: black, borderless, covering the whole screen, always on top; it cannot be
// closed. The graphics tests draw straight onto its canvas.
#pragma once

#include "platform/vcl.h"

class TForm2 : public TForm {
 public:
  TForm2();
  TIdAntiFreeze* antifreeze;
};

// The test window of the run in progress; nullptr before the first run and between runs, apart
// from the hidden one the program makes at start-up.
extern TForm2* Form2;

// Makes a new test window, shows it, stores it in Form2 and sets the pen and brush the drawing
// tests start with.
void priprav_testovaci_okno();
