// The settings file through the window (app/settings_handlers.cpp): what start-up restores,
// "Uložit nastavení", and where an installed copy keeps the file.
#include "tests/gui/gui_support.h"  // GoogleTest before the X headers and their macros

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "db/moduly.h"
#include "tests/support/privileges.h"
#include "tests/support/scoped_env.h"

using gui::GuiTest;
using gui::messages;

namespace {

std::string module_of(const std::string& nickname) {
  std::string s = nickname + "\r\n\r\n\r\nCPU\r\nGPU\r\n256 MB\r\nLinux\r\n";
  for (int i = 1; i <= 10; ++i) s += std::to_string(i) + "\r\n";
  return s;
}

std::string cfg_path() { return gui::program_dir() + "Zorvan.cfg"; }

TColor selected(Form1UnderTest* f, int row) { return f->slot_rows[row].colour->Selected(); }

}  // namespace

TEST_F(GuiTest, StartUpRestoresColoursPathsAndModules) {
  const std::string dir = gui::program_dir();
  write_file(dir + "a.zvn", gui::module_text("Alfa", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
  write_file(dir + "c.zvn", gui::module_text("Gama", {"9", "9", "9", "9", "9", "9", "9", "9", "9", "9"}));
  // Slot 2 and 5 point at files that are gone; colours in hex, octal, on one line and with blank lines.
  write_file(cfg_path(), dir + "a.zvn\r\n" + dir + "gone2.zvn\r\n\r\n" + dir + "c.zvn\r\n" + dir +
                             "gone5.zvn\r\n\r\n0xFF 010\r\n\r\n65280 65535\n16711680\r\n16711935 16776960\r\n");
  Restart();
  EXPECT_EQ((std::vector<std::string>{"Chyba: Nelze otevřít modul " + dir + "gone2.zvn",
                                      "Chyba: Nelze otevřít modul " + dir + "gone5.zvn"}),
            messages());
  EXPECT_EQ(dir + "a.zvn", form->slot_rows[1].path->Text());
  EXPECT_EQ(dir + "gone2.zvn", form->slot_rows[2].path->Text());
  EXPECT_EQ("", form->slot_rows[3].path->Text());
  EXPECT_EQ(dir + "c.zvn", form->slot_rows[4].path->Text());
  EXPECT_STREQ("Alfa\n", moduly[1].prezdivka);
  EXPECT_EQ('\0', moduly[2].prezdivka[0]);
  EXPECT_STREQ("Gama\n", moduly[4].prezdivka);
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
  EXPECT_EQ("", form->slot_rows[1].path->Text());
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
  EXPECT_EQ(clWhite, selected(form.get(), 1));
}

TEST_F(GuiTest, SavedSettingsAreByteForByteAndComeBackAfterARestartElsewhere) {
  const std::string dir = gui::program_dir();
  write_file(dir + "b.zvn", gui::module_text("Beta", {"5", "5", "5", "5", "5", "5", "5", "5", "5", "5"}));
  gui::dialog_answers().push_back(dir + "b.zvn");
  form->slot_rows[5].nahrat->Click();
  form->slot_rows[2].colour->SetSelected(clMoneyGreen);
  form->slot_rows[3].colour->SetSelected(0x123456);  // unlisted: saved as 0xFF000000 once the box was shown
  form->PageControl1->SetActivePage(form->TabSheet4);
  inspect::Settle();
  form->btn_ulozit->Click();
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ("\r\n\r\n\r\n\r\n" + dir +
                "b.zvn\r\n\r\n255\r\n16777215\r\n12639424\r\n-16777216\r\n16711680\r\n"
                "16711935\r\n16776960\r\n",
            read_file(cfg_path()));
  EXPECT_EQ("", form->opd_nahrat->FileName);

  // Start again from another working directory: the file beside the program is read.
  char old_cwd[4096];
  ASSERT_NE(nullptr, getcwd(old_cwd, sizeof old_cwd));
  ASSERT_EQ(0, chdir(gui::make_temp_dir().c_str()));
  Restart();
  EXPECT_EQ(0, chdir(old_cwd));
  EXPECT_EQ(dir + "b.zvn", form->slot_rows[5].path->Text());
  EXPECT_STREQ("Beta\n", moduly[5].prezdivka);
  EXPECT_EQ(clMoneyGreen, selected(form.get(), 2));
  EXPECT_EQ(clNoSelection, selected(form.get(), 3));

  // Reset, then save: six empty lines and the seven default colours.
  form->btn_reset->Click();
  EXPECT_EQ('\0', moduly[5].prezdivka[0]);
  EXPECT_EQ("", form->slot_rows[5].path->Text());
  form->btn_ulozit->Click();
  EXPECT_EQ("\r\n\r\n\r\n\r\n\r\n\r\n255\r\n16777215\r\n65280\r\n65535\r\n16711680\r\n16711935\r\n16776960\r\n",
            read_file(cfg_path()));
}

// A user who installed the program to ~/.local: its bin folder is the user's own and
// writable, yet the settings go to ~/.config/zorvan and the load dialog starts there.
TEST_F(GuiTest, ACopyInstalledToDotLocalKeepsItsSettingsInDotConfig) {
  const std::string home = gui::make_temp_dir();
  const std::string exe_dir = home + "/.local/bin/";
  const std::string config = home + "/.config/zorvan/";
  std::filesystem::create_directories(exe_dir);
  std::filesystem::create_directories(home + "/.local/share/applications");
  write_file(home + "/.local/share/applications/zorvan.desktop", "[Desktop Entry]\n");
  ScopedEnv home_env("HOME", home);
  ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
  gui::program_dir() = exe_dir;
  form = gui::start_program();
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(config, form->opd_nahrat->InitialDir);

  // The load dialog starts at home while the settings folder has no Modules, not in the hidden folder.
  const std::string module = gui::make_temp_dir() + "/m.zvn";
  write_file(module, module_of("Delta"));
  gui::dialog_answers().push_back("");
  form->slot_rows[2].nahrat->Click();
  ASSERT_FALSE(gui::dialog_requests().empty());
  EXPECT_EQ(home, gui::dialog_requests().back().initial_dir);
  std::filesystem::create_directories(config + "Modules");
  gui::dialog_answers().push_back(module);
  form->slot_rows[2].nahrat->Click();
  EXPECT_EQ(config + "Modules", gui::dialog_requests().back().initial_dir);

  // Saving creates the folder and stays silent; nothing lands beside the program.
  form->slot_rows[2].colour->SetSelected(clNavy);
  form->btn_ulozit->Click();
  EXPECT_TRUE(messages().empty()) << messages().front();
  EXPECT_EQ("\r\n" + module +
                "\r\n\r\n\r\n\r\n\r\n255\r\n16777215\r\n8388608\r\n65535\r\n16711680\r\n16711935\r\n16776960\r\n",
            read_file(config + "Zorvan.cfg"));
  EXPECT_TRUE(std::filesystem::is_empty(exe_dir));

  form = gui::start_program();
  EXPECT_EQ(module, form->slot_rows[2].path->Text());
  EXPECT_STREQ("Delta\n", moduly[2].prezdivka);
  EXPECT_EQ(clNavy, form->slot_rows[2].colour->Selected());
}

TEST_F(GuiTest, SettingsThatCannotBeSavedAreReportedWithTheirPath) {
  const std::string blocker = gui::make_temp_dir() + "/file";
  write_file(blocker, "not a folder");
  struct Case {
    const char* name;
    std::string exe_dir, xdg, expected_path;
  };
  const std::string beside = gui::program_dir();
  mkdir((beside + "Zorvan.cfg").c_str(), 0700);  // a folder where the file should be
  const Case cases[] = {
      {"beside the program", beside, "/unused", beside + "Zorvan.cfg"},
      {"config folder cannot be made", beside + "missing/", blocker + "/conf", blocker + "/conf/zorvan/Zorvan.cfg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
    gui::program_dir() = c.exe_dir;
    form = gui::start_program();
    messages().clear();
    form->btn_ulozit->Click();
    EXPECT_EQ(std::vector<std::string>{"Chyba: Nelze uložit nastavení " + c.expected_path}, messages());
    EXPECT_EQ("", form->opd_nahrat->FileName);
  }
}

// The settings folder that another user made in a shared sticky folder, open to everybody, with
// a link in it to a file of the saver's: the window says so in Czech, reads nothing from it (no
// line of the saver's file shows up as a module path) and saves nothing there; the other user's
// folder and the saver's file stay as they were.
TEST_F(GuiTest, TheSettingsFolderOfAnotherUserIsNeitherReadNorWrittenAsTwoUsers) {
  SKIP_UNLESS_ROOT();
  const std::string home = gui::make_temp_dir();
  const std::string exe_dir = home + "/.local/bin/";
  std::filesystem::create_directories(exe_dir);
  std::filesystem::create_directories(home + "/.local/share/applications");
  write_file(home + "/.local/share/applications/zorvan.desktop", "[Desktop Entry]\n");
  const std::string shared = gui::make_temp_dir() + "/shared";
  ASSERT_EQ(0, mkdir(shared.c_str(), 0700));
  ASSERT_EQ(0, chmod(shared.c_str(), 01777));
  const std::string own = home + "/secret.txt", theirs = shared + "/zorvan/", cfg = theirs + "Zorvan.cfg";
  write_file(own, "the first line of the saver's own file\n");
  ASSERT_EQ(0, mkdir(theirs.c_str(), 0700));
  ASSERT_EQ(0, symlink(own.c_str(), cfg.c_str()));
  ASSERT_EQ(0, lchown(cfg.c_str(), 65534, 65534));
  ASSERT_EQ(0, chown(theirs.c_str(), 65534, 65534));
  ASSERT_EQ(0, chmod(theirs.c_str(), 0777));
  ScopedEnv home_env("HOME", home);
  ScopedEnv xdg("XDG_CONFIG_HOME", shared);
  gui::program_dir() = exe_dir;
  const std::string message = "Chyba: Nelze použít složku nastavení " + theirs +
                              " – patří jinému uživateli nebo do ní mohou zapisovat i ostatní.";

  form = gui::start_program();
  EXPECT_EQ(std::vector<std::string>{message}, messages());
  EXPECT_EQ("", form->slot_rows[1].path->Text());
  messages().clear();
  form->btn_ulozit->Click();
  EXPECT_EQ(std::vector<std::string>{message}, messages());

  EXPECT_EQ("the first line of the saver's own file\n", read_file(own));
  std::vector<std::string> in_theirs;
  for (const auto& e : std::filesystem::directory_iterator(theirs)) in_theirs.push_back(e.path().filename());
  EXPECT_EQ(std::vector<std::string>{"Zorvan.cfg"}, in_theirs);
  EXPECT_EQ(own, std::filesystem::read_symlink(cfg).string());
  EXPECT_TRUE(std::filesystem::is_empty(exe_dir));
}

// The user's own settings folder, but one that the group or everybody may write: the same Czech
// message, nothing read and nothing saved, whoever the user is (root here, nobody in the test
// command's second run).
TEST_F(GuiTest, ASettingsFolderThatOthersMayWriteIsNeitherReadNorWrittenAsRootAndUnprivileged) {
  const std::string home = gui::make_temp_dir();
  const std::string exe_dir = home + "/.local/bin/";
  std::filesystem::create_directories(exe_dir);
  std::filesystem::create_directories(home + "/.local/share/applications");
  write_file(home + "/.local/share/applications/zorvan.desktop", "[Desktop Entry]\n");
  const std::string folder = home + "/.config/zorvan/";
  std::filesystem::create_directories(folder);
  const std::string module = home + "/m.zvn";
  write_file(module, module_of("Delta"));
  const std::string saved = "\r\n" + module + "\r\n\r\n\r\n\r\n\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n";
  write_file(folder + "Zorvan.cfg", saved);
  ScopedEnv home_env("HOME", home);
  ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
  gui::program_dir() = exe_dir;
  for (const mode_t mode : {0770, 0707, 01777}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(0, chmod(folder.c_str(), mode));
    messages().clear();
    form = gui::start_program();
    EXPECT_EQ(std::vector<std::string>{"Chyba: Nelze použít složku nastavení " + folder +
                                       " – patří jinému uživateli nebo do ní mohou zapisovat i ostatní."},
              messages());
    EXPECT_EQ("", form->slot_rows[2].path->Text()) << "nothing read";
    messages().clear();
    form->btn_ulozit->Click();
    EXPECT_EQ(1u, messages().size());
    EXPECT_EQ(saved, read_file(folder + "Zorvan.cfg")) << "nothing saved";
  }
  // Once no one else may write there, the same file is read again.
  ASSERT_EQ(0, chmod(folder.c_str(), 0700));
  messages().clear();
  form = gui::start_program();
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(module, form->slot_rows[2].path->Text());
}
