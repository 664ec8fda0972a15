// The test window: black, borderless, covering the whole screen, always on top; it cannot be
// closed. The graphics tests draw straight onto its canvas.
#pragma once

#include <memory>

#include "platform/vcl.h"

class TForm2 : public TForm {
 public:
  TForm2();
  TIdAntiFreeze* antifreeze;
};

// The test window of the run in progress, which the bench that draws in it owns
// (bench/window_bench.h); nullptr between runs. The window's tests look at it through here.
extern TForm2* Form2;

// Makes a new test window, shows it and sets the pen and brush the drawing tests start with.
// A watch given follows it from its first map, and the window is then waited for until it is
// wholly on screen.
std::unique_ptr<TForm2> priprav_testovaci_okno(OnScreenWatch* watch = nullptr);
