#pragma once
#include <string>

// Where Zorvan.cfg lives. A copy that runs from a folder of its own (unpacked, or
// built in place) keeps the file beside the executable, as it always has: when the
// file already exists there or the folder is writable. An installed copy, whose
// folder (/usr/bin) the user cannot write, keeps it in the user's configuration
// folder, $XDG_CONFIG_HOME/zorvan/ or ~/.config/zorvan/, created on save.
struct SettingsPlace {
    std::string folder;  // with its trailing '/'
    std::string file;    // folder + "Zorvan.cfg"
    bool beside_program;
};

// exe_folder ends in '/'. xdg_config_home and home are the environment's values,
// null when unset. A relative XDG_CONFIG_HOME is ignored, as the base directory
// rules ask; with neither an absolute XDG_CONFIG_HOME nor a home the file stays
// beside the program (and saving it there will fail with the usual message).
SettingsPlace choose_settings_place(const std::string& exe_folder, bool file_beside_exists, bool exe_folder_writable,
                                    const char* xdg_config_home, const char* home);

// The module open dialog starts in "Modules" beside the program; when that folder is
// missing and the settings live elsewhere, in "Modules" of the settings folder.
std::string module_dialog_folder(const std::string& exe_folder, bool modules_beside_exists, const SettingsPlace& place);

// The same decisions for this process: asks the file system and the environment
// (HOME, or the password database when HOME is unset).
SettingsPlace find_settings_place(const std::string& exe_folder);
std::string find_module_dialog_folder(const std::string& exe_folder);

// Creates the settings folder with its missing parents (mode 0700, as the base
// directory rules ask). True when it exists afterwards.
bool make_settings_folder(const SettingsPlace& place);
