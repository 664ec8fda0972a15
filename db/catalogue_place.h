// Where the English texts of the copy that runs lie, and their use at start-up. The catalogue is
// read only where the user or the system put it: the installed prefix's share/locale of an
// installed copy (db/settings_place.h), else locale/ beside the executable (the build folder),
// and only under the rule of private files (db/safe_save.h), so that a copy in a folder that
// others may write does not take its texts from them.
#pragma once
#include <optional>
#include <string>

// The catalogue of a copy whose executable lies in exe_folder (with its trailing '/'); empty
// when that folder is not known.
std::string catalogue_path(const std::string& exe_folder);

// The environment's language (translation::language_of), and for English the catalogue of the
// copy in exe_folder. Nothing when that worked; otherwise the texts stay Czech and the answer
// says why in one English sentence, for stderr.
std::optional<std::string> use_environment_language(const std::string& exe_folder);
