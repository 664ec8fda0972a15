// The window library's controls as the main window uses them (platform/): labels, hints, the
// keyboard, colour boxes, gauges, glyphs, the open dialog and a handler that throws.
#include "tests/gui/gui_support.h"  // GoogleTest before the X headers and their macros

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "db/moduly.h"
#include "platform/display.h"
#include "tests/support/english.h"
#include "tests/support/scoped_env.h"

using gui::GuiTest;
using inspect::Key;

TEST_F(GuiTest, RightJustifiedResultGrowsToTheLeft) {
  TLabel* l = form->lbl_quicksort;
  const int left = l->Left();
  const int right = l->Left() + l->Width();
  l->SetCaption("123456789");
  EXPECT_EQ(right, l->Left() + l->Width());
  EXPECT_GT(l->Width(), 30);
  l->SetCaption("n/a");
  EXPECT_EQ(left, l->Left());
}

// A text from a file or a user: symbol and shortcut characters, and a trailing line feed.
TEST_F(GuiTest, CaptionsAreDrawnLiterally) {
  form->PageControl1->SetActivePage(form->TabSheet3);
  inspect::Settle();
  TLabel* l = form->lbl_info_email;
  auto snapshot = [&](const std::string& caption) {
    l->SetCaption(caption);
    l->Update();
    inspect::Box b = inspect::Bounds(l);
    return inspect::ReadRGB(form.get(), b.x, b.y, b.w, 13);
  };
  const std::string text = "A&B @-> x@y.cz";
  std::vector<unsigned char> drawn = snapshot(text);
  // The reference: the same text drawn by hand with symbols and shortcuts off.
  EXPECT_EQ(inspect::RenderReference(text, l->Width(), 13, l->Font().Size), drawn);
  // A trailing line feed does not move the first line.
  EXPECT_EQ(drawn, snapshot(text + "\n"));
  // And the text is there at all: a blank label differs.
  EXPECT_NE(drawn, snapshot(""));
}

// A translation that repeats a path twenty thousand times, or a caption of a megabyte: the message
// box is cut to what the screen holds and lies on it, a label keeps a bounded caption, and the
// X server is never sent a request too long for it (the program would end on the error).
TEST_F(GuiTest, TextsTooLongForTheScreenAreCutInMessageBoxesAndLabels) {
  const inspect::Box screen = inspect::ScreenWorkArea();
  std::string repeated;
  for (int i = 0; i < 20000; ++i)
    repeated += "/home/uživatel/Moduly/chybějící-modul-číslo-" + std::to_string(i) + ".zvn ";
  for (const std::string& text : {repeated, std::string(4 << 20, 'x'), std::string("Chyba: krátká zpráva.")}) {
    SCOPED_TRACE(text.size());
    const inspect::Box box = inspect::ShownMessageBox(text);
    EXPECT_GT(box.w, 0);
    EXPECT_GE(box.x, screen.x);
    EXPECT_GE(box.y, screen.y);
    EXPECT_LE(box.x + box.w, screen.x + screen.w);
    EXPECT_LE(box.y + box.h, screen.y + screen.h);
    if (text.size() < 100) {
      EXPECT_LT(box.h, screen.h / 4) << "a short message keeps a small box";
    }
  }
  form->PageControl1->SetActivePage(form->TabSheet3);
  TLabel* l = form->lbl_info_email;
  l->SetCaption(std::string(1 << 20, 'y'));
  EXPECT_GT(l->Caption().size(), 4000u);
  EXPECT_LE(l->Caption().size(), 8192u);
  EXPECT_EQ("…", l->Caption().substr(l->Caption().size() - 3));
  inspect::RedrawAll(form.get());
  inspect::Settle();
  l->SetCaption("jan@example.cz");
  EXPECT_EQ("jan@example.cz", l->Caption());
}

