// The tab "Databáze" (app/database_handlers.cpp): scores over scaled coloured bars, names, and
// the group that describes the computer under the pointer.
#include "tests/gui/gui_support.h"  // GoogleTest before the X headers and their macros

#include <algorithm>
#include <cstring>
#include <functional>

#include "db/moduly.h"

using gui::GuiTest;
using gui::messages;

TEST_F(GuiTest, DatabaseViewShowsScoresAsNumbersOverScaledColouredBars) {
  // Slot 0: 4300 and 450. Slot 1: half of both. Slot 4: a nickname a toolkit would interpret.
  gui::fill_slot0();
  std::strcpy(moduly[1].prezdivka, "Polovina\n");
  const uint32_t half[12] = {0, 2500, 1500, 100000000, 75000000, 0, 25000, 15000, 1000000, 40000, 35000, 10000};
  std::memcpy(moduly[1].vysledek, half, sizeof half);
  std::strcpy(moduly[4].prezdivka, "@->A&B");
  form->slot_rows[1].colour->SetSelected(clNavy);
  form->PageControl1->SetActivePage(form->TabSheet3);
  inspect::Settle();

  EXPECT_EQ("4300", form->database_rows[0].marks->Caption());
  EXPECT_EQ("450", form->database_rows[0].marks_gfx->Caption());
  EXPECT_EQ("2150", form->database_rows[1].marks->Caption());
  EXPECT_EQ("0", form->database_rows[2].marks->Caption());
  EXPECT_EQ("Polovina\n", form->database_rows[1].name->Caption());
  EXPECT_EQ("Modul 2", form->database_rows[2].name->Caption());
  EXPECT_EQ("@->A&B", form->database_rows[4].name->Caption());
  EXPECT_EQ("Tento počítač", form->lbl_tento->Caption());
  // The maximum is set before the progress, so the largest score fills its bar at the first showing.
  EXPECT_EQ(4300, form->database_rows[0].bar->MaxValue());
  EXPECT_EQ(100, form->database_rows[0].bar->PercentDone());
  EXPECT_EQ(50, form->database_rows[1].bar->PercentDone());
  EXPECT_EQ(50, form->database_rows[1].bar_gfx->PercentDone());
  EXPECT_EQ(0, form->database_rows[2].bar->PercentDone());

  // Read back: row 0's bars red to the end, row 1's navy to the middle, silver beyond.
  auto at = [&](TCGauge* g, int dx) {
    inspect::Box b = inspect::Bounds(g);
    return inspect::PixelAt(form.get(), b.x + dx, b.y + 14);
  };
  EXPECT_EQ(clRed, at(form->database_rows[0].bar, 1));
  EXPECT_EQ(clRed, at(form->database_rows[0].bar, 167));
  EXPECT_EQ(clRed, at(form->database_rows[0].bar_gfx, 167));
  EXPECT_EQ(clNavy, at(form->database_rows[1].bar, 1));
  EXPECT_EQ(clNavy, at(form->database_rows[1].bar, 83));
  EXPECT_EQ(clSilver, at(form->database_rows[1].bar, 85));
  EXPECT_EQ(clSilver, at(form->database_rows[2].bar, 1));
  EXPECT_EQ(clBlack, at(form->database_rows[2].bar, 0));  // the frame
  gui::maybe_screenshot(form.get(), "database-view");

  // Removing a module shows at the next showing, and not before.
  form->PageControl1->SetActivePage(form->TabSheet4);
  form->slot_rows[1].smazat->Click();
  EXPECT_EQ("Polovina\n", form->database_rows[1].name->Caption());
  form->PageControl1->SetActivePage(form->TabSheet3);
  EXPECT_EQ("Modul 1", form->database_rows[1].name->Caption());
  EXPECT_EQ("0", form->database_rows[1].marks->Caption());
  EXPECT_EQ(0, form->database_rows[1].bar->Progress());
}

