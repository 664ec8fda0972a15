#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "db/settings_place.h"
#include "tests/support/privileges.h"
#include "tests/support/temp_folder.h"

namespace {

// Each case: what the program's folder holds and the environment; where the settings go
// and where the load dialog starts.
TEST(SettingsPlace, AnInstalledCopyUsesTheConfigFolderAndAnyOtherStaysBesideItself) {
  struct Case {
    const char* name;
    const char* exe;
    bool exists, installed, writable, modules;
    const char* xdg;
    const char* home;
    std::string file;
    std::string dialog;
    bool private_folder = true;  // the program's folder: see db/safe_save.h
  };
  const std::vector<Case> cases = {
      {"build folder", "/src/build/", false, false, true, false, nullptr, "/home/u", "/src/build/Zorvan.cfg",
       "/src/build/Modules"},
      {"unpacked in a read-only folder", "/opt/zorvan/", false, false, false, false, nullptr, "/home/u",
       "/home/u/.config/zorvan/Zorvan.cfg", "/home/u/.config/zorvan/Modules"},
      {"unpacked read-only with Modules beside", "/opt/zorvan/", false, false, false, true, nullptr, "/home/u",
       "/home/u/.config/zorvan/Zorvan.cfg", "/opt/zorvan/Modules"},
      {"a file beside a read-only copy", "/opt/zorvan/", true, false, false, false, nullptr, "/home/u",
       "/opt/zorvan/Zorvan.cfg", "/opt/zorvan/Modules"},
      {"installed to ~/.local, its bin writable", "/home/u/.local/bin/", false, true, true, false, nullptr, "/home/u",
       "/home/u/.config/zorvan/Zorvan.cfg", "/home/u/.config/zorvan/Modules"},
      {"installed to ~/.local with Modules beside", "/home/u/.local/bin/", false, true, true, true, nullptr, "/home/u",
       "/home/u/.config/zorvan/Zorvan.cfg", "/home/u/.config/zorvan/Modules"},
      {"installed, a file beside still wins", "/home/u/.local/bin/", true, true, true, false, nullptr, "/home/u",
       "/home/u/.local/bin/Zorvan.cfg", "/home/u/.local/bin/Modules"},
      {"package in /usr, XDG_CONFIG_HOME set", "/usr/bin/", false, true, false, false, "/x/conf", "/home/u",
       "/x/conf/zorvan/Zorvan.cfg", "/x/conf/zorvan/Modules"},
      {"XDG_CONFIG_HOME with a slash", "/usr/bin/", false, true, false, false, "/x/conf/", "/home/u",
       "/x/conf/zorvan/Zorvan.cfg", "/x/conf/zorvan/Modules"},
      {"XDG_CONFIG_HOME empty", "/usr/bin/", false, true, false, false, "", "/home/u/",
       "/home/u/.config/zorvan/Zorvan.cfg", "/home/u/.config/zorvan/Modules"},
      {"relative XDG_CONFIG_HOME is ignored", "/usr/local/bin/", false, true, false, false, "conf", "/home/u",
       "/home/u/.config/zorvan/Zorvan.cfg", "/home/u/.config/zorvan/Modules"},
      {"installed, no home at all", "/usr/bin/", false, true, false, false, nullptr, nullptr, "/usr/bin/Zorvan.cfg",
       "/usr/bin/Modules"},
      {"installed, empty home", "/usr/bin/", false, true, false, false, "", "", "/usr/bin/Zorvan.cfg",
       "/usr/bin/Modules"},
      {"build folder that others may write", "/src/build/", false, false, true, false, nullptr, "/home/u",
       "/home/u/.config/zorvan/Zorvan.cfg", "/home/u/.config/zorvan/Modules", false},
      {"a file beside in a folder that others may write", "/src/build/", true, false, true, false, nullptr, "/home/u",
       "/src/build/Zorvan.cfg", "/src/build/Modules", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder program;
    program.path = c.exe;
    program.settings_beside = c.exists;
    program.installed = c.installed;
    program.writable = c.writable;
    program.modules_beside = c.modules;
    program.private_folder = c.private_folder;
    const SettingsPlace p = choose_settings_place(program, c.xdg, c.home);
    EXPECT_EQ(c.file, p.file);
    EXPECT_EQ(c.file.substr(0, c.file.size() - 10), p.folder);
    EXPECT_EQ(p.folder == c.exe, p.beside_program);
    EXPECT_EQ(c.dialog, module_dialog_folder(program, p, true, c.home));
    // Without its Modules folder the dialog would open in the hidden settings folder: home instead.
    const bool beside = c.dialog.rfind(c.exe, 0) == 0 && !p.beside_program;
    EXPECT_EQ(beside ? c.dialog : std::string(c.home ? c.home : ""), module_dialog_folder(program, p, false, c.home));
  }
}

// The installed layout on a real file system: <prefix>/bin beside the menu entry that
// cmake --install and the package put in <prefix>/share/applications.
using SettingsPlaceOnDisk = TempFolderTest;

TEST_F(SettingsPlaceOnDisk, TheInstalledLayoutIsABinFolderBesideTheMenuEntry) {
  struct Case {
    const char* exe;         // below the test folder
    const char* menu_entry;  // made below the test folder; "" for none
    bool installed;
  };
  const std::vector<Case> cases = {
      {"usr/bin/", "usr/share/applications/zorvan.desktop", true},
      {"usr/local/bin/", "usr/local/share/applications/zorvan.desktop", true},
      {"home/u/.local/bin/", "home/u/.local/share/applications/zorvan.desktop", true},
      {"opt/z/bin/", "opt/z/share/applications/zorvan.desktop", true},
      {"usr/local/bin/", "", false},
      {"usr/local/bin/", "usr/local/share/applications/other.desktop", false},
      {"src/build/", "src/share/applications/zorvan.desktop", false},  // not a bin folder
      {"src/bin/", "src/share/applications/zorvan.desktop/", false},   // a folder by that name
      {"src/bin/", "share/applications/zorvan.desktop", false},        // beside another prefix
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.exe) + " with " + c.menu_entry);
    remove_temp_folder(dir_);
    mkdir(dir_.c_str(), 0700);
    std::filesystem::create_directories(path(c.exe));
    const std::string entry = c.menu_entry;
    if (!entry.empty() && entry.back() == '/') {
      std::filesystem::create_directories(path(entry));
    } else if (!entry.empty()) {
      std::filesystem::create_directories(std::filesystem::path(path(entry)).parent_path());
      std::ofstream(path(entry)) << "[Desktop Entry]\n";
    }
    EXPECT_EQ(c.installed, is_installed_layout(path(c.exe)));
    EXPECT_EQ(c.installed, look_at_program_folder(path(c.exe)).installed);
  }
}