// The real pointer comes to rest on a control: its hint is shown HintPause later, and once shown
// it is hidden HintHidePause later, with the pause as it stands then. Time is not measured: the
// timers' delays are read and the hide timer is made to expire.
TEST_F(GuiTest, HintShowsOnRestAndHidesAfterItsPause) {
  inspect::Settle();
  EXPECT_FALSE(inspect::TooltipShown());
  EXPECT_LT(inspect::HintShowDelay(), 0);
  EXPECT_LT(inspect::HintHideDelay(), 0);
  struct Case {
    TControl* control;
    int hide_pause_ms;
    double hide_delay;
  } cases[] = {{form->btn_spustit, 10000, 10.0}, {form->chk_quicksort, 2000, 2.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(gui::where(c.control));
    Application->SetHintHidePause(c.hide_pause_ms);
    const inspect::Box b = inspect::Bounds(c.control);
    inspect::MovePointer(form.get(), b.x + 5, b.y + 5);
    ASSERT_TRUE(inspect::RunUntil([] { return inspect::HintShowDelay() >= 0; }));
    EXPECT_DOUBLE_EQ(0.1, inspect::HintShowDelay());
    ASSERT_TRUE(inspect::RunUntil(inspect::TooltipShown));
    EXPECT_EQ(c.control->Hint(), inspect::ShownTooltip());
    EXPECT_LT(inspect::HintShowDelay(), 0);
    EXPECT_DOUBLE_EQ(c.hide_delay, inspect::HintHideDelay());
    inspect::ExpireHintHideTimer();
    inspect::Settle();
    EXPECT_FALSE(inspect::TooltipShown());
    EXPECT_LT(inspect::HintHideDelay(), 0);
  }
  Application->SetHintHidePause(10000);
  inspect::MovePointer(form.get(), 0, 0);
  inspect::Settle();
}

// A hint goes as soon as the pointer leaves its control, or the control takes a click or a key,
// and does not come back while the pointer stays on the control.
TEST_F(GuiTest, HintGoesWhenThePointerLeavesOrTheControlIsUsed) {
  const inspect::Box b = inspect::Bounds(form->chk_quicksort);
  auto rest_on_box = [&] {
    inspect::MovePointer(form.get(), b.x + 5, b.y + 5);
    return inspect::RunUntil(inspect::TooltipShown);
  };
  struct Case {
    const char* what;
    std::function<void()> act;
  } cases[] = {
      {"the pointer moves to a place without a hint", [&] { inspect::MovePointer(form.get(), 2, 2); }},
      {"the pointer moves to another control",
       [&] {
         const inspect::Box other = inspect::Bounds(form->chk_transpozice);
         inspect::MovePointer(form.get(), other.x + 5, other.y + 5);
       }},
      {"a click", [&] { inspect::PointerClick(form->chk_quicksort); }},
      {"a key", [&] { inspect::PressKey(form.get(), Key::Space); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    inspect::MovePointer(form.get(), 2, 2);
    inspect::Settle();
    ASSERT_TRUE(rest_on_box());
    c.act();
    EXPECT_TRUE(inspect::RunUntil([&] { return inspect::ShownTooltip() != form->chk_quicksort->Hint(); }));
    // Well past the hint pause: a hint of the same control does not come back by itself.
    inspect::RunUntil([] { return false; }, 0.3);
    EXPECT_NE(form->chk_quicksort->Hint(), inspect::ShownTooltip());
  }
  form->chk_quicksort->SetChecked(true);
  inspect::MovePointer(form.get(), 0, 0);
  inspect::Settle();
}

// A hint that cannot help lying over another control takes no click: the X server hands the
// click to the control under it, as a user's click through the server's input.
TEST(Hints, AClickOnAHintReachesTheControlUnderIt) {
  inspect::ParkPointer();
  TForm form(200, 80, TFormStyle{});
  // Three rows of three buttons with hardly a gap: every place beside the middle one covers one.
  std::vector<TButton*> buttons;
  int clicked = -1;
  for (int i = 0; i < 9; ++i) {
    auto* b = new TButton(&form, 4 + 64 * (i % 3), 4 + 24 * (i / 3), 62, 22, std::to_string(i));
    b->OnClick = [&clicked, i](TObject*) { clicked = i; };
    buttons.push_back(b);
  }
  TButton* middle = buttons[4];
  middle->SetHint("A hint longer than any button of the grid is wide");
  form.Show();
  inspect::Settle();
  const inspect::Box m = inspect::Bounds(middle);
  inspect::MovePointer(&form, m.x + 5, m.y + 5);
  ASSERT_TRUE(inspect::RunUntil(inspect::TooltipShown));
  inspect::Box hint{};
  ASSERT_TRUE(inspect::ShownHintBounds(hint));
  // A point of another button under the hint, in the window's pixels.
  int target = -1, x = 0, y = 0;
  for (int i = 0; i < 9 && target < 0; ++i) {
    const inspect::Box b = inspect::ScreenBounds(buttons[i]);
    const int left = std::max(b.x, hint.x), right = std::min(b.x + b.w, hint.x + hint.w);
    const int top = std::max(b.y, hint.y), bottom = std::min(b.y + b.h, hint.y + hint.h);
    if (i == 4 || left >= right || top >= bottom) continue;
    target = i;
    const inspect::Box in_window = inspect::Bounds(buttons[i]);
    x = (left + right) / 2 - (b.x - in_window.x);
    y = (top + bottom) / 2 - (b.y - in_window.y);
  }
  ASSERT_NE(-1, target) << "the hint covers no other button";
  inspect::PointerClickAt(&form, x, y);
  EXPECT_TRUE(inspect::RunUntil([&] { return clicked != -1; }));
  EXPECT_EQ(target, clicked);
  EXPECT_FALSE(inspect::TooltipShown());
  inspect::ParkPointer();
  inspect::Settle();
}

// Tab walks the sheet's controls and then the row of tabs, round and round; Shift+Tab
// walks back. A sheet with nothing to focus keeps the keyboard on the row.
TEST_F(GuiTest, TabCyclesThroughTheSheetAndTheRowOfTabs) {
  struct Case {
    TTabSheet* sheet;
    TControl* first;  // nullptr: nothing on the sheet takes the keyboard
    TControl* last;
  } cases[] = {
      {form->TabSheet1, form->chk_quicksort, form->btn_spustit},
      {form->TabSheet2, form->module_fields[0].edit, form->btn_vymazat},
      {form->TabSheet3, nullptr, nullptr},
      {form->TabSheet4, form->slot_rows[1].nahrat, form->slot_rows[6].smazat},
      {form->TabSheet5, nullptr, nullptr},
  };
  Form1UnderTest* f = form.get();
  TPageControl* row = form->PageControl1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheet->Caption());
    row->SetActivePage(c.sheet);
    gui::messages().clear();
    inspect::Settle();
    if (!c.first) {
      inspect::Focus(row);
      inspect::PressKey(f, Key::Tab);
      EXPECT_TRUE(inspect::FocusIsOn(row));
      inspect::PressKey(f, Key::Tab, inspect::kShift);
      EXPECT_TRUE(inspect::FocusIsOn(row));
      continue;
    }
    inspect::Focus(c.last);
    ASSERT_TRUE(inspect::HasFocus(c.last));
    inspect::PressKey(f, Key::Tab);
    EXPECT_TRUE(inspect::FocusIsOn(row));
    inspect::PressKey(f, Key::Tab);
    EXPECT_TRUE(inspect::HasFocus(c.first));
    inspect::PressKey(f, Key::Tab, inspect::kShift);
    EXPECT_TRUE(inspect::FocusIsOn(row));
    inspect::PressKey(f, Key::Tab, inspect::kShift);
    EXPECT_TRUE(inspect::HasFocus(c.last));
    EXPECT_EQ(c.sheet, row->ActivePage());  // plain Tab never changes the sheet
  }
}

// Each field of the module form is one Tab stop, the two combo boxes included: the
// keyboard lands in their text, never on their arrow buttons. Up and Down there step
// through the list, as the arrow's menu would.
TEST_F(GuiTest, EachComboBoxIsOneTabStopAndItsArrowKeysStepThroughTheList) {
  for (result::Index r : kMeasuredResults) moduly[0].vysledek[r] = 1;  // "Uložit modul..." takes the keyboard too
  form->PageControl1->SetActivePage(form->TabSheet2);
  gui::messages().clear();
  inspect::Settle();
  const std::vector<TControl*> order = {
      form->module_fields[0].edit,  form->module_fields[2].edit, form->module_fields[1].edit,
      form->module_fields[3].edit,  form->module_fields[4].edit, form->module_fields[5].combo,
      form->module_fields[6].combo, form->btn_ulozitm,           form->btn_vymazat};
  // The control itself holds the keyboard: an edit or button, or a combo box's text field.
  auto holds_keyboard = [](TControl* c) {
    if (auto* combo = dynamic_cast<TComboBox*>(c)) return combo->Focused();
    return inspect::FocusIsOn(c);
  };
  inspect::Focus(order.front());
  for (size_t i = 1; i < order.size(); ++i) {
    inspect::PressKey(form.get(), Key::Tab);
    EXPECT_TRUE(holds_keyboard(order[i])) << "Tab stop " << i;
  }
  for (size_t i = order.size() - 1; i-- > 0;) {
    inspect::PressKey(form.get(), Key::Tab, inspect::kShift);
    EXPECT_TRUE(holds_keyboard(order[i])) << "Shift+Tab stop " << i;
  }

  struct Step {
    const char* start;  // the text before the key
    Key key;
    const char* after;
  };
  const std::vector<std::pair<TComboBox*, std::vector<Step>>> combos = {
      {form->module_fields[5].combo,
       {{"", Key::Down, "32 MB"},
        {"32 MB", Key::Down, "64 MB"},
        {"64 MB", Key::Up, "32 MB"},
        {"32 MB", Key::Up, "32 MB"},
        {"1024 MB", Key::Down, "1024 MB"},
        {"2 GB", Key::Up, "32 MB"}}},
      {form->module_fields[6].combo,
       {{"Windows XP", Key::Up, "Windows 2000"}, {"Windows XP", Key::Down, "Windows XP"}}},
  };
  for (const auto& [combo, steps] : combos) {
    for (const Step& st : steps) {
      SCOPED_TRACE(std::string(st.start) + (st.key == Key::Up ? " Up" : " Down"));
      combo->SetText(st.start);
      combo->SetFocus();
      inspect::PressKey(form.get(), st.key);
      EXPECT_EQ(st.after, combo->Text());
      EXPECT_TRUE(combo->Focused());
    }
  }
  EXPECT_TRUE(gui::messages().empty());
}

TEST_F(GuiTest, CtrlTabBringsTheNextSheetToTheFrontAndRunsItsOnShow) {
  std::map<TTabSheet*, int> shown;
  for (int i = 0; i < 5; ++i) {
    TTabSheet* s = form->PageControl1->Pages(i);
    TNotifyEvent own = s->OnShow;
    s->OnShow = [&shown, s, own](TObject* sender) {
      ++shown[s];
      if (own) own(sender);
    };
  }
  std::strcpy(moduly[2].prezdivka, "Beta");
  inspect::Focus(form->chk_scitani);
  struct Step {
    int modifiers;
    TTabSheet* expected;
  } steps[] = {
      {inspect::kCtrl, form->TabSheet2},
      {inspect::kCtrl, form->TabSheet3},
      {inspect::kCtrl, form->TabSheet4},
      {inspect::kCtrl, form->TabSheet5},
      {inspect::kCtrl, form->TabSheet1},  // round to the first
      {inspect::kCtrl | inspect::kShift, form->TabSheet5},
      {inspect::kCtrl | inspect::kShift, form->TabSheet4},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.expected->Caption());
    int before = shown[s.expected];
    inspect::PressKey(form.get(), Key::Tab, s.modifiers);
    EXPECT_EQ(s.expected, form->PageControl1->ActivePage());
    EXPECT_EQ(before + 1, shown[s.expected]);
    // The control that had the keyboard is hidden now: the row of tabs takes it.
    EXPECT_TRUE(inspect::FocusIsOn(form->PageControl1));
  }
  // The sheets' own OnShow ran: the module tab's check and the database view's names.
  EXPECT_EQ((std::vector<std::string>{"Pro uložení modulu je nutné spustit všechny testy."}), gui::messages());
  EXPECT_EQ("Beta", form->database_rows[2].name->Caption());
}

