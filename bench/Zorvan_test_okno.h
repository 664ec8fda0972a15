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

class TForm1;

// Makes a new test window, shows it, stores it in Form2 and sets the pen and brush the drawing
// tests start with. The main window is passed along only.
void priprav_testovaci_okno(TForm1* form);
// Paints the test window black.
void smaz_testovaci_okno(TForm1* form);
