// Modules through the window (app/module_handlers.cpp): the module form, saving a module, and
// loading and removing the modules of slots 1 to 6, with file dialogs and message boxes answered
// by the test.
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

void fill_form(Form1UnderTest* f) {
  f->module_fields[0].edit->SetText("Čestmír");
  f->module_fields[1].edit->SetText("");
  f->module_fields[2].edit->SetText("");
  f->module_fields[3].edit->SetText("Ryzen 5");
  f->module_fields[4].edit->SetText("Radeon");
  f->module_fields[5].combo->SetText("16 GB");
  f->module_fields[6].combo->SetText("Debian 12");
}

}  // namespace

TEST_F(GuiTest, SaveButtonNeedsAllTenResults) {
  form->PageControl1->SetActivePage(form->TabSheet2);
  EXPECT_FALSE(form->btn_ulozitm->Enabled());
  ASSERT_EQ(1u, messages().size());
  EXPECT_EQ("Pro uložení modulu je nutné spustit všechny testy.", messages()[0]);
  form->PageControl1->SetActivePage(form->TabSheet1);
  form->PageControl1->SetActivePage(form->TabSheet2);
  EXPECT_EQ(2u, messages().size());  // again at every showing

  gui::fill_slot0();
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
  gui::fill_slot0();
  struct Case {
    TControl* empty;
    const char* message;
  } cases[] = {
      {form->module_fields[0].edit, "Vyplňte prosím svojí přezdívku."},
      {form->module_fields[3].edit, "Vyplňte prosím kolonku procesor."},
      {form->module_fields[4].edit, "Vyplňte prosím kolonku grafická karta."},
      {form->module_fields[5].combo, "Vyplňte prosím kolonku operační paměť."},
      {form->module_fields[6].combo, "Vyplňte prosím kolonku operační systém."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    fill_form(form.get());
    if (auto* e = dynamic_cast<TEdit*>(c.empty)) e->SetText("");
    if (auto* cb = dynamic_cast<TComboBox*>(c.empty)) cb->SetText("");
    messages().clear();
    form->btn_ulozitm->Click();
    ASSERT_EQ(1u, messages().size());
    EXPECT_EQ(c.message, messages()[0]);
    EXPECT_TRUE(inspect::HasFocus(c.empty));
    EXPECT_TRUE(gui::dialog_requests().empty());
  }
  // Nickname and processor both empty: only the nickname is named.
  fill_form(form.get());
  form->module_fields[0].edit->SetText("");
  form->module_fields[3].edit->SetText("");
  messages().clear();
  form->btn_ulozitm->Click();
  EXPECT_EQ((std::vector<std::string>{"Vyplňte prosím svojí přezdívku."}), messages());
  // Blanks count as filled.
  form->module_fields[0].edit->SetText(" ");
  form->module_fields[3].edit->SetText(" ");
  messages().clear();
  form->btn_ulozitm->Click();  // the dialog is cancelled
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(1u, gui::dialog_requests().size());
}

TEST_F(GuiTest, SavedModuleHasSeventeenLinesAndTheRequestToSendIt) {
  gui::fill_slot0();
  fill_form(form.get());
  form->module_fields[2].edit->SetText("a@b.cz");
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
  EXPECT_EQ(
      (std::vector<std::string>{"Prosím pošlete soubor " + path + " na email autora: " + email_autora + ". Děkuji."}),
      messages());
  EXPECT_EQ(std::string("\xC8") + "estm\xED" +
                "r\r\n\r\na@b.cz\r\nRyzen 5\r\nRadeon\r\n16 GB\r\nDebian 12\r\n"
                "5000\r\n3000\r\n200000000\r\n150000000\r\n50000\r\n30000\r\n2000000\r\n80000\r\n70000\r\n20000\r\n",
            read_file(path));
  EXPECT_EQ("Čestmír", form->module_fields[0].edit->Text());  // the form stays as it was

  // Saving again replaces the file without a question.
  form->module_fields[5].combo->SetText("32 GB");
  gui::dialog_answers().push_back(path);
  form->btn_ulozitm->Click();
  EXPECT_NE(std::string::npos, read_file(path).find("32 GB"));
}

TEST_F(GuiTest, AModuleThatCannotBeWrittenIsReportedAsAFailure) {
  gui::fill_slot0();
  fill_form(form.get());
  // A full disk (a module name that leads to /dev/full) and a folder that does not exist.
  const std::string dir = gui::make_temp_dir();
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
  write_file(locked, gui::module_text("Alfa", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
  ASSERT_EQ(0, chmod(locked.c_str(), 0));
  gui::dialog_answers().push_back(locked);
  form->slot_rows[1].nahrat->Click();
  EXPECT_EQ((std::vector<std::string>{"Chyba: Nelze otevřít modul " + locked}), messages());
  EXPECT_EQ('\0', moduly[1].prezdivka[0]);

  messages().clear();
  gui::fill_slot0();
  fill_form(form.get());
  const std::string ro = dir + "/ro";
  ASSERT_EQ(0, mkdir(ro.c_str(), 0500));
  gui::dialog_answers().push_back(ro + "/m.zvn");
  form->btn_ulozitm->Click();
  EXPECT_EQ((std::vector<std::string>{"Chyba: Nelze uložit modul " + ro + "/m.zvn"}), messages());
}

TEST_F(GuiTest, SavedModuleLoadsIntoASlotWithTheSameResultsAndScores) {
  gui::fill_slot0();
  moduly[0].vysledek[result::kQuicksort] = 0x80000005u;  // shown negative, kept whole
  fill_form(form.get());
  const std::string path = gui::make_temp_dir() + "/round.zvn";
  gui::dialog_answers().push_back(path);
  form->btn_ulozitm->Click();
  mkdir((gui::program_dir() + "Modules").c_str(), 0700);
  gui::dialog_answers().push_back(path);
  form->slot_rows[3].nahrat->Click();
  EXPECT_EQ(gui::program_dir() + "Modules", gui::dialog_requests().back().initial_dir);
  EXPECT_FALSE(gui::dialog_requests().back().save);
  EXPECT_EQ(path, form->slot_rows[3].path->Text());
  for (result::Index r : kMeasuredResults) EXPECT_EQ(moduly[0].vysledek[r], moduly[3].vysledek[r]) << r;
  EXPECT_STREQ(
      "\xC8"
      "estm\xED"
      "r\n",
      moduly[3].prezdivka);
  EXPECT_STREQ("\n", moduly[3].jmeno);
  form->PageControl1->SetActivePage(form->TabSheet3);
  EXPECT_EQ(form->database_rows[0].marks->Caption(), form->database_rows[3].marks->Caption());
  EXPECT_EQ("450", form->database_rows[3].marks_gfx->Caption());
  EXPECT_EQ("Čestmír\n", form->database_rows[3].name->Caption());
}

TEST_F(GuiTest, ARefusedMissingFileOrACancelKeepsTheSlotAndItsPath) {
  const std::string loaded = gui::program_dir() + "a.zvn";
  write_file(loaded, gui::module_text("Alfa", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
  gui::dialog_answers().push_back(loaded);
  form->slot_rows[2].nahrat->Click();
  // The dialog refuses a name of no file, says so and asks again; this time it is cancelled.
  gui::dialog_answers().push_back(gui::program_dir() + "gone.zvn");
  form->slot_rows[2].nahrat->Click();
  EXPECT_EQ(3u, gui::dialog_requests().size());
  EXPECT_EQ(std::vector<std::string>{"Soubor " + gui::program_dir() + "gone.zvn nebyl nalezen."}, messages());
  EXPECT_EQ(loaded, form->slot_rows[2].path->Text());
  EXPECT_STREQ("Alfa\n", moduly[2].prezdivka);
  EXPECT_EQ(10u, moduly[2].vysledek[result::kRotation]);
  // A cancelled dialog changes nothing.
  form->slot_rows[2].nahrat->Click();
  EXPECT_EQ(loaded, form->slot_rows[2].path->Text());
  // Removing empties the slot and its path field; the file stays.
  form->slot_rows[2].smazat->Click();
  EXPECT_EQ('\0', moduly[2].prezdivka[0]);
  EXPECT_EQ(0u, moduly[2].vysledek[result::kRotation]);
  EXPECT_EQ("", form->slot_rows[2].path->Text());
  EXPECT_EQ(0, access((gui::program_dir() + "a.zvn").c_str(), F_OK));
}

// A module file that exists but cannot be read: the slot keeps its module, the path
// field shows the file, and the message names it.
TEST_F(GuiTest, LoadingAnUnreadableFileKeepsTheSlotButShowsThePathUnprivileged) {
  SKIP_UNLESS_UNPRIVILEGED();
  const std::string dir = gui::program_dir();
  write_file(dir + "a.zvn", "Alfa\r\n\r\n\r\n\r\n\r\n\r\n\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n");
  gui::dialog_answers().push_back(dir + "a.zvn");
  form->slot_rows[2].nahrat->Click();
  const std::string locked = dir + "locked.zvn";
  write_file(locked, "Beta\r\n");
  chmod(locked.c_str(), 0);
  gui::dialog_answers().push_back(locked);
  form->slot_rows[2].nahrat->Click();
  EXPECT_EQ((std::vector<std::string>{"Chyba: Nelze otevřít modul " + locked}), gui::messages());
  EXPECT_EQ(locked, form->slot_rows[2].path->Text());
  EXPECT_STREQ("Alfa\n", moduly[2].prezdivka);
}

TEST_F(GuiTest, ClearingTheFormEmptiesAllSevenFields) {
  fill_form(form.get());
  form->module_fields[1].edit->SetText("x");
  form->btn_vymazat->Click();
  for (std::string t :
       {form->module_fields[0].edit->Text(), form->module_fields[1].edit->Text(), form->module_fields[2].edit->Text(),
        form->module_fields[3].edit->Text(), form->module_fields[4].edit->Text(), form->module_fields[5].combo->Text(),
        form->module_fields[6].combo->Text()})
    EXPECT_EQ("", t);
}

// A new window's module form starts with this computer's description, read as `zorvan run` reads
// it, in the fields it can fill; the lists offer it first and keep their own items; "Tento
// počítač" is described by it; a module loaded at the start keeps its own texts.
TEST_F(GuiTest, TheModuleFormStartsWithThisComputersDescription) {
  const std::string root = gui::make_temp_dir();
  for (const char* folder : {"/proc", "/etc"}) mkdir((root + folder).c_str(), 0700);
  write_file(root + "/proc/cpuinfo",
             "processor\t: 0\nmodel name\t: Test CPU 3000\nphysical id\t: 0\ncore id\t\t: 0\n\n"
             "processor\t: 1\nmodel name\t: Test CPU 3000\nphysical id\t: 0\ncore id\t\t: 1\n\n");
  write_file(root + "/proc/meminfo", "MemTotal:        8388608 kB\nMemFree:          123456 kB\n");
  // A system's name from a file may hold what a menu would take for a shortcut or a symbol.
  const std::string system = "Testix 1/2 & Co @home";
  write_file(root + "/etc/os-release", "NAME=Testix\nPRETTY_NAME=\"" + system + "\"\n");
  const std::string module = root + "/alfa.zvn";
  write_file(module, gui::module_text("Alfa", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
  write_file(gui::program_dir() + "Zorvan.cfg", module + "\r\n");
  gui::machine_root() = root;
  Restart();

  const char* const expected[kModuleTextCount] = {
      "", "", "", "Test CPU 3000 (2 cores, 2 threads)", "", "8192 MB", system.c_str()};
  for (int i = 0; i < kModuleTextCount; ++i) EXPECT_EQ(expected[i], form->module_fields[i].Text()) << i;
  EXPECT_EQ((std::vector<std::string>{"8192 MB", "32 MB", "64 MB", "128 MB", "256 MB", "512 MB", "1024 MB"}),
            form->module_fields[5].combo->Items());
  const std::vector<std::string> systems = form->module_fields[6].combo->Items();
  ASSERT_EQ(8u, systems.size());
  EXPECT_EQ(system, systems[0]);
  EXPECT_EQ("Windows 95", systems[1]);
  EXPECT_EQ("Windows XP", systems[7]);

  EXPECT_STREQ("Alfa\n", moduly[1].prezdivka);
  EXPECT_STREQ("CPU\n", moduly[1].procesor);
  EXPECT_STREQ("RAM\n", moduly[1].pamet);
  EXPECT_STREQ("", moduly[0].procesor);

  form->PageControl1->SetActivePage(form->TabSheet3);
  inspect::MouseEnter(form->lbl_tento);
  EXPECT_EQ("PC: Test CPU 3000 (2 cores, 2 threads)", form->lbl_info_pc->Caption());
  EXPECT_EQ("GFX: ", form->lbl_info_gfxkarta->Caption());
  EXPECT_EQ("RAM: 8192 MB", form->lbl_info_pamet->Caption());
  EXPECT_EQ("OS: " + system, form->lbl_info_system->Caption());
  inspect::MouseLeave(form->lbl_tento);
}
