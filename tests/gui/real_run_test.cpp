// One real ten-second CPU test and one real ten-second graphics test, on the
// real clock, through the button "Spustit testy".
#include "tests/gui/gui_support.h"

#include <string>

#include "app/run_handlers.h"
#include "bench/Zorvan_test_okno.h"
#include "db/moduly.h"
#include "platform/tick_count.h"
#include "tests/support/find_test.h"

namespace {

struct WindowSeen {
  bool shown = false;
  bool black_after = false;
  TPenStyle pen_after = psSolid;
  int32_t elapsed_ms = 0;
};
WindowSeen seen;

// The real rectangles test, watched from outside.
const bench::TestRow<TForm2>* real() { return bench::test_table<TickClock, TForm2>(); }
const int kRectangles = bench::find_test("rectangles");
const int kAddition = bench::find_test("addition");

int tries = 0;  // calls of the two real tests: a disturbed test runs again

int32_t counted_addition(TForm2*, bench::Pace& pace) {
  ++tries;
  return real()[kAddition].run(nullptr, pace);
}

int32_t watched_rectangles(TForm2* window, bench::Pace& pace) {
  ++tries;
  seen.shown = Form2 && Form2->Visible();
  int32_t start = GetTickCount();
  int32_t rate = real()[kRectangles].run(window, pace);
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
  bench::TestRow<TForm2> table[bench::kTestCount];
  for (int i = 0; i < bench::kTestCount; ++i) {
    table[i] = real()[i];
    (form.get()->*kTestControls[i].box)->SetChecked(i == kAddition || i == kRectangles);
  }
  table[kRectangles].run = watched_rectangles;
  table[kAddition].run = counted_addition;
  form->testy_behu = table;
  RealLoadWithoutWaiting load;
  form->run_interference = &load;
  int32_t start = GetTickCount();
  form->btn_spustit->Click();
  int32_t total = GetTickCount() - start;

  // Each test lasts at least ten seconds, and not much longer, however busy the machine: the
  // window's opening waits 5 s at most; one that other programs disturbed ran again.
  EXPECT_GE(tries, 2);
  EXPECT_GE(total, 10000 * tries);
  EXPECT_LT(total, 10000 * tries + 20000);
  EXPECT_GE(seen.elapsed_ms, 10000);
  // Plausible rates for any machine of this century, shown as they were stored; or, on a busy
  // machine, no rate and the status naming the test with the share of its time others took.
  const std::string status = form->lbl_informace->Caption();
  const struct {
    result::Index index;
    TLabel* label;
    const char* name;
    int32_t plausible;
  } tests[] = {{result::kAddition, form->lbl_scitani, "Sčítání čísel", 10'000'000},
               {result::kRectangles, form->lbl_obdelniky, "Obdélníky", 1'000}};
  bool all_counted = true;
  for (const auto& t : tests) {
    SCOPED_TRACE(t.name);
    const int32_t rate = static_cast<int32_t>(moduly[0].vysledek[t.index]);
    if (rate != 0) {
      EXPECT_GT(rate, t.plausible);
      EXPECT_EQ(std::to_string(rate), t.label->Caption());
    } else {
      // Whether it counts is the machine's business; why it did not is said, whatever the reason,
      // in the label's hint, and the status names the test or sends the reader to that hint.
      all_counted = false;
      EXPECT_EQ("n/a", t.label->Caption());
      EXPECT_NE(std::string::npos, t.label->Hint().find(t.name)) << t.label->Hint();
      EXPECT_TRUE(status.find(t.name) != std::string::npos || status.find("„n/a“") != std::string::npos) << status;
    }
    std::printf("%s: %s\n", t.name, t.label->Caption().c_str());
  }
  EXPECT_EQ("n/a", form->lbl_quicksort->Caption());
  EXPECT_TRUE(seen.shown);
  EXPECT_TRUE(seen.black_after);
  EXPECT_EQ(psClear, seen.pen_after);
  EXPECT_EQ(nullptr, Form2);
  if (all_counted)
    EXPECT_EQ("Dokončeno.", status);
  else
    std::printf("%s\n", status.c_str());
}
