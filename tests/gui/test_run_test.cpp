// The button "Spustit testy": the run's sequence of labels and states, the test
// window, and what the graphics tests leave on it. Tests run against a clock that
// jumps ten seconds at their 21st time check.
#include "tests/gui/gui_support.h"  // GoogleTest before the X headers and their macros

#include <functional>
#include <vector>

#include "bench/Zorvan_test_okno.h"
#include "bench/test_run.h"
#include "db/moduly.h"
#include "tests/unit/fake_clock.h"

namespace {

// What a test saw when the run called it.
struct Seen {
  int row;
  std::string status;
  bool button_enabled;
  std::string own_label;
  TForm2* window;
  bool window_visible;
};

std::vector<Seen> seen;
TForm1* the_form = nullptr;
const bench::TestRow<TForm2>* scripted() { return bench::test_table<FakeClock, TForm2>(); }
std::function<void(int row)> before_test;  // a user's action while the run waits
std::function<void(int row)> at_first_check;  // runs inside a test at its first time check

int32_t fast(int row, TForm2* window) {
  TForm1* f = the_form;
  Seen s{row, f->lbl_informace->Caption(), f->btn_spustit->Enabled(), (f->*kTestControls[row].label)->Caption(),
         window, window && window->Visible()};
  seen.push_back(s);
  if (before_test) before_test(row);
  // Twenty time checks go on, the next one ends the test: enough work for a rate above 0.
  FakeClock::stop_after(20);
  if (at_first_check)
    FakeClock::on_read = [row] {
      if (FakeClock::reads == 2) at_first_check(row);
    };
  return scripted()[row].run(window);
}

template <int Row>
int32_t fast_row(TForm2* window) {
  return fast(Row, window);
}

bench::TestRow<TForm2> fast_table[bench::kTestCount];

class RunTest : public gui::GuiTest {
 protected:
  void SetUp() override {
    gui::GuiTest::SetUp();
    int32_t (*runs[bench::kTestCount])(TForm2*) = {fast_row<0>, fast_row<1>, fast_row<2>, fast_row<3>,
                                                   fast_row<4>, fast_row<5>, fast_row<6>, fast_row<7>,
                                                   fast_row<8>, fast_row<9>};
    for (int i = 0; i < bench::kTestCount; ++i) {
      fast_table[i] = scripted()[i];
      fast_table[i].run = runs[i];
    }
    testy_behu = fast_table;
    the_form = form.get();
    seen.clear();
    before_test = nullptr;
    at_first_check = nullptr;
    Form2 = nullptr;
  }
  void TearDown() override {
    testy_behu = bench::test_table<TickClock, TForm2>();
    before_test = nullptr;
    at_first_check = nullptr;
    gui::GuiTest::TearDown();
  }
  void tick_only(std::initializer_list<int> rows) {
    for (const TestControls& c : kTestControls) (form.get()->*c.box)->SetChecked(false);
    for (int r : rows) (form.get()->*kTestControls[r].box)->SetChecked(true);
  }
  TLabel* label(int row) { return form.get()->*kTestControls[row].label; }
};

}  // namespace

TEST_F(RunTest, FullRunFillsAllTenResultsInOrder) {
  form->btn_spustit->Click();
  ASSERT_EQ(10u, seen.size());
  const char* status[] = {"Provádí se test: Quicksort...", "Provádí se test: Transpozice matice...",
                          "Provádí se test: Sčítání...", "Provádí se test: Násobení..."};
  for (int i = 0; i < bench::kTestCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(i, seen[i].row);
    EXPECT_FALSE(seen[i].button_enabled);
    EXPECT_EQ("n/a", seen[i].own_label);
    // Graphics tests show no status of their own: the last CPU test's stays.
    EXPECT_EQ(status[i < bench::kCpuTestCount ? i : 3], seen[i].status);
    const int slot = scripted()[i].result;
    EXPECT_NE(0u, moduly[0].vysledek[slot]);
    EXPECT_EQ(std::to_string(static_cast<int32_t>(moduly[0].vysledek[slot])), label(i)->Caption());
  }
  // One test window for all six graphics tests, shown while they ran, gone afterwards.
  EXPECT_NE(nullptr, seen[4].window);
  for (int i = bench::kCpuTestCount; i < bench::kTestCount; ++i) {
    EXPECT_EQ(seen[4].window, seen[i].window);
    EXPECT_TRUE(seen[i].window_visible);
  }
  EXPECT_EQ(nullptr, Form2);
  EXPECT_EQ(0u, moduly[0].vysledek[result::kMarks]);
  EXPECT_EQ(0u, moduly[0].vysledek[result::kMarksGfx]);
  EXPECT_EQ("Dokončeno.", form->lbl_informace->Caption());
  EXPECT_TRUE(form->btn_spustit->Enabled());
}

