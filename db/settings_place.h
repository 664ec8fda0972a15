#pragma once
#include <string>

#include "db/safe_save.h"

// Where Zorvan.cfg lives, decided by how the copy that runs was installed.
// - A Zorvan.cfg beside the executable always wins: a portable copy keeps its file.
// - An installed copy (cmake --install to any prefix, ~/.local included, or the Debian
//   package) keeps it in the user's configuration folder, $XDG_CONFIG_HOME/zorvan/ or
//   ~/.config/zorvan/, created on save, and its load dialog starts in "Modules" there.
//   A copy counts as installed when its executable lies in <prefix>/bin and the menu
//   entry <prefix>/share/applications/zorvan.desktop, installed with it, is there.
// - Any other copy, in its build folder or unpacked in a folder of its own, keeps the
//   file beside itself while that folder is writable and private (db/safe_save.h: the
//   user's or root's, and no one else may write it), else in the configuration folder.
// Whichever folder it is, the settings are read from it and saved in it only while it is
// private.
struct SettingsPlace {
  std::string folder;  // with its trailing '/'
  std::string file;    // folder + "Zorvan.cfg"
  bool beside_program;
};

// What the file system says about the folder of the executable.
struct ProgramFolder {
  std::string path;              // with its trailing '/'
  bool settings_beside = false;  // Zorvan.cfg exists there
  bool installed = false;        // the installed layout, see above
  bool writable = false;
  bool private_folder = false;  // see db/safe_save.h
  bool modules_beside = false;  // a folder "Modules" there
};

// A base folder of the XDG rules, with its trailing '/': the variable's value when it is absolute
// (a relative one is ignored), else in_home (".config/", ".local/state/") in the home folder;
// empty with neither.
std::string xdg_base_folder(const char* variable, const char* home, const char* in_home);

// xdg_config_home and home are the environment's values, null when unset. A relative
// XDG_CONFIG_HOME is ignored, as the base directory rules ask; with neither an absolute
// XDG_CONFIG_HOME nor a home the file stays beside the program (and saving it there
// fails with the usual message when the folder cannot be written).
SettingsPlace choose_settings_place(const ProgramFolder& program, const char* xdg_config_home, const char* home);

// The module open dialog starts in "Modules" of the settings folder when that exists (a copy
// that is not installed but keeps its settings elsewhere: in "Modules" beside itself when that
// exists), else in the home folder; with no home either, wherever the dialog starts by itself ("").
std::string module_dialog_folder(const ProgramFolder& program, const SettingsPlace& place, bool place_has_modules,
                                 const char* home);

// The installed layout: exe_folder is <prefix>/bin/ and <prefix>/share/applications/zorvan.desktop exists.
bool is_installed_layout(const std::string& exe_folder);

// The same decisions for this process: asks the file system and the environment
// (HOME, or the password database when HOME is unset).
const char* home_folder();
ProgramFolder look_at_program_folder(const std::string& exe_folder);
SettingsPlace find_settings_place(const std::string& exe_folder);
std::string find_module_dialog_folder(const std::string& exe_folder);

// Creates the settings folder with its missing parents (mode 0700, as the base
// directory rules ask), never through a link that the rule of private files refuses
// (db/safe_save.h), so another user's link creates nothing outside. Why not, when the
// folder is not there and private afterwards.
FileResult make_settings_folder(const SettingsPlace& place);
