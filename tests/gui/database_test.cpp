// Modules, the settings file and the database view, driven through the main
// window's handlers with file dialogs and message boxes answered by the test.
#include "tests/gui/gui_support.h"  // GoogleTest before the X headers and their macros

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "db/module_file.h"
#include "db/moduly.h"
#include "tests/support/privileges.h"

using gui::GuiTest;
using gui::messages;

namespace {

// Ten results that give the scores 4300 and 450.
void fill_slot0() {
  // Entries 0 and 5 belong to no measured result: the other ten go into a saved module in this
  // order, from 5000 to 20000, and those two are left out.
  const uint32_t r[12] = {0, 5000, 3000, 200000000, 150000000, 0, 50000, 30000, 2000000, 80000, 70000, 20000};
  std::memcpy(moduly[0].vysledek, r, sizeof r);
}

// Name and email stay empty because saving asks for neither; the other five are required. The
// nickname has letters outside ASCII, so that a save also shows the conversion to Windows-1250.
void fill_form(TForm1* f) {
  f->edt_prezdivka->SetText("Čestmír");
  f->edt_jmeno->SetText("");
  f->edt_email->SetText("");
  f->edt_procesor->SetText("Ryzen 5");
  f->edt_gfxkarta->SetText("Radeon");
  f->edt_pamet->SetText("16 GB");
  f->edt_system->SetText("Debian 12");
}

const char kCrlf[] = "\r\n";

// Builds the text of a module file: the nickname, six fixed lines and one line per number. Ten
// numbers, given in the order of the results, make the full seventeen lines.
std::string module_text(const std::string& nick, const std::vector<std::string>& numbers) {
  std::string s = nick + kCrlf + "Jan" + kCrlf + "jan@x.cz" + kCrlf + "CPU" + kCrlf + "GPU" + kCrlf + "RAM" +
                  kCrlf + "OS" + kCrlf;
  for (const std::string& n : numbers) s += n + kCrlf;
  return s;
}

}  // namespace

// The check for a full set of results runs when the second page is shown, so each step changes the
// table, leaves for the first page and comes back. The fixture has cleared the table, which makes
// the first showing fail.
TEST_F(GuiTest, SaveButtonNeedsAllTenResults) {
  form->PageControl1->SetActivePage(form->TabSheet2);
  EXPECT_FALSE(form->btn_ulozitm->Enabled());
  ASSERT_EQ(1u, messages().size());
  EXPECT_EQ("Pro uložení modulu je nutné spustit všechny testy.", messages()[0]);
  form->PageControl1->SetActivePage(form->TabSheet1);
  form->PageControl1->SetActivePage(form->TabSheet2);
  EXPECT_EQ(2u, messages().size());  // again at every showing

  fill_slot0();
  // Nine results are there and one is 0, which counts as not measured: a single gap is enough for
  // the message.
  moduly[0].vysledek[result::kPixels] = 0;  // a test whose result came out as 0
  form->PageControl1->SetActivePage(form->TabSheet1);
  form->PageControl1->SetActivePage(form->TabSheet2);
  EXPECT_EQ(3u, messages().size());
  moduly[0].vysledek[result::kPixels] = 2000000;
  form->PageControl1->SetActivePage(form->TabSheet1);
  form->PageControl1->SetActivePage(form->TabSheet2);
  EXPECT_TRUE(form->btn_ulozitm->Enabled());
  EXPECT_EQ(3u, messages().size());
}