// The same rule on a real file system, with the permissions that decide it.
TEST_F(SettingsPlaceOnDisk, RealFoldersDecideTheSameWayUnprivileged) {
  SKIP_UNLESS_UNPRIVILEGED();
  const std::string root = dir_;
  const std::string writable = root + "/w/", read_only = root + "/ro/", with_file = root + "/rof/";
  for (const std::string& d : {writable, read_only, with_file}) mkdir(d.c_str(), 0700);
  std::ofstream(with_file + "Zorvan.cfg") << "\r\n";
  chmod(read_only.c_str(), 0500);
  chmod(with_file.c_str(), 0500);
  const std::string config = root + "/conf";
  const char* old_xdg = getenv("XDG_CONFIG_HOME");
  const std::string saved_xdg = old_xdg ? old_xdg : "";
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);

  EXPECT_EQ(writable + "Zorvan.cfg", find_settings_place(writable).file);
  EXPECT_EQ(with_file + "Zorvan.cfg", find_settings_place(with_file).file);
  const SettingsPlace elsewhere = find_settings_place(read_only);
  EXPECT_EQ(config + "/zorvan/Zorvan.cfg", elsewhere.file);
  EXPECT_EQ(std::string(home_folder()), find_module_dialog_folder(read_only));
  // The folder is made on save, with its missing parents, private to the user.
  ASSERT_TRUE(make_settings_folder(elsewhere).ok());
  struct stat st;
  ASSERT_EQ(0, stat(elsewhere.folder.c_str(), &st));
  EXPECT_EQ(0700u, st.st_mode & 0777);
  ASSERT_EQ(0, mkdir((elsewhere.folder + "Modules").c_str(), 0700));
  EXPECT_EQ(config + "/zorvan/Modules", find_module_dialog_folder(read_only));
  // A folder beside the program that others may write holds no settings; the configuration folder does.
  ASSERT_EQ(0, chmod(writable.c_str(), 0777));
  EXPECT_EQ(config + "/zorvan/Zorvan.cfg", find_settings_place(writable).file);

  if (old_xdg)
    setenv("XDG_CONFIG_HOME", saved_xdg.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}

// XDG_CONFIG_HOME under a shared sticky folder, where another user planted a link by the name of
// a folder on the way: the settings folder is not made through it, so nothing appears in the
// folder it points to. The user's own link there is followed, as the save follows it.
TEST_F(SettingsPlaceOnDisk, TheSettingsFolderIsMadeThroughNoLinkOfAnotherUserAsTwoUsers) {
  SKIP_UNLESS_ROOT();
  constexpr uid_t kRoot = 0, kNobody = 65534;
  for (const uid_t link_owner : {kNobody, kRoot}) {
    SCOPED_TRACE("a link of user " + std::to_string(link_owner));
    remove_temp_folder(dir_);
    ASSERT_EQ(0, mkdir(dir_.c_str(), 0711));
    const std::string shared = dir_ + "/shared", own = dir_ + "/own";
    ASSERT_EQ(0, mkdir(shared.c_str(), 01777));
    ASSERT_EQ(0, chmod(shared.c_str(), 01777));
    ASSERT_EQ(0, mkdir(own.c_str(), 0700));
    ASSERT_EQ(0, symlink(own.c_str(), (shared + "/rootpriv").c_str()));
    ASSERT_EQ(0, lchown((shared + "/rootpriv").c_str(), link_owner, 0));
    ProgramFolder program;
    program.path = "/usr/bin/";
    program.installed = true;
    const SettingsPlace place = choose_settings_place(program, (shared + "/rootpriv").c_str(), "/root");
    ASSERT_EQ(shared + "/rootpriv/zorvan/", place.folder);
    const FileResult made = make_settings_folder(place);
    const bool followed = link_owner == kRoot;
    EXPECT_EQ(followed ? FileProblem::kNone : FileProblem::kForeignLink, made.problem);
    EXPECT_EQ(followed, std::filesystem::is_directory(own + "/zorvan"));
    EXPECT_EQ(followed ? 1 : 0, std::distance(std::filesystem::directory_iterator(own), {}));
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(shared), {}));
  }
}

}  // namespace
