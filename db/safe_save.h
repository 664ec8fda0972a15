#pragma once
#include <string>

// Replaces the file at path with bytes so that a failure at any point leaves the
// previous file as it was: the bytes go to a temporary file in the same folder,
// every write, the flush to disk and the close are checked, and only then is the
// temporary file renamed over the old one. The temporary file is removed on failure.
// A file that is replaced keeps its permission bits; a new file gets 0666 less the umask.
//
// A path that is a symbolic link stays a link: its target is replaced. Links, in the
// last part of the path and in its folders, are followed under one rule whatever the
// machine's fs.protected_symlinks says: a link in a sticky folder that everybody may
// write (/tmp) counts only when it belongs to the saving user or to the folder's owner.
// Any other user's link there could send the save to a file of the saving user's, so
// the save is refused and the link and its target stay untouched. So is a loop of links.
// False when the file could not be saved.
bool save_file_safely(const std::string& path, const std::string& bytes);

// The file a save of path replaces: the target of its links (also when that target does
// not exist yet), without links. Empty when a save of path is refused before writing.
std::string resolve_link_target(const std::string& path);
