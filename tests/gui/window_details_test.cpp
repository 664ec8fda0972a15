// Details of the main window that a user meets by hand: hints under the pointer, the
// keyboard, captions that fit, glyphs, the open dialog, long texts and hover colours.
#include "tests/gui/gui_support.h"  // GoogleTest before the X headers and their macros

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <map>

#include "db/moduly.h"
#include "tests/support/privileges.h"

using gui::GuiTest;
using inspect::Key;

namespace {

// Handles events until the condition holds; the limit only bounds the wait for a
// slow window system and is never measured.
bool wait_until(const std::function<bool()>& done, double seconds = 5.0) { return inspect::RunUntil(done, seconds); }

void collect_labels(const TWinControl* c, std::vector<TLabel*>& out) {
  for (TControl* child : c->Controls()) {
    if (auto* l = dynamic_cast<TLabel*>(child)) out.push_back(l);
    if (auto* w = dynamic_cast<TWinControl*>(child)) collect_labels(w, out);
  }
}

std::string where(const TControl* c) {
  return std::to_string(c->WindowX()) + "," + std::to_string(c->WindowY());
}

}  // namespace

// The pointer rests on the part of each bar that no score label covers.
TEST_F(GuiTest, EveryScoreBarShowsItsHintUnderThePointer) {
  form->PageControl1->SetActivePage(form->TabSheet3);
  inspect::Settle();
  TCGauge* bars[] = {form->cgg_tento,      form->cgg_modul1,     form->cgg_modul2,     form->cgg_modul3,
                     form->cgg_modul4,     form->cgg_modul5,     form->cgg_modul6,     form->cgg_tento_gfx,
                     form->cgg_modul1_gfx, form->cgg_modul2_gfx, form->cgg_modul3_gfx, form->cgg_modul4_gfx,
                     form->cgg_modul5_gfx, form->cgg_modul6_gfx};
  const std::string hint = "Znázorňuje graficky počet získaných bodů v porovnání s ostatními moduly.";
  for (TCGauge* bar : bars) {
    SCOPED_TRACE(where(bar));
    inspect::MovePointer(form.get(), 0, 0);
    wait_until([] { return !inspect::TooltipShown(); });
    inspect::Box b = inspect::Bounds(bar);
    inspect::MovePointer(form.get(), b.x + b.w - 20, b.y + b.h / 2);
    if (bar->ShowHint()) {
      EXPECT_TRUE(wait_until([&] { return inspect::ShownTooltip() == hint; })) << inspect::ShownTooltip();
    } else {
      // Row 5 keeps the text but shows no hint: give it well over the hint pause.
      wait_until([] { return false; }, 0.5);
      EXPECT_EQ("", inspect::ShownTooltip());
    }
  }
  inspect::MovePointer(form.get(), 0, 0);
  wait_until([] { return !inspect::TooltipShown(); });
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
      {form->TabSheet2, form->edt_prezdivka, form->btn_vymazat},
      {form->TabSheet3, nullptr, nullptr},
      {form->TabSheet4, form->btn_nahrat1, form->btn_smazat6},
      {form->TabSheet5, nullptr, nullptr},
  };
  TForm1* f = form.get();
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
  const std::vector<TControl*> order = {form->edt_prezdivka, form->edt_email,    form->edt_jmeno,
                                        form->edt_procesor,  form->edt_gfxkarta, form->edt_pamet,
                                        form->edt_system,    form->btn_ulozitm,  form->btn_vymazat};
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
      {form->edt_pamet,
       {{"", Key::Down, "32 MB"},
        {"32 MB", Key::Down, "64 MB"},
        {"64 MB", Key::Up, "32 MB"},
        {"32 MB", Key::Up, "32 MB"},
        {"1024 MB", Key::Down, "1024 MB"},
        {"2 GB", Key::Up, "32 MB"}}},
      {form->edt_system, {{"Windows XP", Key::Up, "Windows 2000"}, {"Windows XP", Key::Down, "Windows XP"}}},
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
      {inspect::kCtrl, form->TabSheet2}, {inspect::kCtrl, form->TabSheet3},
      {inspect::kCtrl, form->TabSheet4}, {inspect::kCtrl, form->TabSheet5},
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
  EXPECT_EQ("Beta", form->lbl_modul2->Caption());
}

