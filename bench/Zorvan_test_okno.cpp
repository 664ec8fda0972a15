#include "bench/Zorvan_test_okno.h"

#include "platform/on_screen_watch.h"

TForm2* Form2 = nullptr;

namespace {
TFormStyle test_window_style() {
  TFormStyle s;
  s.border = false;
  s.stay_on_top = true;
  s.full_screen = true;
  // Closing it during a test would leave the remaining tests drawing on nothing.
  s.closable = false;
  // Drawing goes straight to the screen, never through a back buffer.
  s.double_buffered = false;
  return s;
}
}  // namespace

TForm2::TForm2() : TForm(0, 0, test_window_style()), antifreeze(Own(new TIdAntiFreeze())) {
  SetCaption("Zorvan Test");
  SetColor(clBlack);
}

std::unique_ptr<TForm2> priprav_testovaci_okno(OnScreenWatch* watch) {
  auto window = std::make_unique<TForm2>();
  if (watch) watch->Follow(*window);
  window->Show();
  window->Canvas->Pen->Color = clBlack;
  window->Canvas->Pen->Style = psClear;
  window->Canvas->Pen->Width = 1;
  window->Canvas->Pen->Mode = pmCopy;
  window->Canvas->Brush->Color = clSkyBlue;
  return window;
}
