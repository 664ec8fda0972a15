/*
 * Decides in two steps where the settings file lives and where the module dialog starts.
 * look_at_program_folder and home_folder collect facts from the disk, the environment and the
 * password database; choose_settings_place and module_dialog_folder then decide from their
 * arguments alone, without touching the system. Names are appended directly to folder strings, so
 * a folder passed in must already end in a slash.
 */
#include "db/settings_place.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "db/safe_save.h"

namespace {

const char kFileName[] = "Zorvan.cfg";
// Installed beside the executable by cmake --install and by the package.
const char kMenuEntry[] = "share/applications/zorvan.desktop";

bool is_folder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_file(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string with_slash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

std::string xdg_base_folder(const char* variable, const char* home, const char* in_home) {
  if (variable && variable[0] == '/') return with_slash(variable);
  if (home && home[0] != '\0') return with_slash(home) + in_home;
  return "";
}

SettingsPlace choose_settings_place(const ProgramFolder& program, const char* xdg_config_home, const char* home) {
  const std::string base = xdg_base_folder(xdg_config_home, home, ".config/");
  // An empty base forces the program's folder even when it is installed or cannot be written,
  // since nowhere else is left. An installed copy in /usr/bin/ with no settings file there, no
  // XDG_CONFIG_HOME and home /home/u gets /home/u/.config/zorvan/Zorvan.cfg.
  const bool beside =
      program.settings_beside || (!program.installed && program.writable && program.private_folder) || base.empty();
  if (beside) return {program.path, program.path + kFileName, true};
  const std::string folder = base + "zorvan/";
  return {folder, folder + kFileName, false};
}

std::string module_dialog_folder(const ProgramFolder& program, const SettingsPlace& place, bool place_has_modules,
                                 const char* home) {
  if (!place.beside_program && !program.installed && program.modules_beside) return program.path + "Modules";
  if (place_has_modules) return place.folder + "Modules";
  return home ? home : "";
}

bool is_installed_layout(const std::string& exe_folder) {
  // "<prefix>/bin/": the folder's own name, then its parent.
  const std::string folder = with_slash(exe_folder);
  // For "/usr/bin/" end is 8 and the search back from 7 stops at 4, so "bin" is compared and
  // "/usr/" is the prefix.
  const size_t end = folder.size() - 1;
  const size_t slash = folder.rfind('/', end - 1);
  if (slash == std::string::npos || folder.compare(slash + 1, end - slash - 1, "bin") != 0) return false;
  return is_file(folder.substr(0, slash + 1) + kMenuEntry);
}

ProgramFolder look_at_program_folder(const std::string& exe_folder) {
  ProgramFolder p;
  p.path = exe_folder;
  // Existence alone counts, so even a file that cannot be read keeps the settings here.
  p.settings_beside = access((exe_folder + kFileName).c_str(), F_OK) == 0;
  p.installed = !exe_folder.empty() && is_installed_layout(exe_folder);
  // Creating a file in a folder takes search permission as well as write permission.
  p.writable = !exe_folder.empty() && access(exe_folder.c_str(), W_OK | X_OK) == 0;
  struct stat st;
  p.private_folder = !exe_folder.empty() && stat(exe_folder.c_str(), &st) == 0 && is_private_folder(st);
  p.modules_beside = is_folder(exe_folder + "Modules");
  return p;
}

// The result points into the environment or into getpwuid's static record, so use it before either
// changes and never free it. An empty HOME counts as unset.
const char* home_folder() {
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* pw = getpwuid(getuid());
    home = pw ? pw->pw_dir : nullptr;
  }
  return home && *home ? home : nullptr;
}

SettingsPlace find_settings_place(const std::string& exe_folder) {
  return choose_settings_place(look_at_program_folder(exe_folder), std::getenv("XDG_CONFIG_HOME"), home_folder());
}

std::string find_module_dialog_folder(const std::string& exe_folder) {
  const SettingsPlace place = find_settings_place(exe_folder);
  return module_dialog_folder(look_at_program_folder(exe_folder), place, is_folder(place.folder + "Modules"),
                              home_folder());
}

FileResult make_settings_folder(const SettingsPlace& place) {
  if (place.beside_program) return {};  // the program's own folder is never created
  return make_folders(place.folder, FileRules{true});
}