TEST_F(GuiTest, ReturnOnAFocusedButtonPressesItAsSpaceDoes) {
  int clicks = 0;
  TButton* buttons[] = {form->btn_reset, form->slot_rows[3].smazat};  // a button and a button with a glyph
  for (TButton* b : buttons) b->OnClick = [&clicks](TObject*) { ++clicks; };
  form->PageControl1->SetActivePage(form->TabSheet4);
  inspect::Settle();
  for (TButton* b : buttons) {
    SCOPED_TRACE(gui::where(b));
    for (Key k : {Key::Space, Key::Return}) {
      clicks = 0;
      inspect::Focus(b);
      inspect::PressKey(form.get(), k);
      EXPECT_EQ(1, clicks);
    }
    // Ctrl+Return is not a press.
    clicks = 0;
    inspect::PressKey(form.get(), Key::Return, inspect::kCtrl);
    EXPECT_EQ(0, clicks);
  }
}

TEST_F(GuiTest, ColourBoxOffersTwentyNamedColoursAndReportsUnlistedValues) {
  const char* names[] = {"Black", "Maroon", "Green",       "Olive",    "Navy",   "Purple",  "Teal",
                         "Gray",  "Silver", "Red",         "Lime",     "Yellow", "Blue",    "Fuchsia",
                         "Aqua",  "White",  "Money Green", "Sky Blue", "Cream",  "Med Gray"};
  const TColor values[] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000,
                           0x808080, 0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF,
                           0xFFFF00, 0xFFFFFF, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0};
  for (int i = 0; i < 20; ++i) {
    EXPECT_STREQ(names[i], kColorBoxColors[i].name);
    EXPECT_EQ(values[i], kColorBoxColors[i].value);
  }
  EXPECT_EQ(20, inspect::ItemCount(form->slot_rows[2].colour));  // and no entry for another colour

  TColorBox* box = form->slot_rows[2].colour;
  box->SetSelected(clMoneyGreen);
  EXPECT_EQ(16, box->ItemIndex());
  EXPECT_EQ(clMoneyGreen, box->Selected());
  // Not in the list: no entry selected; the value itself until shown, then 0xFF000000.
  box->SetSelected(0x123456);
  EXPECT_EQ(-1, box->ItemIndex());
  EXPECT_FALSE(box->Displayed());
  EXPECT_EQ(0x123456, box->Selected());
  form->PageControl1->SetActivePage(form->TabSheet4);
  inspect::Settle();
  EXPECT_TRUE(box->Displayed());
  EXPECT_EQ(static_cast<TColor>(0xFF000000u), box->Selected());
}

