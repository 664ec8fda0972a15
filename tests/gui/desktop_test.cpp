// How the windows meet the desktop, and where an installed copy keeps its settings.
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/autor.h"
#include "bench/Zorvan_test_okno.h"
#include "db/moduly.h"
#include "tests/gui/gui_support.h"

using gui::GuiTest;
using gui::messages;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // A null value unsets the variable.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = std::make_unique<std::string>(old);
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ScopedEnv(const char* name, const std::string& value) : ScopedEnv(name, value.c_str()) {}
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::unique_ptr<std::string> old_;
};

std::string module_text(const std::string& nickname) {
  std::string s = nickname + "\r\n\r\n\r\nCPU\r\nGPU\r\n256 MB\r\nLinux\r\n";
  for (int i = 1; i <= 10; ++i) s += std::to_string(i) + "\r\n";
  return s;
}

}  // namespace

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
    for (const auto& [type, text] : {std::pair{names.wm_name_type, names.wm_name},
                                     std::pair{names.wm_icon_name_type, names.wm_icon_name}}) {
      EXPECT_TRUE(type == "STRING" || type == "COMPOUND_TEXT") << type;
      EXPECT_EQ(c.caption, text);
    }
  }
  test_window.reset();
  inspect::Settle();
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

  const std::string module = gui::make_temp_dir() + "/m.zvn";
  write_file(module, module_text("Delta"));
  gui::dialog_answers().push_back(module);
  form->btn_nahrat2->Click();
  ASSERT_FALSE(gui::dialog_requests().empty());
  EXPECT_EQ(config + "Modules", gui::dialog_requests().back().initial_dir);

  // Saving creates the folder and stays silent; nothing lands beside the program.
  form->clb_modul2->SetSelected(clNavy);
  form->btn_ulozit->Click();
  EXPECT_TRUE(messages().empty()) << messages().front();
  EXPECT_EQ("\r\n" + module + "\r\n\r\n\r\n\r\n\r\n255\r\n16777215\r\n8388608\r\n65535\r\n16711680\r\n16711935\r\n16776960\r\n",
            read_file(config + "Zorvan.cfg"));
  EXPECT_TRUE(std::filesystem::is_empty(exe_dir));

  form = gui::start_program();
  EXPECT_EQ(module, form->edt_modul2->Text());
  EXPECT_STREQ("Delta\n", moduly[2].prezdivka);
  EXPECT_EQ(clNavy, form->clb_modul2->Selected());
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
