// The main window as app/Zorvan.cpp lays it out: frame, tabs, where controls stand, their texts,
// limits and hints, the keyboard order and what a user meets on each tab at start.
#include "tests/gui/gui_support.h"  // GoogleTest before the X headers and their macros

#include <stdlib.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "app/autor.h"
#include "db/module_texts.h"

using gui::GuiTest;

namespace {

// Handles events until the condition holds; the limit only bounds the wait for a
// slow window system and is never measured.
bool wait_until(const std::function<bool()>& done, double seconds = 5.0) { return inspect::RunUntil(done, seconds); }

// Layout units in pixels at a factor, both edges of a length rounded alike.
int pixels(int units, double factor) { return static_cast<int>(std::lround(units * factor)); }

}  // namespace

// The window as the desktop's scale draws it: what the layout must achieve holds at every factor.
class ScaledWindow : public GuiTest, public ::testing::WithParamInterface<double> {
 protected:
  void SetUp() override {
    inspect::SetScale(GetParam());
    GuiTest::SetUp();
  }
  void TearDown() override {
    GuiTest::TearDown();
    inspect::SetScale(1);
  }
};

INSTANTIATE_TEST_SUITE_P(Factors, ScaledWindow, ::testing::Values(1.0, 1.25, 1.5, 2.0),
                         [](const ::testing::TestParamInfo<double>& p) {
                           return "x" + std::to_string(static_cast<int>(p.param * 100));
                         });

TEST_P(ScaledWindow, WindowHasItsCaptionFixedClientSizeAndFirstTabInFront) {
  const double s = GetParam();
  inspect::Box w = inspect::WindowBounds(form.get());
  EXPECT_EQ(pixels(472, s), w.w);
  EXPECT_EQ(pixels(340, s), w.h);
  EXPECT_EQ(std::string("Zorvan Benchmark - ") + jmeno_autora, inspect::WindowTitle(form.get()));
  EXPECT_FALSE(inspect::Resizable(form.get()));
  EXPECT_TRUE(inspect::HasBorder(form.get()));
  EXPECT_EQ(form->TabSheet1, form->PageControl1->ActivePage());
  const char* captions[] = {"Testy", "Vytvořit nový modul", "Databáze", "Nastavení", "O programu"};
  ASSERT_EQ(5, form->PageControl1->PageCount());
  for (int i = 0; i < 5; ++i) EXPECT_EQ(captions[i], form->PageControl1->Pages(i)->Caption());
  // A window at the middle of the desktop: the same margin left and right.
  inspect::Box screen = inspect::ScreenWorkArea();
  EXPECT_NEAR(screen.x + (screen.w - w.w) / 2, w.x, 1);
}

// What the layout must achieve, over every control of the window: each lies inside the control
// that holds it, where the toolkit was told to put it, and covers none of its neighbours; the
// transparent score labels alone lie on their bars.
TEST_P(ScaledWindow, EveryControlLiesInsideItsContainerAndClearOfItsNeighbours) {
  const double s = GetParam();
  // Neighbours may share one unit: the check boxes, 25 high, stand 24 apart.
  const int shared = static_cast<int>(std::ceil(s));
  auto overlap = [shared](const inspect::Box& a, const inspect::Box& b) {
    const int w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const int h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > shared && h > shared;
  };
  auto transparent = [](const TControl* c) {
    auto* l = dynamic_cast<const TLabel*>(c);
    return l && l->Transparent();
  };
  int checked = 0;
  std::function<void(const TWinControl*)> walk = [&](const TWinControl* parent) {
    const std::vector<TControl*>& children = parent->Controls();
    for (size_t i = 0; i < children.size(); ++i) {
      const TControl* c = children[i];
      const inspect::Box box = inspect::Bounds(c);
      SCOPED_TRACE(gui::where(c));
      const int x = parent->ClientX() + c->Left(), y = parent->ClientY() + c->Top();
      EXPECT_EQ(pixels(x, s), box.x);
      EXPECT_EQ(pixels(y, s), box.y);
      EXPECT_EQ(pixels(x + c->Width(), s), box.x + box.w);
      EXPECT_EQ(pixels(y + c->Height(), s), box.y + box.h);
      if (parent != form.get()) {
        const inspect::Box outer = inspect::Bounds(parent);
        EXPECT_GE(box.x, outer.x);
        EXPECT_GE(box.y, outer.y);
        EXPECT_LE(box.x + box.w, outer.x + outer.w);
        EXPECT_LE(box.y + box.h, outer.y + outer.h);
      }
      // Sheets of a page control share its area; one is shown at a time.
      if (!dynamic_cast<const TTabSheet*>(c)) {
        for (size_t j = i + 1; j < children.size(); ++j) {
          if (!transparent(c) && !transparent(children[j])) {
            EXPECT_FALSE(overlap(box, inspect::Bounds(children[j]))) << "and " << gui::where(children[j]);
          }
        }
      }
      ++checked;
      if (auto* w = dynamic_cast<const TWinControl*>(c)) walk(w);
    }
  };
  walk(form.get());
  EXPECT_GT(checked, 130);
}

