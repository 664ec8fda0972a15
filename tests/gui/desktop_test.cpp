// How the windows meet the desktop: the class and names a window manager reads, and runs of the
// drawing tests as a user starts them on a desktop (platform/fltk_forms.cpp).
#include "tests/gui/gui_support.h"  // GoogleTest before the X headers and their macros

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/autor.h"
#include "app/run_handlers.h"
#include "bench/Zorvan_test_okno.h"
#include "db/moduly.h"
#include "tests/support/fake_clock.h"
#include "tests/support/find_test.h"

using gui::GuiTest;

TEST_F(GuiTest, WindowsCarryTheDesktopClassAndLegacyNamesThatAreNotRawUtf8) {
  // The caption has letters outside Latin-1 (ř), so WM_NAME cannot simply be STRING.
  const std::string caption = std::string("Zorvan Benchmark - ") + jmeno_autora;
  auto test_window = std::make_unique<TForm2>();
  test_window->Show();
  inspect::Settle();
  struct Case {
    const char* name;
    TForm* window;
    std::string caption;
  };
  for (const Case& c : {Case{"main window", form.get(), caption}, Case{"test window", test_window.get(), "Zorvan Test"},
                        Case{"renamed main window", form.get(), "Příliš žluťoučký kůň"}}) {
    SCOPED_TRACE(c.name);
    if (c.caption != inspect::WindowTitle(c.window)) c.window->SetCaption(c.caption);
    const inspect::WindowNames names = inspect::WindowManagerNames(c.window);
    EXPECT_EQ("zorvan", names.res_name);
    EXPECT_EQ("Zorvan", names.res_class);
    EXPECT_EQ(c.caption, names.net_wm_name);
    EXPECT_EQ(c.caption, names.net_wm_icon_name);
    // Decoded by its own type each reads as the caption: not UTF-8 bytes labelled as Latin-1.
    for (const auto& [type, text] :
         {std::pair{names.wm_name_type, names.wm_name}, std::pair{names.wm_icon_name_type, names.wm_icon_name}}) {
      EXPECT_TRUE(type == "STRING" || type == "COMPOUND_TEXT") << type;
      EXPECT_EQ(c.caption, text);
    }
  }
  test_window.reset();
  inspect::Settle();
}

namespace {

using Desktop = GuiTest;

bool finished(Form1UnderTest& form) { return form.lbl_informace->Caption().rfind("Dokončeno.", 0) == 0; }

}  // namespace

// A user's run of two real drawing tests, started by a click through the X server with the
// pointer left resting on the button (whose hint would cover the test window), on whatever
// desktop this runs under: the test command runs it on a bare X server and under openbox. The
// test window comes wholly on screen and stays so; only the machine (its load or its pace) may discard a test.
TEST_F(Desktop, DrawingTestsStartedByAClickAreNeverDiscardedAsHidden) {
  form->testy_behu = program_test_rows();
  RealLoadWithoutWaiting load;
  form->run_interference = &load;
  for (const TestControls& c : kTestControls) (form.get()->*c.box)->SetChecked(false);
  const int rows[] = {bench::find_test("hlines"), bench::find_test("vlines")};
  for (int row : rows) (form.get()->*kTestControls[row].box)->SetChecked(true);
  inspect::PointerClick(form->btn_spustit);
  // Two tests of three tries at most, on a machine as slow as it may be.
  ASSERT_TRUE(inspect::RunUntil([&] { return finished(*form); }, 240));
  const std::string status = form->lbl_informace->Caption();
  std::printf("%s under %s\n", status.c_str(),
              inspect::WindowManagerRunning() ? "a window manager" : "no window manager");
  EXPECT_EQ(std::string::npos, status.find("Testovací okno")) << status;
  for (int row : rows) {
    const uint32_t stored = moduly[0].vysledek[kMeasuredResults[row]];
    const std::string shown = (form.get()->*kTestControls[row].label)->Caption();
    // Whether it counts is the machine's business; one that did not says why in its hint, and
    // that is never the test window.
    if (stored != 0) {
      EXPECT_EQ(std::to_string(stored), shown);
    } else {
      const std::string hint = (form.get()->*kTestControls[row].label)->Hint();
      EXPECT_EQ("n/a", shown);
      EXPECT_NE(std::string::npos, hint.find(bench::kTests[row].label)) << hint;
      EXPECT_EQ(std::string::npos, hint.find("Testovací okno")) << hint;
      EXPECT_NE("Dokončeno.", status);
    }
  }
  EXPECT_EQ(nullptr, Form2);
}

