// The main window as a user first sees it: frame, tabs, controls and their texts.
#include "tests/gui/gui_support.h"  // GoogleTest before the X headers and their macros

#include <cstring>

#include "app/autor.h"

using gui::GuiTest;

TEST_F(GuiTest, WindowHasItsCaptionFixedClientSizeAndFirstTabInFront) {
  inspect::Box w = inspect::WindowBounds(form.get());
  EXPECT_EQ(472, w.w);
  EXPECT_EQ(340, w.h);
  EXPECT_EQ(std::string("Zorvan Benchmark - ") + jmeno_autora, inspect::WindowTitle(form.get()));
  EXPECT_FALSE(inspect::Resizable(form.get()));
  EXPECT_TRUE(inspect::HasBorder(form.get()));
  EXPECT_EQ(form->TabSheet1, form->PageControl1->ActivePage());
  const char* captions[] = {"Testy", "Vytvořit nový modul", "Databáze", "Nastavení", "O programu"};
  ASSERT_EQ(5, form->PageControl1->PageCount());
  for (int i = 0; i < 5; ++i) EXPECT_EQ(captions[i], form->PageControl1->Pages(i)->Caption());
  // A window at the middle of the desktop: the same margin left and right.
  inspect::Box screen = inspect::ScreenWorkArea();
  EXPECT_NEAR(screen.x + (screen.w - 472) / 2, w.x, 1);
}

// Position and size of a control, relative to the sheet or group box that holds it.
struct Geometry {
  const char* name;
  TControl* control;
  int left, top, width, height;  // width/height -1: sized by its caption
};

TEST_F(GuiTest, ControlsStandWhereTheLayoutPutsThem) {
  TForm1* f = form.get();
  const Geometry table[] = {
      {"lbl_zorvan", f->lbl_zorvan, 114, 8, 222, 29},
      {"grp_matika", f->grp_matika, 8, 72, 225, 129},
      {"grp_grafika", f->grp_grafika, 240, 72, 201, 185},
      {"lbl_informace", f->lbl_informace, 8, 16, 209, 57},
      {"btn_spustit", f->btn_spustit, 245, 264, 190, 25},
      {"chk_quicksort", f->chk_quicksort, 8, 24, 137, 25},
      {"chk_rotace", f->chk_rotace, 8, 144, 89, 25},
      {"grp_osoba", f->grp_osoba, 56, 8, 337, 105},
      {"edt_system", f->edt_system, 136, 96, 177, 21},
      {"btn_vymazat", f->btn_vymazat, 230, 264, 153, 25},
      {"Bevel1", f->Bevel1, 8, 24, 409, 9},
      {"cgg_modul6", f->cgg_modul6, 96, 38 + 26 * 6 - 2, 169, 17},
      {"lbl_marks_modul3_gfx", f->lbl_marks_modul3_gfx, 280, 116, 50, 13},
      {"grp_modul", f->grp_modul, 4, 220, 437, 77},
      {"lbl_info_system", f->lbl_info_system, 212, 55, 223, 13},
      {"GroupBox3", f->GroupBox3, 8, 8, 433, 289},
      {"clb_tento", f->clb_tento, 320, 16, 105, 22},
      {"btn_smazat4", f->btn_smazat4, 7, 144, 28, 22},
      {"edt_modul6", f->edt_modul6, 120, 208, 193, 21},
      {"btn_reset", f->btn_reset, 228, 248, 130, 25},
      {"lbl_about2", f->lbl_about2, 32, 128, 374, 52},
      {"lbl_verze2", f->lbl_verze2, 168, 48, -1, 13},
  };
  for (const Geometry& g : table) {
    SCOPED_TRACE(g.name);
    TControl* c = g.control;
    EXPECT_EQ(g.left, c->Left());
    EXPECT_EQ(g.top, c->Top());
    if (g.width >= 0) {
      EXPECT_EQ(g.width, c->Width());
    }
    EXPECT_EQ(g.height, c->Height());
    // The toolkit widget sits at the container's client origin plus the layout's numbers.
    EXPECT_EQ(c->Parent()->ClientX() + g.left, inspect::Bounds(c).x);
    EXPECT_EQ(c->Parent()->ClientY() + g.top, inspect::Bounds(c).y);
  }
  // A sheet's client area starts below the tabs, inside the page control at 8, 8.
  EXPECT_EQ(8 + 4, form->TabSheet1->ClientX());
  EXPECT_EQ(8 + 24, form->TabSheet1->ClientY());
}

