#include "db/settings_place.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

const char kFileName[] = "Zorvan.cfg";

bool is_folder(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string with_slash(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

}  // namespace

SettingsPlace choose_settings_place(const std::string& exe_folder, bool file_beside_exists, bool exe_folder_writable,
                                    const char* xdg_config_home, const char* home)
{
    std::string base;
    if (xdg_config_home && xdg_config_home[0] == '/')
        base = with_slash(xdg_config_home);
    else if (home && home[0] != '\0')
        base = with_slash(home) + ".config/";
    if (file_beside_exists || exe_folder_writable || base.empty())
        return {exe_folder, exe_folder + kFileName, true};
    const std::string folder = base + "zorvan/";
    return {folder, folder + kFileName, false};
}

std::string module_dialog_folder(const std::string& exe_folder, bool modules_beside_exists, const SettingsPlace& place)
{
    return modules_beside_exists || place.beside_program ? exe_folder + "Modules" : place.folder + "Modules";
}

SettingsPlace find_settings_place(const std::string& exe_folder)
{
    const std::string beside = exe_folder + kFileName;
    const bool exists = access(beside.c_str(), F_OK) == 0;
    const bool writable = !exe_folder.empty() && access(exe_folder.c_str(), W_OK | X_OK) == 0;
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    return choose_settings_place(exe_folder, exists, writable, std::getenv("XDG_CONFIG_HOME"), home);
}

std::string find_module_dialog_folder(const std::string& exe_folder)
{
    const bool beside = is_folder(exe_folder + "Modules");
    return module_dialog_folder(exe_folder, beside, beside ? SettingsPlace{} : find_settings_place(exe_folder));
}

bool make_settings_folder(const SettingsPlace& place)
{
    if (place.beside_program)
        return true;  // the program's own folder is never created
    const std::string& folder = place.folder;
    for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return is_folder(folder);
}