// Like rows line up: columns share their left edge and rows follow one another at one pitch in
// the order of their numbers; a label stands on the line of what it names.
TEST_F(GuiTest, RowsOfLikeControlsLineUpInTheirOrder) {
  Form1UnderTest* f = form.get();
  auto column = [](const std::vector<const TControl*>& cells) {
    for (const TControl* c : cells) EXPECT_EQ(cells[0]->Left(), c->Left()) << gui::where(c);
    for (size_t i = 2; i < cells.size(); ++i)
      EXPECT_EQ(cells[1]->Top() - cells[0]->Top(), cells[i]->Top() - cells[i - 1]->Top()) << gui::where(cells[i]);
    EXPECT_GT(cells[1]->Top(), cells[0]->Top());
  };
  // A label's middle lies within the height of the control of its row.
  auto same_line = [](const TControl* label, const TControl* of) {
    const int middle = label->Top() + label->Height() / 2;
    EXPECT_GE(middle, of->Top()) << gui::where(label);
    EXPECT_LE(middle, of->Top() + of->Height()) << gui::where(label);
  };

  std::vector<const TControl*> names, bars, marks, bars_gfx, marks_gfx;
  for (const Form1UnderTest::DatabaseRowControls& r : f->database_rows) {
    names.push_back(r.name);
    bars.push_back(r.bar);
    marks.push_back(r.marks);
    bars_gfx.push_back(r.bar_gfx);
    marks_gfx.push_back(r.marks_gfx);
    same_line(r.name, r.bar);
    // The number reads over the left part of its bar.
    EXPECT_GT(r.marks->Left(), r.bar->Left());
    EXPECT_LT(r.marks->Left(), r.bar->Left() + r.bar->Width() / 2);
    EXPECT_LT(r.bar->Left() + r.bar->Width(), r.bar_gfx->Left());
  }
  for (const auto& cells : {names, bars, marks, bars_gfx, marks_gfx}) column(cells);

  std::vector<const TControl*> deletes, loads, paths, colours;
  for (int n = 1; n < kSlotCount; ++n) {
    const Form1UnderTest::SlotControls& r = f->slot_rows[n];
    deletes.push_back(r.smazat);
    loads.push_back(r.nahrat);
    paths.push_back(r.path);
    colours.push_back(r.colour);
    EXPECT_LT(r.smazat->Left() + r.smazat->Width(), r.nahrat->Left());
    EXPECT_LT(r.nahrat->Left() + r.nahrat->Width(), r.path->Left());
    EXPECT_LT(r.path->Left() + r.path->Width(), r.colour->Left());
  }
  for (const auto& cells : {deletes, loads, paths, colours}) column(cells);
  // This computer's colour box heads the column of colours.
  EXPECT_EQ(f->slot_rows[1].colour->Left(), f->clb_tento->Left());
  EXPECT_LT(f->clb_tento->Top(), f->slot_rows[1].colour->Top());
  same_line(f->lbl_nastaveni, f->clb_tento);

  // The test rows in the order of the test table, each rate on the line of its box.
  std::vector<const TControl*> cpu_boxes, gfx_boxes;
  const TCheckBox* boxes[] = {f->chk_quicksort, f->chk_transpozice, f->chk_scitani, f->chk_nasobeni,
                              f->chk_obdelniky, f->chk_elipsy,      f->chk_pixely,  f->chk_horizontaly,
                              f->chk_vertikaly, f->chk_rotace};
  const TLabel* rates[] = {f->lbl_quicksort, f->lbl_transpozice, f->lbl_scitani,  f->lbl_nasobeni, f->lbl_obdelniky,
                           f->lbl_elipsy,    f->lbl_pixely,      f->lbl_horizont, f->lbl_vertikal, f->lbl_rotace};
  for (int i = 0; i < 10; ++i) {
    (i < 4 ? cpu_boxes : gfx_boxes).push_back(boxes[i]);
    EXPECT_EQ(boxes[i]->Parent(), rates[i]->Parent());
    same_line(rates[i], boxes[i]);
  }
  column(cpu_boxes);
  column(gfx_boxes);

  // The module form: each caption on the line of its field and left of it.
  for (const Form1UnderTest::ModuleField& field : f->module_fields) {
    const TControl* box = field.edit ? static_cast<const TControl*>(field.edit) : field.combo;
    EXPECT_EQ(field.caption->Parent(), box->Parent());
    same_line(field.caption, box);
    EXPECT_LT(field.caption->Left() + field.caption->Width(), box->Left()) << gui::where(field.caption);
  }
}