TEST_F(GuiTest, TabTestyStartsTickedWithNaResultsAndTheInitialStatusLine) {
  TCheckBox* boxes[] = {form->chk_quicksort, form->chk_transpozice, form->chk_scitani, form->chk_nasobeni,
                        form->chk_obdelniky, form->chk_elipsy,      form->chk_pixely,  form->chk_horizontaly,
                        form->chk_vertikaly, form->chk_rotace};
  const char* captions[] = {"Třídění pole - Quicksort", "Transponování matice", "Sčítání čísel", "Násobení čísel",
                            "Obdélníky", "Elipsy", "Pixely", "Horizontály", "Vertikály", "Rotace"};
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

TEST_F(GuiTest, RightJustifiedResultGrowsToTheLeft) {
  TLabel* l = form->lbl_quicksort;
  int right = l->Left() + l->Width();
  l->SetCaption("123456789");
  EXPECT_EQ(right, l->Left() + l->Width());
  EXPECT_GT(l->Width(), 30);
  l->SetCaption("n/a");
  EXPECT_EQ(192, l->Left());
}

TEST_F(GuiTest, OtherTabsStartAsLaidOut) {
  EXPECT_EQ(20, form->edt_prezdivka->MaxLength());
  EXPECT_EQ(75, form->edt_system->MaxLength());
  EXPECT_EQ((std::vector<std::string>{"32 MB", "64 MB", "128 MB", "256 MB", "512 MB", "1024 MB"}),
            form->edt_pamet->Items());
  EXPECT_EQ(7u, form->edt_system->Items().size());
  EXPECT_EQ("", form->edt_prezdivka->Text());
  TLabel* names[] = {form->lbl_tento, form->lbl_modul1, form->lbl_modul6};
  EXPECT_EQ("Tento počítač", names[0]->Caption());
  EXPECT_EQ("Modul 1", names[1]->Caption());
  EXPECT_EQ("Modul 6", names[2]->Caption());
  EXPECT_EQ("0", form->lbl_marks_modul4->Caption());
  EXPECT_TRUE(form->lbl_marks_modul4->Transparent());
  EXPECT_EQ(100, form->cgg_tento->MaxValue());
  EXPECT_EQ(clSilver, form->cgg_tento->BackColor());
  EXPECT_FALSE(form->cgg_tento->ShowText());
  EXPECT_FALSE(form->cgg_modul5->ShowHint());
  EXPECT_TRUE(form->cgg_modul4->ShowHint());
  EXPECT_EQ("Získáte myší přejetím přes název modulu...", form->lbl_info_jmeno->Caption());
  EXPECT_TRUE(form->edt_modul3->ReadOnly());
  EXPECT_EQ("Modul 3 ...", form->btn_nahrat3->Caption());
  EXPECT_EQ(std::string("Autor programu: ") + jmeno_autora, form->lbl_autor->Caption());
  EXPECT_EQ(std::string("Zorvan stránka - ") + adresa_stranky, form->lbl_webova_stranka->Caption());
  const TColor defaults[] = {clRed, clWhite, clLime, clYellow, clBlue, clFuchsia, clAqua};
  TColorBox* boxes[] = {form->clb_tento,  form->clb_modul1, form->clb_modul2, form->clb_modul3,
                        form->clb_modul4, form->clb_modul5, form->clb_modul6};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(defaults[i], boxes[i]->Selected());
}

TEST_F(GuiTest, HintsShowAfter100msAndHideAfterTenSeconds) {
  EXPECT_EQ(100, Application->HintPause());
  EXPECT_EQ(10000, Application->HintHidePause());
  EXPECT_FLOAT_EQ(0.1f, inspect::TooltipDelay());
  EXPECT_EQ("", form->opd_nahrat->FileName);
}

// The real pointer comes to rest on a control: its hint shows, and hiding is
// scheduled HintPause + HintHidePause after the pointer came to rest. Resting on
// another control schedules it anew. Time is not measured: the timer's delay is
// read and the timer is made to expire.
TEST_F(GuiTest, HintShowsOnRestAndItsHideTimerFollowsThePointer) {
  inspect::Settle();
  EXPECT_FALSE(inspect::TooltipShown());
  EXPECT_LT(inspect::HintHideDelay(), 0);
  inspect::Box b = inspect::Bounds(form->btn_spustit);
  inspect::MovePointer(form.get(), b.x + 10, b.y + 10);
  ASSERT_TRUE(inspect::RunUntil(inspect::TooltipShown));
  EXPECT_DOUBLE_EQ(10.1, inspect::HintHideDelay());
  inspect::ExpireHintHideTimer();
  inspect::Settle();
  EXPECT_FALSE(inspect::TooltipShown());
  EXPECT_LT(inspect::HintHideDelay(), 0);

  // Another control: a new hint and a new hide timer, with the current hide pause.
  Application->SetHintHidePause(2000);
  b = inspect::Bounds(form->chk_quicksort);
  inspect::MovePointer(form.get(), b.x + 5, b.y + 5);
  ASSERT_TRUE(inspect::RunUntil(inspect::TooltipShown));
  EXPECT_DOUBLE_EQ(2.1, inspect::HintHideDelay());
  Application->SetHintHidePause(10000);
  inspect::ExpireHintHideTimer();
  inspect::MovePointer(form.get(), 0, 0);
  inspect::Settle();
}

TEST_F(GuiTest, TabOrderFollowsTheLayout) {
  // The toolkit moves the focus in the order of a group's children.
  using inspect::KeyboardIndex;
  EXPECT_LT(KeyboardIndex(form->edt_prezdivka), KeyboardIndex(form->edt_email));
  EXPECT_LT(KeyboardIndex(form->edt_email), KeyboardIndex(form->edt_jmeno));
  EXPECT_LT(KeyboardIndex(form->btn_nahrat6), KeyboardIndex(form->edt_modul1));
  EXPECT_LT(KeyboardIndex(form->clb_modul6), KeyboardIndex(form->btn_ulozit));
  EXPECT_LT(KeyboardIndex(form->btn_reset), KeyboardIndex(form->btn_smazat1));
  EXPECT_LT(KeyboardIndex(form->grp_matika), KeyboardIndex(form->btn_spustit));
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

TEST_F(GuiTest, ColourBoxOffersTwentyNamedColoursAndReportsUnlistedValues) {
  const char* names[] = {"Black", "Maroon", "Green",  "Olive",   "Navy", "Purple", "Teal",
                         "Gray",  "Silver", "Red",    "Lime",    "Yellow", "Blue", "Fuchsia",
                         "Aqua",  "White",  "Money Green", "Sky Blue", "Cream", "Med Gray"};
  const TColor values[] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000,
                           0x808080, 0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF,
                           0xFFFF00, 0xFFFFFF, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0};
  for (int i = 0; i < 20; ++i) {
    EXPECT_STREQ(names[i], kColorBoxColors[i].name);
    EXPECT_EQ(values[i], kColorBoxColors[i].value);
  }
  EXPECT_EQ(20, inspect::ItemCount(form->clb_modul2));  // and no entry for another colour

  TColorBox* box = form->clb_modul2;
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
      {0, 0, 0},      // max equals min: nothing filled
      {100, 100, 100}, {400, 200, 50}, {1000, 9, 0},  // below 1 %: empty though not zero
      {100, 250, 100},                                // clamped at the maximum
  };
  TCGauge* g = form->cgg_tento;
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

TEST_F(GuiTest, ScreenshotsOfEveryTab) {
  TTabSheet* sheets[] = {form->TabSheet1, form->TabSheet2, form->TabSheet3, form->TabSheet4, form->TabSheet5};
  const char* names[] = {"tab1-testy", "tab2-modul", "tab3-databaze", "tab4-nastaveni", "tab5-o-programu"};
  for (int i = 0; i < 5; ++i) {
    form->PageControl1->SetActivePage(sheets[i]);
    inspect::Settle();
    EXPECT_EQ(sheets[i], form->PageControl1->ActivePage());
    gui::maybe_screenshot(form.get(), names[i]);
  }
}

// A see-through label repainted on its own must not draw its text over the old text.
TEST_F(GuiTest, RepaintingAScoreLabelRepaintsTheBarUnderIt) {
  form->PageControl1->SetActivePage(form->TabSheet3);
  inspect::Settle();
  TLabel* l = form->lbl_marks_modul2;
  l->SetCaption("4300");
  for (int i = 0; i < 3; ++i) l->Update();
  inspect::Box b = inspect::Bounds(l);
  std::vector<unsigned char> incremental = inspect::ReadRGB(form.get(), b.x, b.y, b.w, b.h);
  inspect::RedrawAll(form.get());
  EXPECT_EQ(inspect::ReadRGB(form.get(), b.x, b.y, b.w, b.h), incremental);
}

TEST_F(GuiTest, AnExceptionInAHandlerIsShownAndTheProgramGoesOn) {
  form->btn_reset->OnClick = [](TObject*) { throw std::runtime_error("Porucha @ A&B"); };
  form->btn_reset->Click();
  form->btn_reset->OnClick = [](TObject*) { throw 42; };  // not an exception: shown with an empty message
  form->btn_reset->Click();
  EXPECT_EQ((std::vector<std::string>{"Porucha @ A&B", ""}), gui::messages());
  EXPECT_TRUE(form->btn_spustit->Enabled());
}