// A score over a dark bar is white and over a light one black, and the part of it beyond the
// filled part stays black on the bar's silver: every digit reads.
TEST_F(GuiTest, ScoresReadOnDarkAndLightBars) {
  gui::fill_slot0();  // 4300 and 450, the maxima
  const uint32_t tenth[12] = {0, 500, 300, 20000000, 15000000, 0, 5000, 3000, 200000, 8000, 7000, 2000};
  std::strcpy(moduly[1].prezdivka, "Desetina\n");
  std::memcpy(moduly[1].vysledek, tenth, sizeof tenth);
  form->clb_tento->SetSelected(clNavy);
  form->slot_rows[1].colour->SetSelected(clYellow);
  form->PageControl1->SetActivePage(form->TabSheet3);
  inspect::Settle();
  gui::maybe_screenshot(form.get(), "database-navy-yellow");

  struct Shades {
    int white = 0, black = 0;
  };
  // Pixels near white and near black among those of a score label that lie left of `right`
  // (or right of it), in the window's pixels.
  auto shades = [&](TLabel* l, int edge, bool left_of_edge) {
    const inspect::Box b = inspect::Bounds(l);
    const std::vector<unsigned char> rgb = inspect::ReadRGB(form.get(), b.x, b.y, b.w, b.h);
    Shades s;
    for (int y = 0; y < b.h; ++y)
      for (int x = 0; x < b.w; ++x) {
        if ((b.x + x < edge) != left_of_edge) continue;
        const unsigned char* p = &rgb[3 * (static_cast<size_t>(y) * b.w + x)];
        s.white += std::min({p[0], p[1], p[2]}) >= 200;
        s.black += std::max({p[0], p[1], p[2]}) < 60;
      }
    return s;
  };
  auto fill_end = [&](TCGauge* g) { return inspect::Bounds(g).x + 1 + g->FilledWidth(); };
  const auto& top = form->database_rows[0];
  const auto& low = form->database_rows[1];
  ASSERT_EQ(100, top.bar->PercentDone());
  ASSERT_EQ(10, low.bar->PercentDone());
  // Row 0, navy to the end: white digits, no black ones.
  Shades over_navy = shades(top.marks, fill_end(top.bar), true);
  EXPECT_GT(over_navy.white, 0);
  EXPECT_EQ(0, over_navy.black);
  // Row 1, yellow for a tenth of the bar, which ends within the digits: black over yellow and
  // over silver alike, never white.
  Shades over_yellow = shades(low.marks, fill_end(low.bar), true);
  Shades beyond = shades(low.marks, fill_end(low.bar), false);
  EXPECT_GT(over_yellow.black, 0);
  EXPECT_EQ(0, over_yellow.white);
  EXPECT_GT(beyond.black, 0);
  EXPECT_EQ(0, beyond.white);

  // A navy bar that ends within the digits: white over the navy, black beyond it.
  form->clb_tento->SetSelected(clYellow);
  form->slot_rows[1].colour->SetSelected(clNavy);
  form->PageControl1->SetActivePage(form->TabSheet1);
  form->PageControl1->SetActivePage(form->TabSheet3);
  inspect::Settle();
  gui::maybe_screenshot(form.get(), "database-yellow-navy");
  over_navy = shades(low.marks, fill_end(low.bar), true);
  beyond = shades(low.marks, fill_end(low.bar), false);
  EXPECT_GT(over_navy.white, 0);
  EXPECT_EQ(0, over_navy.black);
  EXPECT_GT(beyond.black, 0);
  EXPECT_EQ(0, beyond.white);
  const Shades over_yellow_gfx = shades(top.marks_gfx, fill_end(top.bar_gfx), true);
  EXPECT_GT(over_yellow_gfx.black, 0);
  EXPECT_EQ(0, over_yellow_gfx.white);
}

TEST_F(GuiTest, HoveringANameDescribesThatComputer) {
  std::strcpy(moduly[2].prezdivka, "Druhy\n");
  std::strcpy(moduly[2].jmeno, "Jan\n");
  std::strcpy(moduly[2].email, "@->\n");
  std::strcpy(moduly[2].procesor,
              "P\xF8"
              "edn\xED\n");  // Windows-1250 "Přední"
  std::strcpy(moduly[2].gfxkarta, "G\n");
  std::strcpy(moduly[2].pamet, "R\n");
  std::strcpy(moduly[2].system, "S\n");
  form->PageControl1->SetActivePage(form->TabSheet3);
  inspect::Settle();
  inspect::MouseEnter(form->database_rows[2].name);
  EXPECT_EQ(clBlue, form->database_rows[2].name->Font().Color);
  EXPECT_EQ("Jméno: Jan\n", form->lbl_info_jmeno->Caption());
  EXPECT_EQ("Email: @->\n", form->lbl_info_email->Caption());
  EXPECT_EQ("PC: Přední\n", form->lbl_info_pc->Caption());
  EXPECT_EQ("GFX: G\n", form->lbl_info_gfxkarta->Caption());
  EXPECT_EQ("OS: S\n", form->lbl_info_system->Caption());
  EXPECT_EQ("RAM: R\n", form->lbl_info_pamet->Caption());
  inspect::MouseLeave(form->database_rows[2].name);
  EXPECT_EQ(clBlack, form->database_rows[2].name->Font().Color);
  EXPECT_EQ("Jméno: Jan\n", form->lbl_info_jmeno->Caption());  // leaving changes nothing else

  inspect::MouseEnter(form->database_rows[3].name);
  EXPECT_EQ("Modul není načten...", form->lbl_info_jmeno->Caption());
  for (TLabel* l :
       {form->lbl_info_email, form->lbl_info_pc, form->lbl_info_gfxkarta, form->lbl_info_system, form->lbl_info_pamet})
    EXPECT_EQ("", l->Caption());

  // This computer is described by the module form as it stands.
  inspect::MouseEnter(form->lbl_tento);
  EXPECT_EQ(clBlue, form->lbl_tento->Font().Color);
  const char* prefixes[] = {"Jméno: ", "Email: ", "PC: ", "GFX: ", "OS: ", "RAM: "};
  TLabel* info[] = {form->lbl_info_jmeno,    form->lbl_info_email,  form->lbl_info_pc,
                    form->lbl_info_gfxkarta, form->lbl_info_system, form->lbl_info_pamet};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(prefixes[i], info[i]->Caption());
  form->module_fields[6].combo->SetText("Debian");
  inspect::MouseEnter(form->lbl_tento);
  EXPECT_EQ("OS: Debian", form->lbl_info_system->Caption());
}

// A nickname far wider than its row stays inside the page: nothing of it on the page
// frame or the window's margin, on this tab or on the next one shown.
TEST_F(GuiTest, ALongNicknameStaysInsideItsPage) {
  Form1UnderTest* f = form.get();
  TPageControl* pages = form->PageControl1;
  inspect::Box row = inspect::Bounds(form->database_rows[1].name);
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
  ASSERT_EQ(std::string(78, 'W'), form->database_rows[1].name->Caption());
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
  EXPECT_EQ("Modul 1", form->database_rows[1].name->Caption());
  std::vector<unsigned char> painted = whole();
  inspect::RedrawAll(f);
  EXPECT_TRUE(whole() == painted);
}

// A click on another tab can reach the window before the pointer's motion off the
// name does; the name then never hears that the pointer left. Hiding its sheet counts
// as leaving.
TEST_F(GuiTest, ANameTurnsBlackAgainWhenItsSheetIsHidden) {
  for (TLabel* name : {form->lbl_tento, form->database_rows[2].name}) {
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