TEST_F(GuiTest, ReturnOnAFocusedButtonPressesItAsSpaceDoes) {
  int clicks = 0;
  TButton* buttons[] = {form->btn_reset, form->btn_smazat3};  // a button and a button with a glyph
  for (TButton* b : buttons) b->OnClick = [&clicks](TObject*) { ++clicks; };
  form->PageControl1->SetActivePage(form->TabSheet4);
  inspect::Settle();
  for (TButton* b : buttons) {
    SCOPED_TRACE(where(b));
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

// Every label of a fixed size holds its caption: on one line within its width, or
// wrapped within its height.
TEST_F(GuiTest, FixedSizeLabelsHoldTheirCaptions) {
  std::vector<TLabel*> labels;
  collect_labels(form.get(), labels);
  ASSERT_GT(labels.size(), 50u);
  auto check = [&] {
    for (TLabel* l : labels) {
      if (l->AutoSize()) continue;
      SCOPED_TRACE(l->Caption() + " at " + where(l));
      inspect::Box text = inspect::CaptionExtent(l);
      EXPECT_LE(text.w, l->Width());
      EXPECT_LE(text.h, l->Height());
    }
  };
  check();
  // The texts the info group shows for an empty slot.
  form->PageControl1->SetActivePage(form->TabSheet3);
  gui::maybe_screenshot(form.get(), "databaze-info-start");
  inspect::MouseEnter(form->lbl_modul3);
  EXPECT_EQ("Modul není načten...", form->lbl_info_jmeno->Caption());
  check();
}

// The red cross of a delete button sits in the middle of the button.
TEST_F(GuiTest, TheCrossOfADeleteButtonIsCentred) {
  form->PageControl1->SetActivePage(form->TabSheet4);
  inspect::Settle();
  for (TBitBtn* b : {form->btn_smazat1, form->btn_smazat6}) {
    SCOPED_TRACE(where(b));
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
    form->btn_smazat4->Click();
    gui::dialog_requests().clear();
    gui::messages().clear();
    for (const std::string& a : c.answers) gui::dialog_answers().push_back(a);
    form->btn_nahrat4->Click();
    EXPECT_TRUE(gui::dialog_answers().empty());
    ASSERT_EQ(c.answers.size(), gui::dialog_requests().size());
    EXPECT_EQ(dir + "Modules", gui::dialog_requests()[0].initial_dir);
    // Asked again where the refused name was, when that folder exists.
    std::string refused_folder = c.answers[0].substr(0, c.answers[0].rfind('/') + 1);
    struct stat st;
    bool folder_exists = stat(refused_folder.c_str(), &st) == 0;
    EXPECT_EQ(folder_exists ? refused_folder : dir + "Modules", gui::dialog_requests()[1].initial_dir);
    EXPECT_EQ(c.loaded, form->edt_modul4->Text());
    EXPECT_EQ(c.loaded.empty() ? '\0' : 'A', moduly[4].prezdivka[0]);
    EXPECT_EQ(std::vector<std::string>{"Soubor " + c.answers[0] + " nebyl nalezen."}, gui::messages());
    for (const FileDialogRequest& r : gui::dialog_requests()) EXPECT_EQ("Otevřít", r.title);
  }
  // The refused name never reaches the saved settings either.
  form->btn_ulozit->Click();
  EXPECT_EQ(std::string::npos, read_file(dir + "Zorvan.cfg").find("typed"));
}

// A module file that exists but cannot be read: the slot keeps its module, the path
// field shows the file, and the message names it.
TEST_F(GuiTest, LoadingAnUnreadableFileKeepsTheSlotButShowsThePathUnprivileged) {
  SKIP_UNLESS_UNPRIVILEGED();
  const std::string dir = gui::program_dir();
  write_file(dir + "a.zvn", "Alfa\r\n\r\n\r\n\r\n\r\n\r\n\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n");
  gui::dialog_answers().push_back(dir + "a.zvn");
  form->btn_nahrat2->Click();
  const std::string locked = dir + "locked.zvn";
  write_file(locked, "Beta\r\n");
  chmod(locked.c_str(), 0);
  gui::dialog_answers().push_back(locked);
  form->btn_nahrat2->Click();
  EXPECT_EQ((std::vector<std::string>{"Chyba: Nelze otevřít modul " + locked}), gui::messages());
  EXPECT_EQ(locked, form->edt_modul2->Text());
  EXPECT_STREQ("Alfa\n", moduly[2].prezdivka);
}

// A nickname far wider than its row stays inside the page: nothing of it on the page
// frame or the window's margin, on this tab or on the next one shown.
TEST_F(GuiTest, ALongNicknameStaysInsideItsPage) {
  TForm1* f = form.get();
  TPageControl* pages = form->PageControl1;
  inspect::Box row = inspect::Bounds(form->lbl_modul1);
  // From the right edge of the sheet's client area (the page's 458 pixels less its
  // frame) to the window's edge.
  constexpr int kSheetClientWidth = 450;
  const int strip_x = form->TabSheet3->ClientX() + kSheetClientWidth;
  const int strip_w = inspect::WindowBounds(f).w - strip_x;
  // Pixels are compared with ==, as EXPECT_EQ would print every byte of a mismatch.
  auto strip = [&] { return inspect::ReadRGB(f, strip_x, row.y, strip_w, row.h); };
  auto whole = [&] { return inspect::ReadRGB(f, 0, 0, inspect::WindowBounds(f).w, inspect::WindowBounds(f).h); };
  pages->SetActivePage(form->TabSheet4);
  inspect::RedrawAll(f);
  std::vector<unsigned char> settings_strip = strip();
  pages->SetActivePage(form->TabSheet3);
  inspect::RedrawAll(f);
  std::vector<unsigned char> view_strip = strip();

  std::memset(moduly[1].prezdivka, 'W', 78);
  pages->SetActivePage(form->TabSheet4);
  pages->SetActivePage(form->TabSheet3);
  inspect::Settle();
  ASSERT_EQ(std::string(78, 'W'), form->lbl_modul1->Caption());
  EXPECT_TRUE(view_strip == strip());
  gui::maybe_screenshot(f, "databaze-long-nickname");
  pages->SetActivePage(form->TabSheet4);
  inspect::Settle();
  EXPECT_TRUE(settings_strip == strip());
  gui::maybe_screenshot(f, "nastaveni-after-long-nickname");

  // Back to a short name: what is painted bit by bit equals a full repaint.
  vymaz_modul(1);
  pages->SetActivePage(form->TabSheet3);
  inspect::Settle();
  EXPECT_EQ("Modul 1", form->lbl_modul1->Caption());
  std::vector<unsigned char> painted = whole();
  inspect::RedrawAll(f);
  EXPECT_TRUE(whole() == painted);
}

// A click on another tab can reach the window before the pointer's motion off the
// name does; the name then never hears that the pointer left. Hiding its sheet counts
// as leaving.
TEST_F(GuiTest, ANameTurnsBlackAgainWhenItsSheetIsHidden) {
  for (TLabel* name : {form->lbl_tento, form->lbl_modul2}) {
    SCOPED_TRACE(name->Caption());
    form->PageControl1->SetActivePage(form->TabSheet3);
    inspect::Settle();
    inspect::MouseEnter(name);
    EXPECT_EQ(clBlue, name->Font().Color);
    std::string info = form->lbl_info_jmeno->Caption();
    form->PageControl1->SetActivePage(form->TabSheet4);
    EXPECT_EQ(clBlack, name->Font().Color);
    EXPECT_EQ(info, form->lbl_info_jmeno->Caption());  // leaving changes nothing else
    form->PageControl1->SetActivePage(form->TabSheet3);
    inspect::Settle();
    EXPECT_EQ(clBlack, name->Font().Color);
  }
}
