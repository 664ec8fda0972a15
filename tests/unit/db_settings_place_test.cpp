#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "db/settings_place.h"
#include "tests/unit/temp_folder_test_base.h"

namespace {

TEST(SettingsPlace, BesideTheProgramWhenItCanStayThereElseInTheConfigFolder)
{
    struct Case {
        const char* name;
        bool exists, writable;
        const char* xdg;
        const char* home;
        std::string file;
    };
    const std::string exe = "/opt/zorvan/";
    const std::vector<Case> cases = {
        {"writable folder", false, true, "/x", "/home/u", "/opt/zorvan/Zorvan.cfg"},
        {"file exists in a read-only folder", true, false, "/x", "/home/u", "/opt/zorvan/Zorvan.cfg"},
        {"installed, XDG_CONFIG_HOME set", false, false, "/x/conf", "/home/u", "/x/conf/zorvan/Zorvan.cfg"},
        {"installed, XDG_CONFIG_HOME with a slash", false, false, "/x/conf/", "/home/u", "/x/conf/zorvan/Zorvan.cfg"},
        {"installed, XDG_CONFIG_HOME unset", false, false, nullptr, "/home/u", "/home/u/.config/zorvan/Zorvan.cfg"},
        {"installed, XDG_CONFIG_HOME empty", false, false, "", "/home/u/", "/home/u/.config/zorvan/Zorvan.cfg"},
        {"installed, relative XDG_CONFIG_HOME is ignored", false, false, "conf", "/home/u",
         "/home/u/.config/zorvan/Zorvan.cfg"},
        {"installed, no home at all", false, false, nullptr, nullptr, "/opt/zorvan/Zorvan.cfg"},
        {"installed, empty home", false, false, "", "", "/opt/zorvan/Zorvan.cfg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SettingsPlace p = choose_settings_place(exe, c.exists, c.writable, c.xdg, c.home);
        EXPECT_EQ(c.file, p.file);
        EXPECT_EQ(c.file.substr(0, c.file.size() - 10), p.folder);
        EXPECT_EQ(p.folder == exe, p.beside_program);
    }
}

TEST(SettingsPlace, ModuleDialogStartsInTheSettingsFolderOnlyWhenNoModulesBesideTheProgram)
{
    const std::string exe = "/usr/bin/";
    const SettingsPlace beside{exe, exe + "Zorvan.cfg", true};
    const SettingsPlace config{"/h/.config/zorvan/", "/h/.config/zorvan/Zorvan.cfg", false};
    EXPECT_EQ("/usr/bin/Modules", module_dialog_folder(exe, true, config));
    EXPECT_EQ("/h/.config/zorvan/Modules", module_dialog_folder(exe, false, config));
    EXPECT_EQ("/usr/bin/Modules", module_dialog_folder(exe, false, beside));
}

// The same rule on a real file system, with the permissions that decide it.
using SettingsPlaceOnDisk = TempFolderTest;

TEST_F(SettingsPlaceOnDisk, RealFoldersDecideTheSameWayUnprivileged)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "needs an unprivileged user; the test command runs it as nobody";
    const std::string root = dir_;
    const std::string writable = root + "/w/", read_only = root + "/ro/", with_file = root + "/rof/";
    for (const std::string& d : {writable, read_only, with_file})
        mkdir(d.c_str(), 0700);
    std::ofstream(with_file + "Zorvan.cfg") << "\r\n";
    chmod(read_only.c_str(), 0500);
    chmod(with_file.c_str(), 0500);
    const std::string config = root + "/conf";
    const char* old_xdg = getenv("XDG_CONFIG_HOME");
    const std::string saved_xdg = old_xdg ? old_xdg : "";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);

    EXPECT_EQ(writable + "Zorvan.cfg", find_settings_place(writable).file);
    EXPECT_EQ(with_file + "Zorvan.cfg", find_settings_place(with_file).file);
    const SettingsPlace installed = find_settings_place(read_only);
    EXPECT_EQ(config + "/zorvan/Zorvan.cfg", installed.file);
    EXPECT_EQ(config + "/zorvan/Modules", find_module_dialog_folder(read_only));
    // The folder is made on save, with its missing parents, private to the user.
    ASSERT_TRUE(make_settings_folder(installed));
    struct stat st;
    ASSERT_EQ(0, stat(installed.folder.c_str(), &st));
    EXPECT_EQ(0700u, st.st_mode & 0777);

    if (old_xdg)
        setenv("XDG_CONFIG_HOME", saved_xdg.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
