/*
 * Settles the language of the texts at start-up: unless the environment asks for Czech, the
 * compiled catalogue is located from the executable's folder, read and put to use.
 */
#include "db/catalogue_place.h"

#include <cstdlib>

#include "db/safe_save.h"
#include "db/settings_place.h"
#include "platform/translation.h"

namespace {

const char kCatalogue[] = "locale/en/LC_MESSAGES/zorvan.mo";

}  // namespace

std::string catalogue_path(const std::string& exe_folder) {
  if (exe_folder.empty() || exe_folder[0] != '/' || exe_folder.back() != '/') return "";
  if (!is_installed_layout(exe_folder)) return exe_folder + kCatalogue;
  // "<prefix>/bin/" -> "<prefix>/share/".
  const std::string prefix = exe_folder.substr(0, exe_folder.rfind('/', exe_folder.size() - 2) + 1);
  // For "/usr/bin/" the search starts at index 7, before the trailing slash, and finds index 4, so
  // the prefix is "/usr/".
  return prefix + "share/" + kCatalogue;
}

std::optional<std::string> use_environment_language(const std::string& exe_folder) {
  // Comes before any step that can fail, so every early return leaves the texts Czech.
  translation::use_czech();
  if (translation::language_of(std::getenv) == translation::Language::kCzech) return std::nullopt;
  const std::string path = catalogue_path(exe_folder);
  if (path.empty())
    return std::string(
        "the English texts could not be found: the program's own folder is not known; the texts stay "
        "Czech");
  std::string bytes;
  const FileResult read = read_saved_file(path, FileRules{true}, translation::kMaxCatalogueBytes, bytes);
  std::string why = file_problem_text(read);
  // Bytes are handed over only after a successful read; a refusal here needs its own reason.
  if (read.ok() && !translation::use_compiled_catalogue(bytes)) why = "not a catalogue of texts";
  if (why.empty()) return std::nullopt;
  return "the English texts could not be read from " + path + ": " + why + "; the texts stay Czech";
}