TEST_F(GuiTest, TabTestyStartsTickedWithNaResultsAndTheInitialStatusLine) {
  TCheckBox* boxes[] = {form->chk_quicksort, form->chk_transpozice, form->chk_scitani, form->chk_nasobeni,
                        form->chk_obdelniky, form->chk_elipsy,      form->chk_pixely,  form->chk_horizontaly,
                        form->chk_vertikaly, form->chk_rotace};
  const char* captions[] = {"Třídění pole - Quicksort",
                            "Transponování matice",
                            "Sčítání čísel",
                            "Násobení čísel",
                            "Obdélníky",
                            "Elipsy",
                            "Pixely",
                            "Horizontály",
                            "Vertikály",
                            "Rotace"};
  TLabel* results[] = {form->lbl_quicksort, form->lbl_transpozice, form->lbl_scitani, form->lbl_nasobeni,
                       form->lbl_obdelniky, form->lbl_elipsy,      form->lbl_pixely,  form->lbl_horizont,
                       form->lbl_vertikal,  form->lbl_rotace};
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(captions[i]);
    EXPECT_TRUE(boxes[i]->Checked());
    EXPECT_EQ(captions[i], boxes[i]->Caption());
    EXPECT_EQ("n/a", results[i]->Caption());
    EXPECT_EQ(taRightJustify, results[i]->Alignment());
  }
  EXPECT_EQ("Vyberte si prosím testy, které chcete spustit a poté klikněte na Spustit testy.",
            form->lbl_informace->Caption());
  EXPECT_EQ("Spuštění označených testů - každý test trvá přesně 10 sekund.", form->btn_spustit->Hint());
  EXPECT_EQ(std::string("Nejnovější verze programu Zorvan je k dispozici zdarma na ") + adresa_stranky,
            form->lbl_verze->Hint());
  EXPECT_TRUE(form->btn_spustit->Enabled());
}

