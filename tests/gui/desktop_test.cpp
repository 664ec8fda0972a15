// How the windows meet the desktop, and where an installed copy keeps its settings.
#include <stdlib.h>
#include <sys/stat.h>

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
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = getenv(name)) old_ = std::make_unique<std::string>(old);
    setenv(name, value.c_str(), 1);
  }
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

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

}  // namespace

TEST_F(GuiTest, WindowsCarryTheDesktopClassAndALegacyNameThatIsNotRawUtf8) {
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
    // Decoded by its own type it reads as the caption: not UTF-8 bytes labelled as Latin-1.
    EXPECT_TRUE(names.wm_name_type == "STRING" || names.wm_name_type == "COMPOUND_TEXT") << names.wm_name_type;
    EXPECT_EQ(c.caption, names.wm_name);
  }
  test_window.reset();
  inspect::Settle();
}

TEST_F(GuiTest, AnInstalledCopyKeepsItsSettingsInTheConfigFolder) {
  // The program's folder does not exist, so nothing can be written beside the program.
  const std::string exe_dir = gui::program_dir() + "bin/";
  const std::string config = gui::make_temp_dir() + "/conf";
  const std::string settings = config + "/zorvan/Zorvan.cfg";
  ScopedEnv xdg("XDG_CONFIG_HOME", config);
  gui::program_dir() = exe_dir;
  form = gui::start_program();
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(config + "/zorvan/", form->opd_nahrat->InitialDir);

  // With no "Modules" beside the program, the load dialog starts in the config folder's.
  const std::string module = gui::make_temp_dir() + "/m.zvn";
  gui::write_file(module, module_text("Delta"));
  gui::dialog_answers().push_back(module);
  form->btn_nahrat2->Click();
  ASSERT_FALSE(gui::dialog_requests().empty());
  EXPECT_EQ(config + "/zorvan/Modules", gui::dialog_requests().back().initial_dir);

  // Saving creates the folder and stays silent; nothing lands beside the program.
  form->clb_modul2->SetSelected(clNavy);
  form->btn_ulozit->Click();
  EXPECT_TRUE(messages().empty()) << messages().front();
  EXPECT_EQ("\r\n" + module + "\r\n\r\n\r\n\r\n\r\n255\r\n16777215\r\n8388608\r\n65535\r\n16711680\r\n16711935\r\n16776960\r\n",
            gui::read_file(settings));
  EXPECT_FALSE(exists(exe_dir));

  form = gui::start_program();
  EXPECT_EQ(module, form->edt_modul2->Text());
  EXPECT_STREQ("Delta\n", moduly[2].prezdivka);
  EXPECT_EQ(clNavy, form->clb_modul2->Selected());
}

TEST_F(GuiTest, SettingsThatCannotBeSavedAreReportedWithTheirPath) {
  const std::string blocker = gui::make_temp_dir() + "/file";
  gui::write_file(blocker, "not a folder");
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
