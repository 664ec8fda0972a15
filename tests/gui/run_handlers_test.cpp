// The button "Spustit testy": the run's sequence of labels and states, the test
// window, and what the graphics tests leave on it. Tests run against a clock that
// jumps ten seconds at their 21st time check.
#include "tests/gui/gui_support.h"  // GoogleTest before the X headers and their macros

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "app/run_handlers.h"
#include "bench/Zorvan_test_okno.h"
#include "bench/run_status.h"
#include "db/history.h"
#include "db/moduly.h"
#include "platform/display.h"
#include "tests/support/english.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_pace.h"

namespace {

// What a test saw when the run called it.
struct Seen {
  int row;
  std::string status;
  bool button_enabled;
  std::string own_label;
  TForm2* window;
  bool window_visible;
  bool load_measured;  // inside a measurement of other programs' load
};

std::vector<Seen> seen;
Form1UnderTest* the_form = nullptr;
const bench::TestRow<TForm2>* scripted() { return bench::test_table<FakeClock, TForm2>(); }
std::function<void(int row)> before_test;     // a user's action while the run waits
std::function<void(int row)> at_first_check;  // runs inside a test at its first time check
std::map<int, bench::Pace> paces;             // a row's pace as every try of it shows it

int32_t fast(int row, TForm2* window, bench::Pace& pace) {
  Form1UnderTest* f = the_form;
  Seen s{row,
         f->lbl_informace->Caption(),
         f->btn_spustit->Enabled(),
         (f->*kTestControls[row].label)->Caption(),
         window,
         window && window->Visible(),
         gui::scripted_interference().measuring()};
  seen.push_back(s);
  if (before_test) before_test(row);
  // Twenty time checks go on, the next one ends the test: enough work for a rate above 0.
  FakeClock::stop_after(20);
  if (at_first_check)
    FakeClock::on_read = [row] {
      if (FakeClock::reads == 2) at_first_check(row);
    };
  const int32_t rate = scripted()[row].run(window, pace);
  if (paces.count(row)) pace = paces[row];
  return rate;
}

class RunTest : public gui::GuiTest {
 protected:
  void SetUp() override {
    gui::GuiTest::SetUp();
    gui::use_scripted_rows(*form, fast);
    the_form = form.get();
    seen.clear();
    before_test = nullptr;
    at_first_check = nullptr;
    paces.clear();
    Form2 = nullptr;
  }
  void TearDown() override {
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
  // Each test's place, and the time left: ten seconds a try (these take less), the first try
  // with its sample of the load before any try ended.
  const char* status[] = {
      "Provádí se test: Quicksort... (test 1 z 10)\nTesty skončí asi za 1 min 45 s.",
      "Provádí se test: Transpozice matice... (test 2 z 10)\nTesty skončí asi za 1 min 30 s.",
      "Provádí se test: Sčítání... (test 3 z 10)\nTesty skončí asi za 1 min 20 s.",
      "Provádí se test: Násobení... (test 4 z 10)\nTesty skončí asi za 1 min 10 s.",
      "Provádí se test: Obdélníky... (test 5 z 10)\nTesty skončí asi za 1 min.",
      "Provádí se test: Elipsy... (test 6 z 10)\nTesty skončí asi za 50 s.",
      "Provádí se test: Pixely... (test 7 z 10)\nTesty skončí asi za 40 s.",
      "Provádí se test: Horizontály... (test 8 z 10)\nTesty skončí asi za 30 s.",
      "Provádí se test: Vertikály... (test 9 z 10)\nTesty skončí asi za 20 s.",
      "Provádí se test: Rotace... (test 10 z 10)\nTesty skončí asi za 10 s.",
  };
  for (int i = 0; i < bench::kTestCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(i, seen[i].row);
    EXPECT_FALSE(seen[i].button_enabled);
    EXPECT_EQ("n/a", seen[i].own_label);
    EXPECT_EQ(status[i], seen[i].status);
    EXPECT_TRUE(seen[i].load_measured);
    const int slot = kMeasuredResults[i];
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
  // The drawing tests' load includes the X server's: this display's Xvfb, found from its socket.
  const std::vector<bench::Subject>& measured = gui::scripted_interference().begun;
  ASSERT_EQ(10u, measured.size());
  for (const bench::Subject& m : measured) {
    EXPECT_EQ(m.row >= bench::kCpuTestCount, m.draws);
    if (!m.draws) {
      EXPECT_FALSE(m.x_server_pid);
    }
  }
  ASSERT_TRUE(measured[4].x_server_pid);
  EXPECT_EQ("Xvfb\n", read_file("/proc/" + std::to_string(*measured[4].x_server_pid) + "/comm"));
  EXPECT_EQ("Xvfb", x_server_name());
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

TEST_F(RunTest, OnlyGraphicsShowTheirStatusAndOpenOneWindow) {
  tick_only({5, 9});
  form->btn_spustit->Click();
  ASSERT_EQ(2u, seen.size());
  EXPECT_EQ(5, seen[0].row);
  EXPECT_EQ(9, seen[1].row);
  EXPECT_EQ("Provádí se test: Elipsy... (test 1 z 2)\nTesty skončí asi za 25 s.", seen[0].status);
  EXPECT_EQ("Provádí se test: Rotace... (test 2 z 2)\nTesty skončí asi za 10 s.", seen[1].status);
  EXPECT_EQ(seen[0].window, seen[1].window);
  for (int i : {0, 1, 2, 3, 4, 6, 7, 8}) EXPECT_EQ(0u, moduly[0].vysledek[kMeasuredResults[i]]);
  EXPECT_EQ("Dokončeno.", form->lbl_informace->Caption());
}

// The user clicks boxes while tests run: the clicks wait in the X queue and are
// handled between tests, so an unticked box is skipped at its turn, among the
// processor tests and among the drawing tests alike.
TEST_F(RunTest, BoxUntickedDuringTheRunIsSkippedAtItsTurn) {
  before_test = [this](int row) {
    TCheckBox* box = row == 0 ? form->chk_scitani : row == 5 ? form->chk_horizontaly : nullptr;
    if (!box) return;
    inspect::QueueClick(box);
    // Queued, not handled: nothing dispatches events inside a test.
    EXPECT_TRUE(box->Checked());
  };
  form->btn_spustit->Click();
  std::vector<int> rows;
  for (const Seen& s : seen) rows.push_back(s.row);
  // The toolkit raises a window that is clicked: the main window comes over part of the test
  // window, so the drawing tests after the click do not run and do not count. The unticked one
  // is not among them: it was skipped.
  EXPECT_EQ((std::vector<int>{0, 1, 3, 4, 5}), rows);
  EXPECT_EQ(
      "Dokončeno. Testovací okno nebylo celé vidět během testů: Pixely, Vertikály, Rotace – výsledky nebyly "
      "uloženy.",
      form->lbl_informace->Caption());
  EXPECT_FALSE(form->chk_scitani->Checked());
  EXPECT_FALSE(form->chk_horizontaly->Checked());
  // They had already been reset at the start of the run.
  EXPECT_EQ("n/a", label(2)->Caption());
  EXPECT_EQ("n/a", label(7)->Caption());
  EXPECT_EQ(0u, moduly[0].vysledek[result::kAddition]);
  EXPECT_EQ(0u, moduly[0].vysledek[result::kHlines]);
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

// The whole screen, a desktop panel's part included, and full-screen state above other windows
// asked of the window manager.
TEST_F(RunTest, TestWindowIsBlackBorderlessAndCoversTheScreen) {
  inspect::OtherClient desktop;
  const inspect::Box screen = inspect::Screen();
  const int kPanel = 40;  // a panel along the bottom edge
  desktop.SetWorkArea(0, 0, screen.w, screen.h - kPanel);
  inspect::Settle();
  ASSERT_EQ(screen.h - kPanel, inspect::ScreenWorkArea().h);
  tick_only({4});
  before_test = [&](int) {
    inspect::Box w = inspect::WindowBounds(Form2);
    EXPECT_FALSE(inspect::HasBorder(Form2));
    EXPECT_EQ(0, w.x);
    EXPECT_EQ(0, w.y);
    EXPECT_EQ(screen.w, Form2->Width());
    EXPECT_EQ(screen.h, Form2->Height());
    std::vector<std::string> states = desktop.StateRequests(Form2->Handle());
    std::sort(states.begin(), states.end());
    EXPECT_EQ((std::vector<std::string>{"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_FULLSCREEN"}), states);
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
      {4, 1, 0, 2},       {4, 0, 0, clBlack}, {4, 1, 35, clBlack}, {4, 55, 34, 56},
      {5, 1, 0, clBlack}, {5, 2, 17, 2},  // first ellipse: corner, left end
      {6, 1, 1, 2},       {6, 2, 1, 3},       {6, 0, 1, clBlack},  {6, 1, 0, clBlack},  // pixels
      {7, 1, 1, 2},       {7, 1, 2, 3},       {7, 0, 1, clBlack},  {7, 1, 0, clBlack},  // horizontal lines
      {8, 1, 1, 2},       {8, 2, 1, 3},       {8, 1, 0, clBlack},  {8, 0, 1, clBlack},  // vertical lines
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

// Someone else acts on the test window in the middle of the ellipses test, at its first time
// check, from a second X connection: what a window manager, a panel or the user would do.
// A test during which the window was not wholly on screen keeps 0 and "n/a", and so does a
// later one that finds it off screen; the others keep real rates.
TEST_F(RunTest, TestWindowOffScreenDiscardsThoseTestsOnly) {
  using Act = std::function<void(inspect::OtherClient&, unsigned long window)>;
  struct Case {
    const char* name;
    Act act;
    std::vector<int> discarded;  // rows
  };
  const int W = inspect::Screen().w, H = inspect::Screen().h;
  const Case cases[] = {
      {"unmapped and mapped again",
       [](auto& o, auto w) {
         o.Unmap(w);
         o.Map(w);
       },
       {5}},
      {"unmapped for good", [](auto& o, auto w) { o.Unmap(w); }, {5, 6, 7}},
      {"covered for a moment",
       [&](auto& o, auto w) {
         o.Cover(w, W, H);
         o.Uncover();
       },
       {5}},
      {"covered for good", [&](auto& o, auto w) { o.Cover(w, W, H); }, {5, 6, 7}},
      {"half covered for good", [&](auto& o, auto w) { o.Cover(w, W / 2, H); }, {5, 6, 7}},
      {"all but a strip for a moment",
       [&](auto& o, auto w) {
         o.Cover(w, W, H - 8);
         o.Uncover();
       },
       {5}},
      {"asked to close", [](auto& o, auto w) { o.RequestClose(w); }, {}},
      {"destroyed", [](auto& o, auto w) { o.Destroy(w); }, {5, 6, 7}},
  };
  const std::string one = "Dokončeno. Testovací okno nebylo celé vidět během testu: Elipsy – výsledek nebyl uložen.";
  const std::string three =
      "Dokončeno. Testovací okno nebylo celé vidět během testů: Elipsy, Pixely, Horizontály – výsledky nebyly uloženy.";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    inspect::OtherClient other;
    seen.clear();
    tick_only({4, 5, 6, 7});
    // A test that runs finds its window on screen, a close request notwithstanding.
    before_test = [&](int) { EXPECT_TRUE(other.Viewable(Form2->Handle())); };
    at_first_check = [&](int row) {
      if (row == 5) c.act(other, Form2->Handle());
    };
    form->btn_spustit->Click();
    for (int row = 4; row <= 7; ++row) {
      SCOPED_TRACE(row);
      const bool discarded = std::count(c.discarded.begin(), c.discarded.end(), row) > 0;
      const uint32_t stored = moduly[0].vysledek[kMeasuredResults[row]];
      if (discarded) {
        EXPECT_EQ(0u, stored);
        EXPECT_EQ("n/a", label(row)->Caption());
      } else {
        EXPECT_NE(0u, stored);
        EXPECT_EQ(std::to_string(stored), label(row)->Caption());
      }
    }
    const std::string status = c.discarded.empty() ? "Dokončeno." : c.discarded.size() == 1 ? one : three;
    EXPECT_EQ(status, form->lbl_informace->Caption());
    EXPECT_EQ(nullptr, Form2);
    EXPECT_TRUE(form->btn_spustit->Enabled());
  }
}

// Other programs took more than 5 % of some tests' time: those keep 0 and "n/a" and the status
// names them with their figures, beside a test whose window was covered; the rest count.
TEST_F(RunTest, TestsOtherProgramsSlowedAreNotCounted) {
  ScriptedInterference& load = gui::scripted_interference();
  // A disturbed test runs again: these are as busy on every try.
  auto every_try = [](double p) {
    return std::deque<std::optional<bench::Interference>>(1 + bench::kDefaultRetries, ScriptedInterference::percent(p));
  };
  load.figures[2] = every_try(36.2);                       // Sčítání čísel
  load.figures[3] = {ScriptedInterference::percent(5.0)};  // at the limit: counted
  load.figures[5] = every_try(11.5);                       // Elipsy
  load.figures[7] = {std::nullopt};                        // unreadable: counted as before
  inspect::OtherClient other;
  at_first_check = [&](int row) {
    if (row == 6) {
      other.Cover(Form2->Handle(), 100, 100);
      other.Uncover();
    }
  };
  tick_only({2, 3, 5, 6, 7});
  form->btn_spustit->Click();
  for (int row : {2, 5, 6}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(0u, moduly[0].vysledek[kMeasuredResults[row]]);
    EXPECT_EQ("n/a", label(row)->Caption());
    // Its hint says what was measured and why it did not count, naming the test as the status would.
    EXPECT_TRUE(label(row)->ShowHint());
    EXPECT_EQ(0u, label(row)->Hint().find("Naměřeno ")) << label(row)->Hint();
    EXPECT_NE(std::string::npos, label(row)->Hint().find(tr(bench::kTests[row].label))) << label(row)->Hint();
  }
  EXPECT_NE(std::string::npos, label(2)->Hint().find("vytížen jinými programy: Sčítání čísel (37\u00a0%)"));
  for (int row : {3, 7}) {
    SCOPED_TRACE(row);
    EXPECT_NE(0u, moduly[0].vysledek[kMeasuredResults[row]]);
    EXPECT_EQ(std::to_string(moduly[0].vysledek[kMeasuredResults[row]]), label(row)->Caption());
    EXPECT_FALSE(label(row)->ShowHint());
  }
  // Both lists with their names would not fit the label, nor both reasons counted: the status
  // counts the tests and sends the reader to the hints above, which name each one.
  EXPECT_EQ("Dokončeno. Nezapočítaly se 3 testy. Testy a důvody ukáže nápověda u výsledků „n/a“.",
            form->lbl_informace->Caption());
}

// Whatever tests a run discards and why, the status shows whole in its label: each test named
// while that fits, else a count of them. Every combination is tried, at the widest figure.
TEST_F(RunTest, EveryDiscardStatusFitsItsLabel) {
  TLabel* info = form->lbl_informace;
  auto fits = [info](const std::string& t) { return info->Fits(t); };
  auto name = [](int row) { return std::string(tr(scripted()[row].label)); };
  // In each language, the form that names the tests before their list.
  for (const char* named_form : {"během testů:", "tests: "}) {
    std::optional<EnglishTexts> english;
    if (named_form[0] == 't') english.emplace();
    int combinations = 0, named = 0;
    // Each processor test counted or busy; each drawing test counted, busy or covered.
    for (int code = 0; code < 16 * 729; ++code) {
      std::vector<bench::Outcome> outcomes;
      int c = code;
      for (int row = 0; row < bench::kTestCount; ++row) {
        const int kinds = row < bench::kCpuTestCount ? 2 : 3;
        const int kind = c % kinds;
        c /= kinds;
        bench::Outcome o;
        o.row = row;
        o.verdict = kind == 0   ? bench::Verdict::kCounted
                    : kind == 1 ? bench::Verdict::kBusy
                                : bench::Verdict::kWindowNotVisible;
        o.interference = ScriptedInterference::percent(kind == 1 ? 99.5 : 0);
        outcomes.push_back(o);
      }
      const std::string status = bench::finished_status(outcomes, name, fits);
      info->SetCaption(status);
      const inspect::Box text = inspect::WrappedTextSize(info);
      ASSERT_LE(text.w, info->Width()) << status;
      ASSERT_LE(text.h, info->Height()) << status;
      ++combinations;
      named += status.find(named_form) != std::string::npos;
    }
    EXPECT_EQ(11664, combinations);
    EXPECT_GT(named, 0) << named_form;
  }
  // One test alone is named in full.
  bench::Outcome addition;
  addition.row = 2;
  addition.verdict = bench::Verdict::kBusy;
  addition.interference = ScriptedInterference::percent(37);
  EXPECT_EQ(
      "Dokončeno. Počítač byl během testu vytížen jinými programy: Sčítání čísel (37\u00a0%) – výsledek nebyl "
      "uložen.",
      bench::finished_status({addition}, name, fits));
}

// A busy machine: the status says that the run waits, and a test that other programs
// disturbed runs again, its status naming the try.
TEST_F(RunTest, StatusSaysWhenTheRunWaitsAndWhichTryRuns) {
  ScriptedInterference& load = gui::scripted_interference();
  load.samples = {ScriptedInterference::percent(40), ScriptedInterference::percent(40)};
  load.figures[2] = {ScriptedInterference::percent(20)};
  std::vector<std::string> while_sampling;
  load.on_sample = [&] { while_sampling.push_back(form->lbl_informace->Caption()); };
  tick_only({2});
  form->btn_spustit->Click();
  ASSERT_EQ(4u, while_sampling.size()) << "three samples before the first try, one before the second";
  EXPECT_EQ("Čeká se, až jiné programy uvolní procesor (nejvýše 30 s)...", while_sampling[1]);
  EXPECT_EQ("Čeká se, až jiné programy uvolní procesor (nejvýše 30 s)...", while_sampling[2]);
  ASSERT_EQ(2u, seen.size());
  // The waits are no part of the time a try takes.
  EXPECT_EQ("Provádí se test: Sčítání... (test 1 z 1)\nTesty skončí asi za 15 s.", seen[0].status);
  EXPECT_EQ("Provádí se test: Sčítání... (test 1 z 1, 2. pokus)\nTesty skončí asi za 10 s.", seen[1].status);
  EXPECT_EQ(std::to_string(moduly[0].vysledek[result::kAddition]), label(2)->Caption());
  EXPECT_EQ("Dokončeno.", form->lbl_informace->Caption());
}

// Nothing of the program's own appears over the test window during a run: the hint of the
// button under the resting pointer is hidden and stays hidden, and a click that would open a
// dialog, handled between two tests, waits with its dialog and message until the run has ended.
TEST_F(RunTest, HintsDialogsAndMessagesWaitUntilTheRunEnds) {
  const inspect::Box b = inspect::Bounds(form->btn_spustit);
  inspect::MovePointer(form.get(), b.x + 10, b.y + 10);
  ASSERT_TRUE(inspect::RunUntil(inspect::TooltipShown));
  gui::dialog_answers().push_back("");  // the load dialog is cancelled
  tick_only({2, 4, 5});
  bool hint_seen = false;
  size_t dialogs_during = 0;
  before_test = [&](int row) {
    if (row == 2) form->slot_rows[1].nahrat->Click();
    // Long past the hint's delay, handling events as between tests.
    inspect::RunUntil([] { return inspect::TooltipShown(); }, 0.3);
    hint_seen = hint_seen || inspect::TooltipShown();
    dialogs_during = gui::dialog_requests().size();
  };
  form->btn_spustit->Click();
  EXPECT_EQ(3u, seen.size());
  EXPECT_FALSE(hint_seen);
  EXPECT_EQ(0u, dialogs_during);
  EXPECT_EQ(0u, gui::dialog_requests().size()) << "not before the run's own handler has returned";
  inspect::Settle();
  EXPECT_EQ(1u, gui::dialog_requests().size());
  EXPECT_FALSE(Application->Busy());
  // Hints show again after the run.
  inspect::MovePointer(form.get(), b.x + 12, b.y + 12);
  EXPECT_TRUE(inspect::RunUntil(inspect::TooltipShown));
  inspect::ExpireHintHideTimer();
  inspect::MovePointer(form.get(), 0, 0);
  inspect::Settle();
}

// The main window closed during a test: the run stops after it and no test window opens for
// what is left; the unrun tests keep 0 and "n/a".
TEST_F(RunTest, ClosingTheMainWindowEndsTheRunAfterTheCurrentTest) {
  struct Case {
    int closed_during;
    std::vector<int> ran, not_run;
    int test_windows;
  };
  const Case cases[] = {{0, {0}, {1, 4, 5}, 0}, {4, {0, 1, 4}, {5}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closed_during);
    inspect::OtherClient other;
    seen.clear();
    tick_only({0, 1, 4, 5});
    form->Show();
    inspect::Settle();
    other.TopLevelMaps();
    at_first_check = [&](int row) {
      if (row == c.closed_during) other.RequestClose(form->Handle());
    };
    form->btn_spustit->Click();
    std::vector<int> rows;
    for (const Seen& s : seen) rows.push_back(s.row);
    EXPECT_EQ(c.ran, rows);
    EXPECT_EQ(c.test_windows, other.TopLevelMaps());
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(nullptr, Form2);
    for (int row : c.not_run) {
      EXPECT_EQ(0u, moduly[0].vysledek[kMeasuredResults[row]]);
      EXPECT_EQ("n/a", label(row)->Caption());
    }
  }
}

// On a machine whose speed wanders, every try wanders: after two in a row the run says once, at
// its end, that the machine cannot hold still, and tries nothing again; each result that did
// not count says in its hint what was measured.
TEST_F(RunTest, MachineThatCannotHoldStillIsSaidAtTheEnd) {
  for (int row : {0, 1, 2}) paces[row] = pace_of(slices(20, 1000) + slices(20, 600));
  tick_only({0, 1, 2});
  form->btn_spustit->Click();
  ASSERT_EQ(4u, seen.size()) << "the first test twice, then each once";
  for (int row : {0, 1, 2}) {
    SCOPED_TRACE(row);
    EXPECT_EQ("n/a", label(row)->Caption());
    EXPECT_NE(std::string::npos, label(row)->Hint().find("na 60\u00a0% nejrychlejší")) << label(row)->Hint();
  }
  const std::string status = form->lbl_informace->Caption();
  EXPECT_NE(std::string::npos, status.find("Rychlost tohoto počítače se během několika sekund měnila až o 40\u00a0%"))
      << status;
  EXPECT_TRUE(form->btn_spustit->Enabled());
}

// Every run of the window is kept in this computer's record without a question. A result 30 %
// below this computer's best on record counts, and its hint and the status say how far below.
TEST_F(RunTest, EveryRunIsKeptAndAResultWellBelowThisComputersBestCountsWithANote) {
  tick_only({2});
  form->btn_spustit->Click();
  history::Record record;
  ASSERT_TRUE(history::read(form->history_file, record).ok());
  ASSERT_EQ(1u, record.runs.size());
  EXPECT_EQ("window", record.runs[0].from);
  ASSERT_EQ(1u, record.runs[0].tests.size());
  history::TestRecord& addition = record.runs[0].tests[0];
  ASSERT_TRUE(addition.counted);
  const int32_t rate = addition.result;
  EXPECT_EQ(std::to_string(rate), label(2)->Caption());
  EXPECT_FALSE(label(2)->ShowHint());
  // The same computer's best, made 10/7 of what this run measures.
  addition.result = addition.max = rate / 7 * 10;
  ASSERT_TRUE(history::forget(form->history_file).ok());
  ASSERT_TRUE(history::append(form->history_file, record.runs[0]).ok());

  form->btn_spustit->Click();
  EXPECT_EQ(std::to_string(rate), label(2)->Caption());
  EXPECT_EQ(rate, static_cast<int32_t>(moduly[0].vysledek[kMeasuredResults[2]]));
  EXPECT_TRUE(label(2)->ShowHint());
  EXPECT_NE(std::string::npos, label(2)->Hint().find("o 30\u00a0% nižší než nejlepší výsledek tohoto počítače"))
      << label(2)->Hint();
  EXPECT_NE(std::string::npos, form->lbl_informace->Caption().find("Sčítání čísel je o 30\u00a0% pod nejlepším"))
      << form->lbl_informace->Caption();
  ASSERT_TRUE(history::read(form->history_file, record).ok());
  EXPECT_EQ(2u, record.runs.size());
}