// A window manager that takes the test window on and never shows it: the run ends within the
// time a window manager is given, no drawing test runs, nothing is stored, and the status says why.
TEST_F(Desktop, TestWindowThatIsNeverShownEndsTheRunWithTheReason) {
  inspect::OtherClient manager;
  if (!manager.WithholdMaps()) GTEST_SKIP() << "a window manager runs here";
  int ran = 0;
  gui::use_scripted_rows(*form, [&](int, TForm2*, bench::Pace&) { return ++ran; });
  for (const TestControls& c : kTestControls) (form.get()->*c.box)->SetChecked(false);
  const int rows[] = {bench::find_test("pixels"), bench::find_test("rotation")};
  for (int row : rows) (form.get()->*kTestControls[row].box)->SetChecked(true);
  form->btn_spustit->Click();
  EXPECT_EQ(0, ran);
  EXPECT_EQ(
      "Dokončeno. Testovací okno se nepodařilo celé zobrazit, neproběhly testy: Pixely, Rotace – výsledky nebyly "
      "uloženy.",
      form->lbl_informace->Caption());
  for (int row : rows) {
    EXPECT_EQ(0u, moduly[0].vysledek[kMeasuredResults[row]]);
    EXPECT_EQ("n/a", (form.get()->*kTestControls[row].label)->Caption());
  }
  EXPECT_EQ(nullptr, Form2);
  EXPECT_TRUE(form->btn_spustit->Enabled());
}

// Someone takes the test window off screen in the middle of a drawing test, under the desktop
// this runs under: that test keeps 0 and "n/a" with the reason, and so does the next one when the
// window is still off screen then; a close request is ignored. Minimising needs a window manager.
TEST_F(Desktop, WindowTakenOffScreenDuringADrawingTestDiscardsIt) {
  const bool managed = inspect::WindowManagerRunning();
  const int W = inspect::Screen().w, H = inspect::Screen().h;
  using Act = std::function<void(inspect::OtherClient&, unsigned long window)>;
  struct Case {
    const char* name;
    Act act;
    std::vector<int> discarded;  // rows
    bool needs_manager;
  };
  const Case cases[] = {
      {"all but a strip covered by a window on top of all",
       [&](auto& o, auto w) { o.Cover(w, W, H - 8); },
       {5, 6},
       false},
      {"minimised",
       [](auto& o, auto w) {
         o.Iconify(w);
         // The window manager does it in its own time: the test goes on once it is done.
         for (int i = 0; i < 1000 && o.Viewable(w); ++i) usleep(10000);
       },
       {5, 6},
       true},
      {"destroyed", [](auto& o, auto w) { o.Destroy(w); }, {5, 6}, false},
      {"asked to close", [](auto& o, auto w) { o.RequestClose(w); }, {}, false},
  };
  for (const Case& c : cases) {
    if (c.needs_manager && !managed) continue;
    SCOPED_TRACE(c.name);
    clear_table();
    inspect::OtherClient other;
    gui::use_scripted_rows(*form, [&](int row, TForm2* window, bench::Pace& pace) {
      FakeClock::stop_after(20);
      FakeClock::on_read = [&, row] {
        if (FakeClock::reads == 2 && row == 5) c.act(other, Form2->Handle());
      };
      return bench::test_table<FakeClock, TForm2>()[row].run(window, pace);
    });
    for (const TestControls& t : kTestControls) (form.get()->*t.box)->SetChecked(false);
    for (int row : {4, 5, 6}) (form.get()->*kTestControls[row].box)->SetChecked(true);
    form->btn_spustit->Click();
    FakeClock::on_read = nullptr;
    for (int row : {4, 5, 6}) {
      SCOPED_TRACE(row);
      const bool discarded = std::count(c.discarded.begin(), c.discarded.end(), row) > 0;
      EXPECT_EQ(discarded, moduly[0].vysledek[kMeasuredResults[row]] == 0);
      EXPECT_EQ(discarded, (form.get()->*kTestControls[row].label)->Caption() == "n/a");
    }
    if (!c.discarded.empty()) {
      EXPECT_EQ("Dokončeno. Testovací okno nebylo celé vidět během testů: Elipsy, Pixely – výsledky nebyly uloženy.",
                form->lbl_informace->Caption());
    }
    EXPECT_EQ(nullptr, Form2);
  }
}

// A user rests the pointer on "Modul 1 ..." until its hint shows, then clicks the top edge of
// "Modul 2 ..." at once, through the X server's input: the click opens slot 2's dialog every
// time, under whatever desktop this runs, whether or not the hint lay there.
TEST_F(Desktop, AClickRightAfterAHintReachesTheButtonBelow) {
  form->PageControl1->SetActivePage(form->TabSheet4);
  inspect::Settle();
  const inspect::Box first = inspect::Bounds(form->slot_rows[1].nahrat);
  const inspect::Box second = inspect::Bounds(form->slot_rows[2].nahrat);
  constexpr int kTries = 10;
  int opened = 0;
  for (int i = 0; i < kTries; ++i) {
    inspect::MovePointer(form.get(), first.x + first.w / 2, first.y + first.h / 2);
    ASSERT_TRUE(inspect::RunUntil(inspect::TooltipShown)) << "try " << i;
    const size_t before = gui::dialog_requests().size();
    inspect::PointerClickAt(form.get(), second.x + second.w / 2, second.y + 1);
    // The dialog is answered by a cancel at once; a click lost to the hint opens none.
    opened += inspect::RunUntil([&] { return gui::dialog_requests().size() > before; }, 2);
  }
  std::printf("the dialog opened after %d of %d clicks under %s\n", opened, kTries,
              inspect::WindowManagerRunning() ? "a window manager" : "no window manager");
  EXPECT_EQ(kTries, opened);
  EXPECT_EQ("", form->slot_rows[2].path->Text());
  inspect::ParkPointer();
  inspect::Settle();
}