TEST_F(RunTest, NoBoxTickedOnlyFinishes) {
  tick_only({});
  moduly[0].vysledek[result::kAddition] = 77;
  label(2)->SetCaption("77");
  form->btn_spustit->Click();
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(nullptr, Form2);
  EXPECT_EQ(77u, moduly[0].vysledek[result::kAddition]);
  EXPECT_EQ("77", label(2)->Caption());
  EXPECT_EQ("n/a", label(0)->Caption());
  EXPECT_EQ("Dokončeno.", form->lbl_informace->Caption());
  EXPECT_TRUE(form->btn_spustit->Enabled());
}

TEST_F(RunTest, OnlyGraphicsKeepsTheStatusTextAndOpensOneWindow) {
  tick_only({5, 9});
  const std::string before = form->lbl_informace->Caption();
  form->btn_spustit->Click();
  ASSERT_EQ(2u, seen.size());
  EXPECT_EQ(5, seen[0].row);
  EXPECT_EQ(9, seen[1].row);
  EXPECT_EQ(before, seen[0].status);
  EXPECT_EQ(before, seen[1].status);
  EXPECT_EQ(seen[0].window, seen[1].window);
  for (int i : {0, 1, 2, 3, 4, 6, 7, 8}) EXPECT_EQ(0u, moduly[0].vysledek[scripted()[i].result]);
  EXPECT_EQ("Dokončeno.", form->lbl_informace->Caption());
}

TEST_F(RunTest, BoxUntickedDuringTheRunIsSkippedAtItsTurn) {
  before_test = [this](int row) {
    if (row == 0) form->chk_scitani->SetChecked(false);
  };
  form->btn_spustit->Click();
  std::vector<int> rows;
  for (const Seen& s : seen) rows.push_back(s.row);
  EXPECT_EQ((std::vector<int>{0, 1, 3, 4, 5, 6, 7, 8, 9}), rows);
  // It had already been reset at the start of the run.
  EXPECT_EQ("n/a", label(2)->Caption());
  EXPECT_EQ(0u, moduly[0].vysledek[result::kAddition]);
}

TEST_F(RunTest, EachRunWithGraphicsMakesItsOwnWindow) {
  tick_only({4});
  std::vector<unsigned long> handles;
  before_test = [&](int) { handles.push_back(Form2->Handle()); };
  form->btn_spustit->Click();
  form->btn_spustit->Click();
  ASSERT_EQ(2u, handles.size());
  EXPECT_NE(0u, handles[0]);
  EXPECT_NE(handles[0], handles[1]);
  EXPECT_EQ(nullptr, Form2);
}

TEST_F(RunTest, TestWindowIsBlackBorderlessAndCoversTheScreen) {
  tick_only({4});
  before_test = [](int) {
    inspect::Box w = inspect::WindowBounds(Form2);
    inspect::Box screen = inspect::Screen();
    EXPECT_FALSE(inspect::HasBorder(Form2));
    EXPECT_EQ(0, w.x);
    EXPECT_EQ(0, w.y);
    EXPECT_EQ(screen.w, Form2->Width());
    EXPECT_EQ(screen.h, Form2->Height());
    EXPECT_EQ("Zorvan Test", Form2->Caption());
    EXPECT_EQ(clBlack, Form2->Canvas->GetPixel(screen.w / 2, screen.h / 2));
    EXPECT_EQ(psClear, Form2->Canvas->Pen->Style);
    EXPECT_EQ(clSkyBlue, Form2->Canvas->Brush->Color);
  };
  form->btn_spustit->Click();
  EXPECT_EQ(1u, seen.size());
}

// What the first row or sweep of each drawing test put on the screen, read back
// from the window at the test's first time check (the clock's second reading).
TEST_F(RunTest, GraphicsTestsDrawWhereTheyShould) {
  struct Probe {
    int row;
    int x, y;
    TColor expected;
  };
  // Colour 2 is the first primitive's (red 2); column 0 and row 0 stay black where a test never draws.
  const Probe probes[] = {
      // The first rectangle is (1,0)-(56,35); each next one, a pixel further right, paints over it.
      {4, 1, 0, 2},  {4, 0, 0, clBlack}, {4, 1, 35, clBlack}, {4, 55, 34, 56},
      {5, 1, 0, clBlack}, {5, 2, 17, 2},                                     // first ellipse: corner, left end
      {6, 1, 1, 2},  {6, 2, 1, 3},       {6, 0, 1, clBlack},  {6, 1, 0, clBlack},  // pixels
      {7, 1, 1, 2},  {7, 1, 2, 3},       {7, 0, 1, clBlack},  {7, 1, 0, clBlack},  // horizontal lines
      {8, 1, 1, 2},  {8, 2, 1, 3},       {8, 1, 0, clBlack},  {8, 0, 1, clBlack},  // vertical lines
  };
  at_first_check = [&](int row) {
    for (const Probe& p : probes)
      if (p.row == row) {
        SCOPED_TRACE(std::to_string(row) + " at " + std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_EQ(p.expected, Form2->Canvas->GetPixel(p.x, p.y));
      }
  };
  tick_only({4, 5, 6, 7, 8});
  form->btn_spustit->Click();
  EXPECT_EQ(5u, seen.size());
}