TEST_F(GuiTest, SavingNamesTheFirstEmptyRequiredFieldAndFocusesIt) {
  fill_slot0();
  struct Case {
    // The fields are edits and combo boxes, so a case holds their common base; below, the cast
    // that fits clears the field and the other gives null.
    TControl* empty;
    const char* message;
  } cases[] = {
      {form->edt_prezdivka, "Vyplňte prosím svojí přezdívku."},
      {form->edt_procesor, "Vyplňte prosím kolonku procesor."},
      {form->edt_gfxkarta, "Vyplňte prosím kolonku grafická karta."},
      {form->edt_pamet, "Vyplňte prosím kolonku operační paměť."},
      {form->edt_system, "Vyplňte prosím kolonku operační systém."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Refilled each round, so that only the field of this case is empty and not those of earlier
    // cases.
    fill_form(form.get());
    if (auto* e = dynamic_cast<TEdit*>(c.empty)) e->SetText("");
    if (auto* cb = dynamic_cast<TComboBox*>(c.empty)) cb->SetText("");
    messages().clear();
    form->btn_ulozitm->Click();
    ASSERT_EQ(1u, messages().size());
    EXPECT_EQ(c.message, messages()[0]);
    EXPECT_TRUE(inspect::HasFocus(c.empty));
    // The fields are checked before the dialog opens: a missing one ends the save without asking
    // for a file name.
    EXPECT_TRUE(gui::dialog_requests().empty());
  }
  // Nickname and processor both empty: only the nickname is named.
  fill_form(form.get());
  form->edt_prezdivka->SetText("");
  form->edt_procesor->SetText("");
  messages().clear();
  form->btn_ulozitm->Click();
  EXPECT_EQ((std::vector<std::string>{"Vyplňte prosím svojí přezdívku."}), messages());
  // Blanks count as filled.
  form->edt_prezdivka->SetText(" ");
  form->edt_procesor->SetText(" ");
  messages().clear();
  form->btn_ulozitm->Click();  // the dialog is cancelled
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(1u, gui::dialog_requests().size());
}

TEST_F(GuiTest, SavedModuleHasSeventeenLinesAndTheRequestToSendIt) {
  fill_slot0();
  fill_form(form.get());
  form->edt_email->SetText("a@b.cz");
  std::string dir = gui::make_temp_dir();
  gui::dialog_answers().push_back(dir + "/muj");
  form->btn_ulozitm->Click();
  ASSERT_EQ(1u, gui::dialog_requests().size());
  const FileDialogRequest& r = gui::dialog_requests()[0];
  EXPECT_TRUE(r.save);
  EXPECT_EQ("Modules", r.initial_dir);
  EXPECT_EQ("Uložit modul...", r.title);
  EXPECT_EQ("Zorvan modul|*.zvn", r.filter);
  const std::string path = dir + "/muj.zvn";
  EXPECT_EQ((std::vector<std::string>{"Prosím pošlete soubor " + path + " na email autora: " + email_autora +
                                      ". Děkuji."}),
            messages());
  // Windows-1250 bytes: C8 is Č and ED is í. The literal is split after C8 because the following e
  // would be read as a further hex digit. The empty name still takes a line of its own, and the
  // numbers are entries 1 to 4 and 6 to 11 of the table.
  EXPECT_EQ(std::string("\xC8") + "estm\xED" + "r\r\n\r\na@b.cz\r\nRyzen 5\r\nRadeon\r\n16 GB\r\nDebian 12\r\n"
                "5000\r\n3000\r\n200000000\r\n150000000\r\n50000\r\n30000\r\n2000000\r\n80000\r\n70000\r\n20000\r\n",
            read_file(path));
  EXPECT_EQ("Čestmír", form->edt_prezdivka->Text());  // the form stays as it was

  // Saving again replaces the file without a question.
  form->edt_pamet->SetText("32 GB");
  // This time the answer already ends in .zvn. Were the extension added again, muj.zvn would keep
  // its 16 GB and the check below would fail.
  gui::dialog_answers().push_back(path);
  form->btn_ulozitm->Click();
  EXPECT_NE(std::string::npos, read_file(path).find("32 GB"));
}

TEST_F(GuiTest, AModuleThatCannotBeWrittenIsReportedAsAFailure) {
  fill_slot0();
  fill_form(form.get());
  // A full disk (a module name that leads to /dev/full) and a folder that does not exist.
  const std::string dir = gui::make_temp_dir();
  // Opening /dev/full succeeds and only writing to it fails, with no space left, so the handler
  // must notice errors after the open, too. The link gives the device a name ending in .zvn. The
  // missing folder already fails at the open.
  ASSERT_EQ(0, symlink("/dev/full", (dir + "/full.zvn").c_str()));
  for (const std::string& path : {dir + "/full.zvn", dir + "/missing-folder/m.zvn"}) {
    SCOPED_TRACE(path);
    messages().clear();
    gui::dialog_answers().push_back(path);
    form->btn_ulozitm->Click();
    EXPECT_EQ((std::vector<std::string>{"Chyba: Nelze uložit modul " + path}), messages());
  }
}

// Root reads and writes whatever the permission bits say; the test command runs
// this again as an unprivileged user.
TEST_F(GuiTest, UnprivilegedUnreadableModuleAndReadOnlyFolderAreReported) {
  SKIP_UNLESS_UNPRIVILEGED();
  const std::string dir = gui::make_temp_dir();
  const std::string locked = dir + "/locked.zvn";
  write_file(locked, module_text("Alfa", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
  // Mode 0 takes the read permission even from the file's owner, so the open fails although the
  // file exists.
  ASSERT_EQ(0, chmod(locked.c_str(), 0));
  gui::dialog_answers().push_back(locked);
  form->btn_nahrat1->Click();
  EXPECT_EQ((std::vector<std::string>{"Chyba: Nelze otevřít modul " + locked}), messages());
  // A slot counts as empty when its nickname starts with the terminating zero; the failed load has
  // left it so.
  EXPECT_EQ('\0', moduly[1].prezdivka[0]);

  messages().clear();
  fill_slot0();
  fill_form(form.get());
  const std::string ro = dir + "/ro";
  ASSERT_EQ(0, mkdir(ro.c_str(), 0500));
  gui::dialog_answers().push_back(ro + "/m.zvn");
  form->btn_ulozitm->Click();
  EXPECT_EQ((std::vector<std::string>{"Chyba: Nelze uložit modul " + ro + "/m.zvn"}), messages());
}

TEST_F(GuiTest, SavedModuleLoadsIntoASlotWithTheSameResultsAndScores) {
  fill_slot0();
  // The top bit is set: 2147483653 unsigned, -2147483643 as a signed 32-bit number. The loop below
  // compares unsigned values, so the saved text has to bring back the same 32 bits.
  moduly[0].vysledek[result::kQuicksort] = 0x80000005u;  // shown negative, kept whole
  fill_form(form.get());
  const std::string path = gui::make_temp_dir() + "/round.zvn";
  gui::dialog_answers().push_back(path);
  form->btn_ulozitm->Click();
  gui::dialog_answers().push_back(path);
  form->btn_nahrat3->Click();
  // The last request is that of the load. It starts from the full path of the Modules folder,
  // where the save dialog is given the bare name.
  EXPECT_EQ(gui::program_dir() + "Modules", gui::dialog_requests().back().initial_dir);
  EXPECT_FALSE(gui::dialog_requests().back().save);
  EXPECT_EQ(path, form->edt_modul3->Text());
  for (result::Index r : kMeasuredResults) EXPECT_EQ(moduly[0].vysledek[r], moduly[3].vysledek[r]) << r;
  // A loaded text keeps its Windows-1250 bytes and the line feed of its line, without the carriage
  // return; the label below shows it converted to UTF-8.
  EXPECT_STREQ("\xC8" "estm\xED" "r\n", moduly[3].prezdivka);
  // An empty line becomes a lone line feed, which sets a loaded but blank field apart from the
  // zero of an empty slot.
  EXPECT_STREQ("\n", moduly[3].jmeno);
  form->PageControl1->SetActivePage(form->TabSheet3);
  // Compared with this computer's label, not with 4300, because the quicksort result was changed
  // above; the graphics score is still 450.
  EXPECT_EQ(form->lbl_marks_tento->Caption(), form->lbl_marks_modul3->Caption());
  EXPECT_EQ("450", form->lbl_marks_modul3_gfx->Caption());
  EXPECT_EQ("Čestmír\n", form->lbl_modul3->Caption());
}

TEST_F(GuiTest, ARefusedMissingFileOrACancelKeepsTheSlotAndItsPath) {
  const std::string loaded = gui::program_dir() + "a.zvn";
  write_file(loaded, module_text("Alfa", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
  gui::dialog_answers().push_back(loaded);
  form->btn_nahrat2->Click();
  // The dialog refuses a name of no file, says so and asks again; this time it is cancelled.
  gui::dialog_answers().push_back(gui::program_dir() + "gone.zvn");
  form->btn_nahrat2->Click();
  // One request loads a.zvn, the second is answered with gone.zvn, and the third is the repeat,
  // which finds no answer left and so counts as cancelled.
  EXPECT_EQ(3u, gui::dialog_requests().size());
  EXPECT_EQ(std::vector<std::string>{"Soubor " + gui::program_dir() + "gone.zvn nebyl nalezen."}, messages());
  EXPECT_EQ(loaded, form->edt_modul2->Text());
  EXPECT_STREQ("Alfa\n", moduly[2].prezdivka);
  EXPECT_EQ(10u, moduly[2].vysledek[result::kRotation]);
  // A cancelled dialog changes nothing.
  form->btn_nahrat2->Click();
  EXPECT_EQ(loaded, form->edt_modul2->Text());
  // Removing empties the slot and its path field; the file stays.
  form->btn_smazat2->Click();
  EXPECT_EQ('\0', moduly[2].prezdivka[0]);
  EXPECT_EQ(0u, moduly[2].vysledek[result::kRotation]);
  EXPECT_EQ("", form->edt_modul2->Text());
  EXPECT_EQ(0, access((gui::program_dir() + "a.zvn").c_str(), F_OK));
}

TEST_F(GuiTest, ClearingTheFormEmptiesAllSevenFields) {
  fill_form(form.get());
  form->edt_jmeno->SetText("x");
  form->btn_vymazat->Click();
  for (std::string t : {form->edt_prezdivka->Text(), form->edt_jmeno->Text(), form->edt_email->Text(),
                        form->edt_procesor->Text(), form->edt_gfxkarta->Text(), form->edt_pamet->Text(),
                        form->edt_system->Text()})
    EXPECT_EQ("", t);
}

TEST_F(GuiTest, DatabaseViewShowsScoresAsNumbersOverScaledColouredBars) {
  // Slot 0: 4300 and 450. Slot 1: half of both. Slot 4: a nickname a toolkit would interpret.
  fill_slot0();
  std::strcpy(moduly[1].prezdivka, "Polovina\n");
  // Every result is half of slot 0's, so both scores halve as well: 2150 of 4300 and 225 of 450.
  const uint32_t half[12] = {0, 2500, 1500, 100000000, 75000000, 0, 25000, 15000, 1000000, 40000, 35000, 10000};
  std::memcpy(moduly[1].vysledek, half, sizeof half);
  // FLTK labels read @ as the start of a symbol and & as the mark of a shortcut letter; the
  // caption must come back with both intact.
  std::strcpy(moduly[4].prezdivka, "@->A&B");
  form->clb_modul1->SetSelected(clNavy);
  form->PageControl1->SetActivePage(form->TabSheet3);
  inspect::Settle();

  EXPECT_EQ("4300", form->lbl_marks_tento->Caption());
  EXPECT_EQ("450", form->lbl_marks_tento_gfx->Caption());
  EXPECT_EQ("2150", form->lbl_marks_modul1->Caption());
  EXPECT_EQ("0", form->lbl_marks_modul2->Caption());
  EXPECT_EQ("Polovina\n", form->lbl_modul1->Caption());
  EXPECT_EQ("Modul 2", form->lbl_modul2->Caption());
  EXPECT_EQ("@->A&B", form->lbl_modul4->Caption());
  EXPECT_EQ("Tento počítač", form->lbl_tento->Caption());
  // The maximum is set before the progress, so the largest score fills its bar at the first showing.
  EXPECT_EQ(4300, form->cgg_tento->MaxValue());
  EXPECT_EQ(100, form->cgg_tento->PercentDone());
  EXPECT_EQ(50, form->cgg_modul1->PercentDone());
  // The graphics bars are scaled to the largest graphics score: 225 of 450 gives 50, where 225 of
  // 4300 would give 5.
  EXPECT_EQ(50, form->cgg_modul1_gfx->PercentDone());
  EXPECT_EQ(0, form->cgg_modul2->PercentDone());

  // Read back: row 0's bars red to the end, row 1's navy to the middle, silver beyond.
  auto at = [&](TCGauge* g, int dx) {
    // dx counts from the gauge's left edge, and the pixel read lies 14 below its top.
    inspect::Box b = inspect::Bounds(g);
    return inspect::PixelAt(form.get(), b.x + dx, b.y + 14);
  };
  EXPECT_EQ(clRed, at(form->cgg_tento, 1));
  EXPECT_EQ(clRed, at(form->cgg_tento, 167));
  EXPECT_EQ(clRed, at(form->cgg_tento_gfx, 167));
  EXPECT_EQ(clNavy, at(form->cgg_modul1, 1));
  // The half-full bar changes colour between 83 and 85; the pixel at the change itself is not
  // tested.
  EXPECT_EQ(clNavy, at(form->cgg_modul1, 83));
  EXPECT_EQ(clSilver, at(form->cgg_modul1, 85));
  EXPECT_EQ(clSilver, at(form->cgg_modul2, 1));
  EXPECT_EQ(clBlack, at(form->cgg_modul2, 0));  // the frame
  gui::maybe_screenshot(form.get(), "database-view");

  // Removing a module shows at the next showing, and not before.
  form->PageControl1->SetActivePage(form->TabSheet4);
  form->btn_smazat1->Click();
  EXPECT_EQ("Polovina\n", form->lbl_modul1->Caption());
  form->PageControl1->SetActivePage(form->TabSheet3);
  EXPECT_EQ("Modul 1", form->lbl_modul1->Caption());
  EXPECT_EQ("0", form->lbl_marks_modul1->Caption());
  EXPECT_EQ(0, form->cgg_modul1->Progress());
}

TEST_F(GuiTest, HoveringANameDescribesThatComputer) {
  std::strcpy(moduly[2].prezdivka, "Druhy\n");
  std::strcpy(moduly[2].jmeno, "Jan\n");
  std::strcpy(moduly[2].email, "@->\n");
  std::strcpy(moduly[2].procesor, "P\xF8" "edn\xED\n");  // Windows-1250 "Přední"
  std::strcpy(moduly[2].gfxkarta, "G\n");
  std::strcpy(moduly[2].pamet, "R\n");
  std::strcpy(moduly[2].system, "S\n");
  form->PageControl1->SetActivePage(form->TabSheet3);
  inspect::Settle();
  inspect::MouseEnter(form->lbl_modul2);
  EXPECT_EQ(clBlue, form->lbl_modul2->Font().Color);
  EXPECT_EQ("Jméno: Jan\n", form->lbl_info_jmeno->Caption());
  EXPECT_EQ("Email: @->\n", form->lbl_info_email->Caption());
  EXPECT_EQ("PC: Přední\n", form->lbl_info_pc->Caption());
  EXPECT_EQ("GFX: G\n", form->lbl_info_gfxkarta->Caption());
  EXPECT_EQ("OS: S\n", form->lbl_info_system->Caption());
  EXPECT_EQ("RAM: R\n", form->lbl_info_pamet->Caption());
  inspect::MouseLeave(form->lbl_modul2);
  EXPECT_EQ(clBlack, form->lbl_modul2->Font().Color);
  EXPECT_EQ("Jméno: Jan\n", form->lbl_info_jmeno->Caption());  // leaving changes nothing else

  inspect::MouseEnter(form->lbl_modul3);
  // An empty slot puts its notice in the name label and empties the other five, so nothing of slot
  // 2's description stays behind.
  EXPECT_EQ("Modul není načten...", form->lbl_info_jmeno->Caption());
  for (TLabel* l : {form->lbl_info_email, form->lbl_info_pc, form->lbl_info_gfxkarta, form->lbl_info_system,
                    form->lbl_info_pamet})
    EXPECT_EQ("", l->Caption());

  // This computer is described by the module form as it stands.
  inspect::MouseEnter(form->lbl_tento);
  EXPECT_EQ(clBlue, form->lbl_tento->Font().Color);
  const char* prefixes[] = {"Jméno: ", "Email: ", "PC: ", "GFX: ", "OS: ", "RAM: "};
  TLabel* info[] = {form->lbl_info_jmeno,    form->lbl_info_email,  form->lbl_info_pc,
                    form->lbl_info_gfxkarta, form->lbl_info_system, form->lbl_info_pamet};
  // The form is still blank, so only the prefixes show. There is no line feed either, as these
  // texts come from the edit fields and not from a loaded module.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(prefixes[i], info[i]->Caption());
  form->edt_system->SetText("Debian");
  inspect::MouseEnter(form->lbl_tento);
  EXPECT_EQ("OS: Debian", form->lbl_info_system->Caption());
}

// ---- Settings file --------------------------------------------------------------

namespace {

std::string cfg_path() { return gui::program_dir() + "Zorvan.cfg"; }

// Row 0 is this computer and rows 1 to 6 are the module slots; another row would read past the
// array.
TColor selected(TForm1* f, int row) {
  TColorBox* boxes[] = {f->clb_tento,  f->clb_modul1, f->clb_modul2, f->clb_modul3,
                        f->clb_modul4, f->clb_modul5, f->clb_modul6};
  return boxes[row]->Selected();
}

}  // namespace

TEST_F(GuiTest, StartUpRestoresColoursPathsAndModules) {
  const std::string dir = gui::program_dir();
  write_file(dir + "a.zvn", module_text("Alfa", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
  write_file(dir + "c.zvn", module_text("Gama", {"9", "9", "9", "9", "9", "9", "9", "9", "9", "9"}));
  // Slot 2 and 5 point at files that are gone; colours in hex, octal, on one line and with blank lines.
  write_file(cfg_path(), dir + "a.zvn\r\n" + dir + "gone2.zvn\r\n\r\n" + dir + "c.zvn\r\n" + dir +
                                  "gone5.zvn\r\n\r\n0xFF 010\r\n\r\n65280 65535\n16711680\r\n16711935 16776960\r\n");
  // The settings are read while the program starts, so the file has to be in place before this
  // call.
  Restart();
  EXPECT_EQ((std::vector<std::string>{"Chyba: Nelze otevřít modul " + dir + "gone2.zvn",
                                      "Chyba: Nelze otevřít modul " + dir + "gone5.zvn"}),
            messages());
  EXPECT_EQ(dir + "a.zvn", form->edt_modul1->Text());
  // The path of a file that is gone stays in its field although the slot is empty.
  EXPECT_EQ(dir + "gone2.zvn", form->edt_modul2->Text());
  EXPECT_EQ("", form->edt_modul3->Text());
  EXPECT_EQ(dir + "c.zvn", form->edt_modul4->Text());
  EXPECT_STREQ("Alfa\n", moduly[1].prezdivka);
  EXPECT_EQ('\0', moduly[2].prezdivka[0]);
  EXPECT_STREQ("Gama\n", moduly[4].prezdivka);
  // 0xFF is read as 255 and 010 as octal, which gives 8. Spaces, line ends and blank lines just
  // separate the colours, unlike in the six path lines, where a blank line means an empty slot.
  const TColor expected[] = {255, 8, 65280, 65535, 16711680, 16711935, 16776960};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(expected[i], selected(form.get(), i)) << i;
  EXPECT_EQ(100, Application->HintPause());
  EXPECT_EQ("", form->opd_nahrat->FileName);
  EXPECT_EQ(gui::program_dir(), form->opd_nahrat->InitialDir);
}

TEST_F(GuiTest, NoSettingsFileMeansDefaultsAndNoMessage) {
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(clRed, selected(form.get(), 0));
  EXPECT_EQ(clAqua, selected(form.get(), 6));
  EXPECT_EQ("", form->edt_modul1->Text());
}

TEST_F(GuiTest, AShortSettingsFileLeavesWhatItDoesNotReach) {
  // Six paths, then only six colours: the seventh box keeps its default.
  write_file(cfg_path(), "\r\n\r\n\r\n\r\n\r\n\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");
  Restart();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(clBlack, selected(form.get(), i));
  EXPECT_EQ(clAqua, selected(form.get(), 6));
  // A colour that is not in the list: no entry selected, reported as itself until shown.
  write_file(cfg_path(), "\r\n\r\n\r\n\r\n\r\n\r\n1234567\r\n");
  Restart();
  EXPECT_EQ(1234567, selected(form.get(), 0));
  // The first file made this row black; the restart builds a new form, so it is back at its
  // default white.
  EXPECT_EQ(clWhite, selected(form.get(), 1));
}

TEST_F(GuiTest, SavedSettingsAreByteForByteAndComeBackAfterARestartElsewhere) {
  const std::string dir = gui::program_dir();
  write_file(dir + "b.zvn", module_text("Beta", {"5", "5", "5", "5", "5", "5", "5", "5", "5", "5"}));
  gui::dialog_answers().push_back(dir + "b.zvn");
  form->btn_nahrat5->Click();
  form->clb_modul2->SetSelected(clMoneyGreen);
  form->clb_modul3->SetSelected(0x123456);  // unlisted: saved as 0xFF000000 once the box was shown
  // Showing this page is what turns the unlisted colour into no selection; until then the box
  // still reports 0x123456.
  form->PageControl1->SetActivePage(form->TabSheet4);
  inspect::Settle();
  form->btn_ulozit->Click();
  EXPECT_TRUE(messages().empty());
  // Six path lines come first, with only the fifth filled, then seven colours as signed decimals:
  // 0xFF000000 becomes -16777216 and clMoneyGreen 12639424.
  EXPECT_EQ("\r\n\r\n\r\n\r\n" + dir + "b.zvn\r\n\r\n255\r\n16777215\r\n12639424\r\n-16777216\r\n16711680\r\n"
                                       "16711935\r\n16776960\r\n",
            read_file(cfg_path()));
  EXPECT_EQ("", form->opd_nahrat->FileName);

  // Start again from another working directory: the file beside the program is read.
  char old_cwd[4096];
  ASSERT_NE(nullptr, getcwd(old_cwd, sizeof old_cwd));
  ASSERT_EQ(0, chdir(gui::make_temp_dir().c_str()));
  Restart();
  // Undone before the checks, as the working directory belongs to the whole process and would
  // carry over into later tests.
  EXPECT_EQ(0, chdir(old_cwd));
  EXPECT_EQ(dir + "b.zvn", form->edt_modul5->Text());
  EXPECT_STREQ("Beta\n", moduly[5].prezdivka);
  EXPECT_EQ(clMoneyGreen, selected(form.get(), 2));
  EXPECT_EQ(clNoSelection, selected(form.get(), 3));

  // Reset, then save: six empty lines and the seven default colours.
  form->btn_resetClick(nullptr);
  EXPECT_EQ('\0', moduly[5].prezdivka[0]);
  EXPECT_EQ("", form->edt_modul5->Text());
  form->btn_ulozit->Click();
  EXPECT_EQ("\r\n\r\n\r\n\r\n\r\n\r\n255\r\n16777215\r\n65280\r\n65535\r\n16711680\r\n16711935\r\n16776960\r\n",
            read_file(cfg_path()));
}
