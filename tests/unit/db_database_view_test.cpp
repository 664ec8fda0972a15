// What the tab "Databáze" shows, worked out from the result table without a window.
#include <gtest/gtest.h>

#include <cstring>

#include "db/database_view.h"
#include "db/moduly.h"
#include "tests/support/english.h"

namespace {

void fill_slot(int n, const char* nickname, uint32_t cpu_each, uint32_t gfx_each) {
  std::strcpy(moduly[n].prezdivka, nickname);
  std::strcpy(moduly[n].jmeno, "Ji\xF8\xED");  // "Jiří" in Windows-1250
  std::strcpy(moduly[n].email, "jiri@example.cz\n");
  std::strcpy(moduly[n].procesor, "CPU");
  std::strcpy(moduly[n].gfxkarta, "GPU");
  std::strcpy(moduly[n].pamet, "RAM");
  std::strcpy(moduly[n].system, "OS");
  for (int t = 0; t < kMeasuredResultCount; ++t) set_result(n, t, t < kCpuResultCount ? cpu_each : gfx_each);
}

}  // namespace

TEST(DatabaseView, RowsShowScoresNamesAndTheMaximaOfTheirColumns) {
  clear_table();
  fill_slot(2, "Alfa\n", 100000, 10000);  // marks (100000 * 2 + 10 + 10) / 10, marks_gfx 50 + 1
  fill_slot(5, "", 20000, 0);             // results without a nickname: scores, but no name
  const DatabaseView v = compute_database_view();
  EXPECT_EQ(v.max_marks, 20002);
  EXPECT_EQ(v.max_marks_gfx, 51);
  EXPECT_EQ(v.rows[2].name, "Alfa\n");  // as the slot holds it, line end included
  EXPECT_EQ(v.rows[2].marks, "20002");
  EXPECT_EQ(v.rows[2].progress, 20002);
  EXPECT_EQ(v.rows[2].marks_gfx, "51");
  EXPECT_EQ(v.rows[5].name, "Modul 5");
  EXPECT_EQ(v.rows[5].marks, "4000");
  EXPECT_EQ(v.rows[5].marks_gfx, "0");
  for (int r : {0, 1, 3, 4, 6}) {
    EXPECT_EQ(v.rows[r].marks, "0") << r;
    EXPECT_EQ(v.rows[r].progress_gfx, 0) << r;
  }
  EXPECT_EQ(v.rows[1].name, "Modul 1");
  // Worked out from the table, not written back to it.
  EXPECT_EQ(moduly[2].vysledek[result::kMarks], 0u);
  EXPECT_EQ(moduly[5].vysledek[result::kMarks], 0u);
}

TEST(DatabaseView, InfoLinesDescribeASlotOrThisComputerInTheSameOrder) {
  clear_table();
  fill_slot(3, "Alfa", 1, 1);
  const InfoLines slot = module_info(3);
  EXPECT_EQ(slot, (InfoLines{"Jméno: Jiří", "Email: jiri@example.cz\n", "PC: CPU", "GFX: GPU", "OS: OS", "RAM: RAM"}));
  EXPECT_EQ(module_info(4), (InfoLines{"Modul není načten...", "", "", "", "", ""}));

  // The module form's texts come in the order of kModuleTexts.
  ModuleFormTexts form;
  for (int i = 0; i < kModuleTextCount; ++i) form[i] = kModuleTexts[i].key;
  EXPECT_EQ(module_info(form),
            (InfoLines{"Jméno: name", "Email: email", "PC: cpu", "GFX: gpu", "OS: os", "RAM: memory"}));
  EXPECT_EQ(module_info(ModuleFormTexts{}), (InfoLines{"Jméno: ", "Email: ", "PC: ", "GFX: ", "OS: ", "RAM: "}));
}

// In English the group and the rows read so; the texts themselves stay as the module has them.
TEST(DatabaseView, EnglishNamesAndInfoLines) {
  EnglishTexts english;
  clear_table();
  fill_slot(3, "Alfa", 1, 1);
  fill_slot(5, "", 1, 1);
  EXPECT_EQ(module_info(3),
            (InfoLines{"Name: Jiří", "Email: jiri@example.cz\n", "PC: CPU", "GFX: GPU", "OS: OS", "RAM: RAM"}));
  EXPECT_EQ(module_info(5), (InfoLines{"No module loaded...", "", "", "", "", ""}));
  const DatabaseView v = compute_database_view();
  EXPECT_EQ(v.rows[3].name, "Alfa");
  EXPECT_EQ(v.rows[5].name, "Module 5");
  EXPECT_EQ(module_name("", 17), "Module 17");
  EXPECT_EQ(module_name("Alfa", 17), "Alfa");
}

// The window's messages about modules, Czech and under the English catalogue.
TEST(DatabaseView, ModuleMessagesInEitherLanguage) {
  const std::string path = "/home/jiří/Modules/a.zvn";
  EXPECT_EQ(module_not_opened(path), "Chyba: Nelze otevřít modul " + path);
  EXPECT_STREQ(tr(kModuleTexts[0].missing), "Vyplňte prosím svojí přezdívku.");
  EnglishTexts english;
  EXPECT_EQ(module_not_opened(path), "Error: Cannot open module " + path);
  EXPECT_STREQ(tr(kModuleTexts[0].missing), "Please fill in your nickname.");
  for (const ModuleText& t : kModuleTexts) {
    SCOPED_TRACE(t.key);
    EXPECT_EQ(t.missing != nullptr, t.required);
    if (t.missing) {
      EXPECT_EQ(std::string(tr(t.missing)).rfind("Please fill in ", 0), 0u);
    }
  }
}

// A score over its bar's filled part is black or white, whichever reads better: over every colour
// the colour boxes offer it has the contrast the guidelines ask of text (4.5), and never less than
// the other would have.
TEST(DatabaseView, ScoresReadOnEveryBarColour) {
  for (const ColorBoxEntry& e : kColorBoxColors) {
    SCOPED_TRACE(e.name);
    const TColor text = score_colour_over(e.value);
    ASSERT_TRUE(text == clBlack || text == clWhite);
    const TColor other = text == clBlack ? clWhite : clBlack;
    EXPECT_GE(contrast_ratio(e.value, text), 4.5);
    EXPECT_GE(contrast_ratio(e.value, text), contrast_ratio(e.value, other));
  }
  struct Case {
    TColor bar, text;
  } cases[] = {{clNavy, clWhite},
               {clBlack, clWhite},
               {clBlue, clWhite},
               {clMaroon, clWhite},
               {clYellow, clBlack},
               {clWhite, clBlack},
               {clLime, clBlack},
               {clSilver, clBlack},
               // A system colour is judged as it is drawn: the window's text is black.
               {static_cast<TColor>(0xFF000008u), clWhite},
               {clNoSelection, clBlack}};
  for (const Case& c : cases) EXPECT_EQ(c.text, score_colour_over(c.bar)) << std::hex << c.bar;
  EXPECT_DOUBLE_EQ(21.0, contrast_ratio(clBlack, clWhite));
  EXPECT_DOUBLE_EQ(1.0, contrast_ratio(clTeal, clTeal));
}
