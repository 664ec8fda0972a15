// One real ten-second CPU test and one real ten-second graphics test, on the
// real clock, through the button "Spustit testy".
#include "tests/gui/gui_support.h"

#include "bench/Zorvan_test_okno.h"
#include "bench/test_run.h"
#include "db/moduly.h"
#include "platform/tick_count.h"

namespace {

struct WindowSeen {
  bool shown = false;
  bool black_after = false;
  TPenStyle pen_after = psSolid;
  int32_t elapsed_ms = 0;
};
WindowSeen seen;

// The real rectangles test, watched from outside.
int32_t watched_rectangles(TForm1* f) {
  seen.shown = Form2 && Form2->Visible();
  int32_t start = GetTickCount();
  int32_t rate = test_obdelniky(f);
  seen.elapsed_ms = GetTickCount() - start;
  TCanvas* c = Form2->Canvas;
  seen.black_after = c->GetPixel(1, 0) == clBlack && c->GetPixel(Form2->Width() / 2, Form2->Height() / 2) == clBlack &&
                     c->GetPixel(Form2->Width() - 1, Form2->Height() - 1) == clBlack;
  seen.pen_after = c->Pen->Style;
  return rate;
}

}  // namespace

using RealRun = gui::GuiTest;

TEST_F(RealRun, AdditionAndRectanglesForTenSecondsEach) {
  TestRow table[kTests];
  for (int i = 0; i < kTests; ++i) {
    table[i] = kTesty[i];
    (form.get()->*table[i].box)->SetChecked(i == 2 || i == 4);
  }
  table[4].run = watched_rectangles;
  testy_behu = table;
  int32_t start = GetTickCount();
  form->btn_spustit->Click();
  int32_t total = GetTickCount() - start;
  testy_behu = kTesty;

  // Each test lasts at least ten seconds, and not much longer.
  EXPECT_GE(total, 20000);
  EXPECT_LT(total, 30000);
  EXPECT_GE(seen.elapsed_ms, 10000);
  // Plausible rates for any machine of this century, shown as they were stored.
  int32_t addition = static_cast<int32_t>(moduly[0].vysledek[3]);
  int32_t rectangles = static_cast<int32_t>(moduly[0].vysledek[6]);
  EXPECT_GT(addition, 10'000'000);
  EXPECT_GT(rectangles, 1'000);
  EXPECT_EQ(std::to_string(addition), form->lbl_scitani->Caption());
  EXPECT_EQ(std::to_string(rectangles), form->lbl_obdelniky->Caption());
  EXPECT_EQ("n/a", form->lbl_quicksort->Caption());
  EXPECT_TRUE(seen.shown);
  EXPECT_TRUE(seen.black_after);
  EXPECT_EQ(psClear, seen.pen_after);
  EXPECT_EQ(nullptr, Form2);
  EXPECT_EQ("Dokončeno.", form->lbl_informace->Caption());
  std::printf("addition %d op/s, rectangles %d op/s\n", addition, rectangles);
}