TEST_F(GuiTest, OtherTabsStartAsLaidOut) {
  // Each box takes as many characters as the module's text allows; the texts that saving needs
  // have bold captions.
  for (int i = 0; i < kModuleTextCount; ++i) {
    const Form1UnderTest::ModuleField& field = form->module_fields[i];
    SCOPED_TRACE(kModuleTexts[i].key);
    EXPECT_EQ(kModuleTexts[i].limit, field.edit ? field.edit->MaxLength() : field.combo->MaxLength());
    EXPECT_EQ(kModuleTexts[i].required, field.caption->Font().Bold);
  }
  EXPECT_EQ(20, form->module_fields[0].edit->MaxLength());
  EXPECT_EQ(75, form->module_fields[6].combo->MaxLength());
  EXPECT_EQ((std::vector<std::string>{"32 MB", "64 MB", "128 MB", "256 MB", "512 MB", "1024 MB"}),
            form->module_fields[5].combo->Items());
  EXPECT_EQ(7u, form->module_fields[6].combo->Items().size());
  EXPECT_EQ("", form->module_fields[0].edit->Text());
  TLabel* names[] = {form->lbl_tento, form->database_rows[1].name, form->database_rows[6].name};
  EXPECT_EQ("Tento počítač", names[0]->Caption());
  EXPECT_EQ("Modul 1", names[1]->Caption());
  EXPECT_EQ("Modul 6", names[2]->Caption());
  EXPECT_EQ("0", form->database_rows[4].marks->Caption());
  EXPECT_TRUE(form->database_rows[4].marks->Transparent());
  EXPECT_EQ(100, form->database_rows[0].bar->MaxValue());
  EXPECT_EQ(clSilver, form->database_rows[0].bar->BackColor());
  EXPECT_FALSE(form->database_rows[0].bar->ShowText());
  EXPECT_FALSE(form->cgg_modul5->ShowHint());
  EXPECT_TRUE(form->database_rows[4].bar->ShowHint());
  EXPECT_EQ("Získáte myší přejetím přes název modulu...", form->lbl_info_jmeno->Caption());
  EXPECT_TRUE(form->slot_rows[3].path->ReadOnly());
  EXPECT_EQ("Modul 3 ...", form->slot_rows[3].nahrat->Caption());
  EXPECT_EQ(std::string("Autor programu: ") + jmeno_autora, form->lbl_autor->Caption());
  EXPECT_EQ(std::string("Zorvan stránka - ") + adresa_stranky, form->lbl_webova_stranka->Caption());
  const TColor defaults[] = {clRed, clWhite, clLime, clYellow, clBlue, clFuchsia, clAqua};
  TColorBox* boxes[] = {form->clb_tento,           form->slot_rows[1].colour, form->slot_rows[2].colour,
                        form->slot_rows[3].colour, form->slot_rows[4].colour, form->slot_rows[5].colour,
                        form->slot_rows[6].colour};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(defaults[i], boxes[i]->Selected());
}

TEST_F(GuiTest, TabOrderFollowsTheLayout) {
  // The toolkit moves the focus in the order of a group's children.
  using inspect::KeyboardIndex;
  EXPECT_LT(KeyboardIndex(form->module_fields[0].edit), KeyboardIndex(form->module_fields[2].edit));
  EXPECT_LT(KeyboardIndex(form->module_fields[2].edit), KeyboardIndex(form->module_fields[1].edit));
  EXPECT_LT(KeyboardIndex(form->slot_rows[6].nahrat), KeyboardIndex(form->slot_rows[1].path));
  EXPECT_LT(KeyboardIndex(form->slot_rows[6].colour), KeyboardIndex(form->btn_ulozit));
  EXPECT_LT(KeyboardIndex(form->btn_reset), KeyboardIndex(form->slot_rows[1].smazat));
  EXPECT_LT(KeyboardIndex(form->grp_matika), KeyboardIndex(form->btn_spustit));
}