TEST_F(GuiTest, GaugeFillsItsShareOfTheRange) {
  struct Case {
    int max, progress, percent;
  } cases[] = {
      {0, 0, 0},                                      // max equals min: nothing filled
      {100, 100, 100}, {400, 200, 50}, {1000, 9, 0},  // below 1 %: empty though not zero
      {100, 250, 100},                                // clamped at the maximum
  };
  TCGauge* g = form->database_rows[0].bar;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.max * 1000 + c.progress);
    g->SetMaxValue(c.max);
    g->SetProgress(c.progress);
    EXPECT_EQ(c.percent, g->PercentDone());
    EXPECT_EQ((169 - 2) * c.percent / 100, g->FilledWidth());
  }
  g->SetMaxValue(1000);
  g->SetProgress(800);
  g->SetMaxValue(500);  // a lower maximum pulls the progress down with it
  EXPECT_EQ(500, g->Progress());
  g->SetProgress(-5);
  EXPECT_EQ(0, g->Progress());

  // On screen: black frame, the filled part in the fore colour, the rest in the back colour.
  form->PageControl1->SetActivePage(form->TabSheet3);
  g->SetMaxValue(100);
  g->SetProgress(50);
  g->SetForeColor(clRed);
  inspect::Settle();
  inspect::Box b = inspect::Bounds(g);
  EXPECT_EQ(clBlack, inspect::PixelAt(form.get(), b.x, b.y + 8));
  EXPECT_EQ(clRed, inspect::PixelAt(form.get(), b.x + 5, b.y + 3));
  EXPECT_EQ(clSilver, inspect::PixelAt(form.get(), b.x + 160, b.y + 3));
}

