// The six drawing tests and the clearing of the test window, over any window type Okno with
// Width(), Height() and a Canvas pointer whose Pen and Brush point to TPen and TBrush and which
// offers FillRect(TRect), Ellipse, SetPixel, MoveTo and LineTo. Clock is as in bench/mereni.h.
#pragma once
#include <cmath>
#include <cstdint>

#include "bench/mereni.h"
#include "platform/vcl_types.h"

namespace bench {

template <class Okno>
void smaz_testovaci_okno(Okno& okno) {
  const TColor puvodni = okno.Canvas->Brush->Color;
  okno.Canvas->Brush->Color = clBlack;
  okno.Canvas->FillRect(Rect(0, 0, okno.Width(), okno.Height()));
  okno.Canvas->Brush->Color = puvodni;
}

// Rectangles and ellipses share their walk: rows 35 high, 25 apart, one pixel further right
// per step; `okraj` is how far before the right edge a row ends.
template <class Clock, class Okno, class Kresli>
[[gnu::noinline]] int32_t radky_55x35(Okno& okno, int32_t okraj, Kresli kresli, Pace& pace) {
  int32_t x = 1;
  int32_t radek = 1;
  uint32_t pocet = 1;
  Mereni<Clock> mereni(pace);
  do {
    pocet = pocet + 1;
    okno.Canvas->Brush->Color = static_cast<TColor>(pocet);
    kresli(x, 25 * (radek - 1), x + 55, 25 * (radek - 1) + 35);
    x = x + 1;
    if (rarely(x >= okno.Width() - okraj)) {
      radek = radek + 1;
      x = 1;
      mereni.kontrola_casu(pocet);
    }
    if (rarely(radek >= okno.Height() / 25 + 1)) {
      radek = 1;
      bench::smaz_testovaci_okno(okno);
    }
  } while (mereni.bezi());
  bench::smaz_testovaci_okno(okno);
  return mereni.rychlost(pocet);
}

template <class Clock, class Okno>
int32_t test_obdelniky(Okno& okno, Pace& pace) {
  return radky_55x35<Clock>(okno, 45,
                            [&okno](int x1, int y1, int x2, int y2) { okno.Canvas->FillRect(Rect(x1, y1, x2, y2)); }, pace);
}

// The pen stays psClear from the window's preparation, so the ellipses have no outline.
template <class Clock, class Okno>
int32_t test_elipsy(Okno& okno, Pace& pace) {
  return radky_55x35<Clock>(okno, 55,
                            [&okno](int x1, int y1, int x2, int y2) { okno.Canvas->Ellipse(x1, y1, x2, y2); }, pace);
}

// Column 0 and row 0 are never set.
template <class Clock, class Okno>
[[gnu::noinline]] int32_t test_pixely(Okno& okno, Pace& pace) {
  okno.Canvas->Pen->Style = psSolid;
  int32_t x = 1;
  int32_t y = 1;
  uint32_t pocet = 1;
  Mereni<Clock> mereni(pace);
  do {
    pocet = pocet + 1;
    okno.Canvas->SetPixel(x, y, static_cast<TColor>(pocet));
    x = x + 1;
    if (rarely(x >= okno.Width())) {
      y = y + 1;
      x = 1;
      mereni.kontrola_casu(pocet);
    }
    if (rarely(y >= okno.Height())) {
      y = 1;
      bench::smaz_testovaci_okno(okno);
    }
  } while (mereni.bezi());
  bench::smaz_testovaci_okno(okno);
  okno.Canvas->Pen->Style = psClear;
  return mereni.rychlost(pocet);
}

// Each sweep paints over the previous one; the window is cleared only at the end.
template <class Clock, class Okno>
[[gnu::noinline]] int32_t test_horizontaly(Okno& okno, Pace& pace) {
  okno.Canvas->Pen->Style = psSolid;
  int32_t y = 1;
  uint32_t pocet = 1;
  Mereni<Clock> mereni(pace);
  do {
    pocet = pocet + 1;
    okno.Canvas->Pen->Color = static_cast<TColor>(pocet);
    okno.Canvas->MoveTo(1, y);
    okno.Canvas->LineTo(okno.Width(), y);
    y = y + 1;
    if (rarely(y >= okno.Height())) {
      y = 1;
      mereni.kontrola_casu(pocet);
    }
  } while (mereni.bezi());
  bench::smaz_testovaci_okno(okno);
  okno.Canvas->Pen->Style = psClear;
  return mereni.rychlost(pocet);
}

template <class Clock, class Okno>
[[gnu::noinline]] int32_t test_vertikaly(Okno& okno, Pace& pace) {
  okno.Canvas->Pen->Style = psSolid;
  int32_t x = 1;
  uint32_t pocet = 1;
  Mereni<Clock> mereni(pace);
  do {
    pocet = pocet + 1;
    okno.Canvas->Pen->Color = static_cast<TColor>(pocet);
    okno.Canvas->MoveTo(x, 1);
    okno.Canvas->LineTo(x, okno.Height());
    x = x + 1;
    if (rarely(x >= okno.Width())) {
      x = 1;
      mereni.kontrola_casu(pocet);
    }
  } while (mereni.bezi());
  bench::smaz_testovaci_okno(okno);
  okno.Canvas->Pen->Style = psClear;
  return mereni.rychlost(pocet);
}

// A line through the centre turning by half a turn per cycle of Width + Height lines; the
// colour changes every 20 lines and the pen colour is set on every line all the same.
template <class Clock, class Okno>
[[gnu::noinline]] int32_t test_rotace(Okno& okno, Pace& pace) {
  int32_t x1 = 0;
  int32_t y1 = 0;
  int32_t x2 = okno.Width();
  int32_t y2 = okno.Height();
  TColor barva = 0;
  uint32_t pocet = 1;
  okno.Canvas->Pen->Style = psSolid;
  Mereni<Clock> mereni(pace);
  do {
    pocet = pocet + 1;
    okno.Canvas->Pen->Color = barva;
    if (std::fmod(static_cast<double>(pocet), 20.0) == 0) barva = barva + 1;
    okno.Canvas->MoveTo(x1, y1);
    okno.Canvas->LineTo(x2, y2);
    x1 = x1 + 1;
    x2 = x2 - 1;
    if (rarely(x1 >= okno.Width())) {
      x1 = okno.Width();
      y1 = y1 + 1;
      mereni.kontrola_casu(pocet);
    }
    if (rarely(x2 < 0)) {
      x2 = 0;
      y2 = y2 - 1;
    }
    if (rarely(x2 == 0 && y2 == 0)) {
      x1 = 0;
      y1 = 0;
      x2 = okno.Width();
      y2 = okno.Height();
    }
  } while (mereni.bezi());
  bench::smaz_testovaci_okno(okno);
  okno.Canvas->Pen->Style = psClear;
  return mereni.rychlost(pocet);
}

}  // namespace bench