// Every label of a fixed size holds its caption: on one line within its width, or
// wrapped within its height.
TEST_P(ScaledWindow, FixedSizeLabelsHoldTheirCaptions) {
  std::vector<TLabel*> labels;
  gui::collect_labels(form.get(), labels);
  ASSERT_GT(labels.size(), 50u);
  auto check = [&] {
    for (TLabel* l : labels) {
      if (l->AutoSize()) continue;
      SCOPED_TRACE(l->Caption() + " at " + gui::where(l));
      const inspect::Box text = inspect::CaptionExtent(l), box = inspect::Bounds(l);
      EXPECT_LE(text.w, box.w);
      EXPECT_LE(text.h, box.h);
    }
  };
  check();
  // The texts the info group shows for an empty slot.
  form->PageControl1->SetActivePage(form->TabSheet3);
  if (GetParam() == 1) gui::maybe_screenshot(form.get(), "databaze-info-start");
  inspect::MouseEnter(form->database_rows[3].name);
  EXPECT_EQ("Modul není načten...", form->lbl_info_jmeno->Caption());
  check();
}

// The pointer rests on the part of each bar that no score label covers.
TEST_F(GuiTest, EveryScoreBarShowsItsHintUnderThePointer) {
  form->PageControl1->SetActivePage(form->TabSheet3);
  inspect::Settle();
  TCGauge* bars[] = {form->database_rows[0].bar,     form->database_rows[1].bar,     form->database_rows[2].bar,
                     form->database_rows[3].bar,     form->database_rows[4].bar,     form->cgg_modul5,
                     form->database_rows[6].bar,     form->database_rows[0].bar_gfx, form->database_rows[1].bar_gfx,
                     form->database_rows[2].bar_gfx, form->database_rows[3].bar_gfx, form->database_rows[4].bar_gfx,
                     form->cgg_modul5_gfx,           form->database_rows[6].bar_gfx};
  const std::string hint = "Znázorňuje graficky počet získaných bodů v porovnání s ostatními moduly.";
  for (TCGauge* bar : bars) {
    SCOPED_TRACE(gui::where(bar));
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

TEST_F(GuiTest, HintsShowAfter100msAndHideAfterTenSeconds) {
  EXPECT_EQ(100, Application->HintPause());
  EXPECT_EQ(10000, Application->HintHidePause());
  EXPECT_EQ("", form->opd_nahrat->FileName);
}

TEST_P(ScaledWindow, ScreenshotsOfEveryTab) {
  TTabSheet* sheets[] = {form->TabSheet1, form->TabSheet2, form->TabSheet3, form->TabSheet4, form->TabSheet5};
  const char* names[] = {"tab1-testy", "tab2-modul", "tab3-databaze", "tab4-nastaveni", "tab5-o-programu"};
  // tab1-testy.png at factor 1, tab1-testy-x150.png at 1.5.
  const std::string factor = GetParam() == 1 ? "" : "-x" + std::to_string(static_cast<int>(GetParam() * 100));
  for (int i = 0; i < 5; ++i) {
    form->PageControl1->SetActivePage(sheets[i]);
    inspect::Settle();
    EXPECT_EQ(sheets[i], form->PageControl1->ActivePage());
    gui::maybe_screenshot(form.get(), names[i] + factor);
  }
}

// The test window is the workload: at every factor it is the screen's own size, and a test's
// rectangle covers the same pixels.
TEST_P(ScaledWindow, TheTestWindowAndWhatTestsDrawNeverScale) {
  const inspect::Box screen = inspect::Screen();
  const std::unique_ptr<TForm2> window = priprav_testovaci_okno();
  ASSERT_NE(nullptr, window);
  EXPECT_EQ(screen.w, window->Width());
  EXPECT_EQ(screen.h, window->Height());
  window->Canvas->Brush->Color = clRed;
  window->Canvas->FillRect(Rect(10, 10, 65, 45));
  EXPECT_EQ(clRed, window->Canvas->GetPixel(10, 10));
  EXPECT_EQ(clRed, window->Canvas->GetPixel(64, 44));
  EXPECT_EQ(clBlack, window->Canvas->GetPixel(65, 45));
  EXPECT_EQ(clBlack, window->Canvas->GetPixel(9, 9));
}

namespace {

// Rows of a control's area that hold dark pixels (text on the face colour): from the first to the
// last, so the height of the text as painted.
int ink_height(TForm* f, const TControl* c) {
  const inspect::Box b = inspect::Bounds(c);
  const std::vector<unsigned char> rgb = inspect::ReadRGB(f, b.x, b.y, b.w, b.h);
  int first = -1, last = -1;
  for (int y = 0; y < b.h; ++y)
    for (int x = 0; x < b.w; ++x) {
      const unsigned char* p = &rgb[(static_cast<size_t>(y) * b.w + x) * 3];
      if (p[0] + p[1] + p[2] < 3 * 96) {
        if (first < 0) first = y;
        last = y;
        break;
      }
    }
  return first < 0 ? 0 : last - first + 1;
}

// Takes the desktop's own overrides away for a test, and gives them and factor 1 back after it.
class DesktopResourcesOnly {
 public:
  DesktopResourcesOnly() {
    for (Saved& s : saved_) {
      const char* v = getenv(s.name);
      if (v) s.value = v, s.set = true;
      unsetenv(s.name);
    }
  }
  ~DesktopResourcesOnly() {
    for (const Saved& s : saved_)
      if (s.set) setenv(s.name, s.value.c_str(), 1);
    inspect::SetScale(1);
  }

 private:
  struct Saved {
    const char* name;
    std::string value;
    bool set = false;
  } saved_[2] = {{"ZORVAN_SCALE", "", false}, {"GDK_SCALE", "", false}};
};

}  // namespace

// A desktop at 200 % says so in the X resource database (xrdb, as GNOME, KDE and Xfce set it):
// the window comes up twice as large, its text twice as high; 144 dpi is 150 %, 96 dpi 100 %.
TEST_F(GuiTest, TheDesktopsXftDpiScalesTheWindow) {
  DesktopResourcesOnly only_resources;
  inspect::OtherClient desktop;
  const int text_at_1 = ink_height(form.get(), form->lbl_verze);
  ASSERT_GT(text_at_1, 5);

  desktop.SetResources("Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n");
  ASSERT_EQ(2.0, inspect::DesktopScale());
  inspect::SetScale(inspect::DesktopScale());
  Restart();
  const inspect::Box w = inspect::WindowBounds(form.get());
  EXPECT_EQ(944, w.w);
  EXPECT_EQ(680, w.h);
  EXPECT_NEAR(2 * text_at_1, ink_height(form.get(), form->lbl_verze), 2);
  gui::maybe_screenshot(form.get(), "xft-dpi-192");

  // 384 dpi asks for factor 4, which no 1024 × 768 screen holds: the window keeps to the screen.
  desktop.SetResources("Xft.dpi:\t384\n");
  ASSERT_EQ(4.0, inspect::DesktopScale());
  inspect::SetScale(inspect::DesktopScale());
  Restart();
  const inspect::Box screen = inspect::ScreenWorkArea(), large = inspect::WindowBounds(form.get());
  EXPECT_LE(large.w, screen.w);
  EXPECT_LE(large.h, screen.h);
  EXPECT_GE(2 * large.w, screen.w) << "held to the screen, not back to factor 1";

  desktop.SetResources("Xft.dpi:\t144\n");
  EXPECT_EQ(1.5, inspect::DesktopScale());
  desktop.SetResources("Xft.dpi:\t96\n");
  EXPECT_EQ(1.0, inspect::DesktopScale());
  desktop.SetResources("");
  EXPECT_EQ(1.0, inspect::DesktopScale());
  // The variables come before the resources.
  desktop.SetResources("Xft.dpi:\t192\n");
  setenv("GDK_SCALE", "3", 1);
  EXPECT_EQ(3.0, inspect::DesktopScale());
  setenv("ZORVAN_SCALE", "1.25", 1);
  EXPECT_EQ(1.25, inspect::DesktopScale());
}