// A see-through label repainted on its own must not draw its text over the old text.
TEST_F(GuiTest, RepaintingAScoreLabelRepaintsTheBarUnderIt) {
  form->PageControl1->SetActivePage(form->TabSheet3);
  inspect::Settle();
  TLabel* l = form->database_rows[2].marks;
  l->SetCaption("4300");
  for (int i = 0; i < 3; ++i) l->Update();
  inspect::Box b = inspect::Bounds(l);
  std::vector<unsigned char> incremental = inspect::ReadRGB(form.get(), b.x, b.y, b.w, b.h);
  inspect::RedrawAll(form.get());
  EXPECT_EQ(inspect::ReadRGB(form.get(), b.x, b.y, b.w, b.h), incremental);
}

// The red cross of a delete button sits in the middle of the button.
TEST_F(GuiTest, TheCrossOfADeleteButtonIsCentred) {
  form->PageControl1->SetActivePage(form->TabSheet4);
  inspect::Settle();
  for (TBitBtn* b : {form->slot_rows[1].smazat, form->slot_rows[6].smazat}) {
    SCOPED_TRACE(gui::where(b));
    inspect::Box box = inspect::Bounds(b);
    std::vector<unsigned char> rgb = inspect::ReadRGB(form.get(), box.x, box.y, box.w, box.h);
    int top = box.h, bottom = -1, left = box.w, right = -1;
    for (int y = 0; y < box.h; ++y)
      for (int x = 0; x < box.w; ++x) {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * box.w + x) * 3];
        if (p[0] > 150 && p[1] < 80 && p[2] < 80) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
          left = std::min(left, x);
          right = std::max(right, x);
        }
      }
    ASSERT_GE(bottom, 0) << "no red cross";
    // The glyph's middle within a pixel of the button's middle, both ways.
    EXPECT_NEAR(box.h - 1, top + bottom, 2);
    EXPECT_NEAR(box.w - 1, left + right, 2);
  }
  gui::maybe_screenshot(form.get(), "nastaveni-delete-buttons");
}

