#pragma once
#include <sys/stat.h>

#include <cstddef>
#include <string>

// Replaces the file at path with bytes so that a failure at any point leaves the
// previous file as it was: the bytes go to a temporary file in the same folder,
// every write, the flush to disk and the close are checked, and only then is the
// temporary file renamed over the old one. The temporary file is removed on failure.
// A file that is replaced keeps its permission bits; a new file gets 0666 less the umask,
// which the kernel applies when it creates the file (the process's umask is never touched).
//
// The temporary file is hidden and named after the file (".Zorvan.cfg.Ab12Cd"); for a name
// too long to take that, its start and a hash of the whole name stand in for it, so every
// name that the folder can hold can be saved. Each save holds its temporary file locked until it
// is renamed, so saves of one file by two processes at once both succeed (the later rename
// wins). A temporary file of this pattern for the same name that a killed save left behind,
// that belongs to the saving user, that no save holds and that is older than ten minutes, is
// removed by the next save of that file.
//
// A path that is a symbolic link stays a link: its target is replaced. Links, in the
// last part of the path and in its folders, are followed under one rule whatever the
// machine's fs.protected_symlinks says: a link in a sticky folder that everybody may
// write (/tmp) counts only when it belongs to the saving user or to the folder's owner.
// Any other user's link there could send the save to a file of the saving user's, so
// the save is refused and the link and its target stay untouched. So is a loop of links.

// Why a file could not be saved, checked or opened.
enum class FileProblem {
  kNone,
  kSystem,        // the system's error, in FileResult::error (errno)
  kNotAFile,      // a device, a FIFO or the like stands at the name
  kForeignLink,   // another user's link in a sticky folder that everybody may write
  kUnsafeFolder,  // (private files) the folder belongs to another user, or others may write in it
  kUnsafeFile,    // (private files) the file belongs to another user, or others may write it
  kInUse,         // another program of the user's held the file locked for longer than was waited
};

struct FileResult {
  FileProblem problem = FileProblem::kNone;
  int error = 0;  // errno, for kSystem
  bool ok() const { return problem == FileProblem::kNone; }
};

// The reason in English for the command line: the system's text or what stands in the way.
std::string file_problem_text(const FileResult& r);

// Private files (the settings, the English catalogue) live only in a folder that belongs to the
// user or to root and that no one else may write, as ssh checks its own files: no other user
// can have put a file or a link there. The rule holds for the folder that holds the file once
// links are followed, and for every folder on the way: each part of the path, link or folder,
// lies in such a folder, or is the user's or root's own in a sticky folder (/tmp), where nobody
// else can swap it. The file itself belongs to the user or to root and no one else may write it.
struct FileRules {
  bool private_folder = false;
};
bool is_private_folder(const struct stat& folder);
bool is_private_file(const struct stat& file);

FileResult save_file_safely(const std::string& path, const std::string& bytes, const FileRules& rules = {});

// What a save of `size` bytes to path would meet, without touching the file: its links and folder
// under the rules above, and a temporary file of the save's own name with that many bytes
// written, synced and removed in the folder, so that a full disk or a file size limit shows.
FileResult try_saving(const std::string& path, const FileRules& rules = {}, size_t size = 0);

// Makes the folder at path with its missing parents (mode 0700), each part made or opened where
// the walk stands without following a link that the rules above refuse, as a save walks to
// its file; a private folder's path is held to the rule of private files.
FileResult make_folders(const std::string& path, const FileRules& rules);

// Writes all the bytes, again after an interruption: 0, or the error that stopped them from
// reaching the file.
int write_all(int fd, const std::string& bytes);

// Opens the file at path for reading and appending (created with mode 0600 when missing) under the same rules
// and walk as a save, and locks it (flock LOCK_EX) for as long as the descriptor stays open,
// waiting at most wait_ms for another holder (then kInUse). Once locked it is the file that
// path names: where a save replaced the file meanwhile, the new one is opened and locked.
// Returns the descriptor, or -1 and why.
int open_locked_for_append(const std::string& path, const FileRules& rules, int wait_ms, FileResult& why);

// Opens for reading the file that a save of path replaces, refused for the same reasons as
// the save (and kSystem ENOENT when there is none). Returns the descriptor, or -1 and why.
int open_saved_file(const std::string& path, const FileRules& rules, FileResult& why);

// The whole file that a save of path replaces, read as open_saved_file opens it; EFBIG when it
// is longer than `limit` (bytes is then empty).
FileResult read_saved_file(const std::string& path, const FileRules& rules, size_t limit, std::string& bytes);

// The file a save of path replaces: the target of its links (also when that target does
// not exist yet), without links. Empty when a save of path is refused before writing.
std::string resolve_link_target(const std::string& path);
