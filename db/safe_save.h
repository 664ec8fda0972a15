#pragma once
#include <string>

// Replaces the file at path with bytes so that a failure at any point leaves the
// previous file as it was: the bytes go to a temporary file in the same folder,
// every write, the flush to disk and the close are checked, and only then is the
// temporary file renamed over the old one. A path that is a symbolic link stays a
// link: its target is replaced. The temporary file is removed on failure. A file
// that is replaced keeps its permission bits; a new file gets 0666 less the umask.
// False when the file could not be saved.
bool save_file_safely(const std::string& path, const std::string& bytes);

// The file a symbolic link finally points to (the path itself when it is no link),
// also when that target does not exist yet. Relative links count from their folder.
std::string resolve_link_target(const std::string& path);