// The open dialog, titled "Otevřít", takes only a file that exists; a name typed into it
// that names no file is refused with a message and brings the dialog back, in the folder
// the user was looking at.
TEST_F(GuiTest, TheOpenDialogTakesOnlyAFileThatExists) {
  const std::string dir = gui::program_dir();
  write_file(dir + "a.zvn", "Alfa\r\n\r\n\r\n\r\n\r\n\r\n\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n");
  mkdir((dir + "folder.zvn").c_str(), 0755);
  mkdir((dir + "Modules").c_str(), 0755);
  struct Case {
    const char* what;
    std::vector<std::string> answers;  // "" cancels
    std::string loaded;                // what lands in the path field; "" for nothing
  } cases[] = {
      {"a missing file, then an existing one", {dir + "typed.zvn", dir + "a.zvn"}, dir + "a.zvn"},
      {"a missing file, then a cancel", {dir + "typed.zvn", ""}, ""},
      {"a folder is not a file", {dir + "folder.zvn", ""}, ""},
      {"a missing folder", {dir + "nowhere/typed.zvn", ""}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form->slot_rows[4].smazat->Click();
    gui::dialog_requests().clear();
    gui::messages().clear();
    for (const std::string& a : c.answers) gui::dialog_answers().push_back(a);
    form->slot_rows[4].nahrat->Click();
    EXPECT_TRUE(gui::dialog_answers().empty());
    ASSERT_EQ(c.answers.size(), gui::dialog_requests().size());
    EXPECT_EQ(dir + "Modules", gui::dialog_requests()[0].initial_dir);
    // Asked again where the refused name was, when that folder exists.
    std::string refused_folder = c.answers[0].substr(0, c.answers[0].rfind('/') + 1);
    struct stat st;
    bool folder_exists = stat(refused_folder.c_str(), &st) == 0;
    EXPECT_EQ(folder_exists ? refused_folder : dir + "Modules", gui::dialog_requests()[1].initial_dir);
    EXPECT_EQ(c.loaded, form->slot_rows[4].path->Text());
    EXPECT_EQ(c.loaded.empty() ? '\0' : 'A', moduly[4].prezdivka[0]);
    EXPECT_EQ(std::vector<std::string>{"Soubor " + c.answers[0] + " nebyl nalezen."}, gui::messages());
    for (const FileDialogRequest& r : gui::dialog_requests()) EXPECT_EQ("Otevřít", r.title);
  }
  // The refused name never reaches the saved settings either.
  form->btn_ulozit->Click();
  EXPECT_EQ(std::string::npos, read_file(dir + "Zorvan.cfg").find("typed"));
}

// A file dialog runs in the program's language, as the variables GTK reads its own from say it
// (LANGUAGE, and a locale under which gettext reads it where the caller's is C), and what it
// writes to stderr, as GTK's warnings, goes nowhere; both are as they were afterwards.
TEST_F(GuiTest, AFileDialogSpeaksTheProgramsLanguageAndKeepsStderrQuiet) {
  ScopedEnv lang("LANG", "C");
  ScopedEnv all("LC_ALL", nullptr);
  ScopedEnv language("LANGUAGE", "de");
  struct Seen {
    std::string language, lc_all;
  };
  std::vector<Seen> seen;
  const PlatformSeams saved = Seams();
  Seams().file_dialog = [&](const FileDialogRequest&, std::string&) {
    seen.push_back({getenv("LANGUAGE") ? getenv("LANGUAGE") : "", getenv("LC_ALL") ? getenv("LC_ALL") : ""});
    std::fprintf(stderr, "(zorvan): Gtk-WARNING **: Attempting to store changes into recently-used.xbel\n");
    return false;
  };
  testing::internal::CaptureStderr();
  form->slot_rows[1].nahrat->Click();
  {
    EnglishTexts english;
    form->slot_rows[1].nahrat->Click();
  }
  std::fprintf(stderr, "after the dialogs\n");
  const std::string err = testing::internal::GetCapturedStderr();
  Seams() = saved;
  ASSERT_EQ(2u, seen.size());
  EXPECT_EQ("cs", seen[0].language);
  EXPECT_EQ("en", seen[1].language);
  for (const Seen& s : seen) EXPECT_EQ("C.UTF-8", s.lc_all);
  EXPECT_EQ("after the dialogs\n", err);
  EXPECT_STREQ("de", getenv("LANGUAGE"));
  EXPECT_EQ(nullptr, getenv("LC_ALL"));
}

TEST_F(GuiTest, AnExceptionInAHandlerIsShownAndTheProgramGoesOn) {
  form->btn_reset->OnClick = [](TObject*) { throw std::runtime_error("Porucha @ A&B"); };
  form->btn_reset->Click();
  form->btn_reset->OnClick = [](TObject*) { throw 42; };  // not an exception: shown with an empty message
  form->btn_reset->Click();
  EXPECT_EQ((std::vector<std::string>{"Porucha @ A&B", ""}), gui::messages());
  EXPECT_TRUE(form->btn_spustit->Enabled());
}

// The X server is the process holding the other end of the display connection: this Xvfb, or,
// under scripts/with_weston.sh, Xwayland, although there the compositor listened on the socket.
TEST(XServer, IsTheProcessHoldingTheOtherEndOfTheConnection) {
  const char* expected = std::getenv("ZORVAN_X_SERVER");
  std::string why;
  ASSERT_TRUE(open_x_display(why)) << why;
  const std::optional<int> pid = x_server_pid();
  ASSERT_TRUE(pid);
  EXPECT_EQ(x_server_name(), expected && *expected ? expected : "Xvfb");
  EXPECT_EQ(read_file("/proc/" + std::to_string(*pid) + "/comm"), x_server_name() + "\n");
}
