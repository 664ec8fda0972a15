#include "db/safe_save.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <vector>

namespace {

// The kernel gives up on link chains after 40 steps; so do we.
constexpr int kMaxLinks = 40;
constexpr int kTempNameTries = 100;
constexpr size_t kRandomChars = 6;
const char kTempChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = other.fd_;
      other.fd_ = -1;
    }
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { reset(); }
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes now: 0, or the error of the close (a late write error shows up here).
  int close_checked() {
    const int fd = release();
    if (fd < 0) return EBADF;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int fd_;
};

FileResult system_error(int error) { return {FileProblem::kSystem, error}; }
FileResult problem(FileProblem p) { return {p, 0}; }

// The parts of a path between its slashes; empty parts ("a//b") are dropped.
std::deque<std::string> parts_of(const std::string& path) {
  std::deque<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

// The kernel's rule for links in sticky folders that everybody may write: only the
// saving user's own links and those of the folder's owner are followed there.
bool may_follow(const struct stat& folder, const struct stat& link) {
  if (!(folder.st_mode & S_ISVTX) || !(folder.st_mode & S_IWOTH)) return true;
  return link.st_uid == geteuid() || link.st_uid == folder.st_uid;
}

// A folder or a device by the file's name is not ours to replace.
FileResult not_a_file(mode_t mode) { return S_ISDIR(mode) ? system_error(EISDIR) : problem(FileProblem::kNotAFile); }

// The folder (held open, so nobody can swap it afterwards) and the name that a save of
// path replaces. Each part of the path is opened without following it, so every link
// is seen and judged where it lies before it is followed.
struct SaveTarget {
  Fd folder;
  std::string name;  // empty where the path names the folder itself
};

// For private files an entry counts only where no other user could have put it or swapped it: in a
// private folder, or as the user's or root's own entry in a sticky folder.
bool trusted_entry(const struct stat& folder, const struct stat& entry) {
  if (is_private_folder(folder)) return true;
  return (folder.st_mode & S_ISVTX) && (entry.st_uid == geteuid() || entry.st_uid == 0);
}

// What the walk does with the last part of the path, and with a folder that is not there.
enum class Walk {
  kToFile,       // the last part is the file: its folder and its name
  kMakeFolders,  // every part is a folder, made (0700) where it is missing
};

FileResult find_target(const std::string& path, const FileRules& rules, SaveTarget& out, Walk walk = Walk::kToFile) {
  if (path.empty()) return system_error(ENOENT);
  const bool to_file = walk == Walk::kToFile;
  if (to_file && path.back() == '/') return system_error(EISDIR);
  std::deque<std::string> parts = parts_of(path);
  Fd folder(open(path[0] == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) return system_error(errno);
  int links = 0;
  while (!parts.empty()) {
    const std::string part = parts.front();
    parts.pop_front();
    const bool last = parts.empty() && to_file;
    Fd next(openat(folder.get(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (next.get() < 0 && errno == ENOENT && last) {
      out = {std::move(folder), part};  // a new file
      return {};
    }
    // A missing folder is made where the walk stands, then opened and judged as any folder found there.
    if (next.get() < 0 && errno == ENOENT && !to_file) {
      // A folder of ours would be refused where it stands, so it is not made there at all.
      struct stat in;
      if (rules.private_folder && fstat(folder.get(), &in) == 0 && !is_private_folder(in) && !(in.st_mode & S_ISVTX))
        return problem(FileProblem::kUnsafeFolder);
      if (mkdirat(folder.get(), part.c_str(), 0700) != 0 && errno != EEXIST) return system_error(errno);
      next = Fd(openat(folder.get(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    }
    if (next.get() < 0) return system_error(errno);
    struct stat st, in;
    if (fstat(next.get(), &st) != 0 || fstat(folder.get(), &in) != 0) return system_error(errno);
    if (S_ISLNK(st.st_mode)) {
      if (++links > kMaxLinks) return system_error(ELOOP);
      if (!may_follow(in, st)) return problem(FileProblem::kForeignLink);
      if (rules.private_folder && !trusted_entry(in, st)) return problem(FileProblem::kUnsafeFolder);
      char buf[PATH_MAX];
      const ssize_t n = readlinkat(next.get(), "", buf, sizeof buf);
      if (n < 0) return system_error(errno);
      if (n == 0) return system_error(ENOENT);
      if (static_cast<size_t>(n) >= sizeof buf) return system_error(ENAMETOOLONG);
      const std::string target(buf, static_cast<size_t>(n));
      // A link to a folder cannot name the file.
      if (last && target.back() == '/') return system_error(EISDIR);
      if (target[0] == '/') {
        folder = Fd(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (folder.get() < 0) return system_error(errno);
      }
      std::deque<std::string> more = parts_of(target);
      parts.insert(parts.begin(), more.begin(), more.end());
      if (parts.empty() && to_file) return system_error(EISDIR);  // a link to "/"
      continue;
    }
    if (rules.private_folder && !trusted_entry(in, st)) return problem(FileProblem::kUnsafeFolder);
    if (last) {
      if (!S_ISREG(st.st_mode)) return not_a_file(st.st_mode);
      out = {std::move(folder), part};
      return {};
    }
    if (!S_ISDIR(st.st_mode)) return system_error(ENOTDIR);
    folder = std::move(next);
  }
  if (to_file) return system_error(ENOENT);
  out = {std::move(folder), ""};
  return {};
}

FileResult check_folder(const SaveTarget& t, const FileRules& rules) {
  if (!rules.private_folder) return {};
  struct stat st;
  if (fstat(t.folder.get(), &st) != 0) return system_error(errno);
  return is_private_folder(st) ? FileResult{} : problem(FileProblem::kUnsafeFolder);
}

// A private file that another user owns, or that others may write, could hold anything of theirs.
FileResult check_file(const struct stat& file, const FileRules& rules) {
  if (!rules.private_folder || is_private_file(file)) return {};
  return problem(FileProblem::kUnsafeFile);
}

// What a temporary file's name starts with: ".NAME.", or, where that and the random part would
// not fit in a name of the folder's file system, the start of the name and a hash of all of it.
std::string temp_stem(int folder, const std::string& name) {
  const long max = fpathconf(folder, _PC_NAME_MAX);
  const size_t limit = max > 0 ? static_cast<size_t>(max) : NAME_MAX;
  constexpr size_t kHashChars = 9;  // "~" and eight hex digits
  if (name.size() + 2 + kRandomChars <= limit || limit < 2 + kRandomChars + kHashChars + 1) return "." + name + ".";
  uint32_t hash = 2166136261u;  // FNV-1a
  for (const unsigned char c : name) hash = (hash ^ c) * 16777619u;
  char hex[kHashChars + 1];
  std::snprintf(hex, sizeof hex, "~%08x", hash);
  size_t keep = limit - 2 - kRandomChars - kHashChars;
  // Never half a UTF-8 character, so the name still shows as text.
  while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
  return "." + name.substr(0, keep) + hex + ".";
}

bool is_temp_name(const std::string& entry, const std::string& stem) {
  if (entry.size() != stem.size() + kRandomChars || entry.compare(0, stem.size(), stem) != 0) return false;
  for (size_t i = stem.size(); i < entry.size(); ++i)
    if (!std::strchr(kTempChars, entry[i]) || entry[i] == '\0') return false;
  return true;
}

// A save of the same file by another process holds its temporary file locked from the moment it
// makes it until it renamed it, so an unlocked one is abandoned; the age keeps the files of
// saves that take no lock (an earlier version's, or over a file system without locks): a save
// writes a few KiB and syncs them, which even a slow disk under load ends within seconds.
constexpr time_t kAbandonedAfterS = 10 * 60;
// How often a lock that another process holds is tried again: an append holds it for one write.
constexpr long kLockPollNs = 2 * 1000 * 1000;

bool is_old(const struct stat& st) {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return st.st_mtim.tv_sec + kAbandonedAfterS <= now.tv_sec;
}

// The same file now as when it was looked at.
bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Temporary files of this name that a killed save left: old plain files of the user's that no
// save holds, nothing else.
void remove_leftovers(int folder, const std::string& stem) {
  const int fd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  DIR* dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    return;
  }
  std::vector<std::string> found;
  while (const dirent* e = readdir(dir))
    if (is_temp_name(e->d_name, stem)) found.push_back(e->d_name);
  for (const std::string& name : found) {
    struct stat st, held;
    if (fstatat(dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != geteuid() || !is_old(st))
      continue;
    const Fd file(openat(dirfd(dir), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0 || flock(file.get(), LOCK_EX | LOCK_NB) != 0 || fstat(file.get(), &held) != 0 ||
        !same_file(st, held))
      continue;
    unlinkat(dirfd(dir), name.c_str(), 0);
  }
  closedir(dir);
}

// A new temporary file beside the one it will replace, named by temp_stem, locked through `lock`
// (a second descriptor of it, so the lock outlasts the checked close of `file`) until the save
// is over.
FileResult create_temp(int folder, const std::string& stem, mode_t mode, Fd& file, Fd& lock, std::string& temp) {
  for (int tries = 0; tries < kTempNameTries; ++tries) {
    unsigned char random[kRandomChars];
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return system_error(errno);
    temp = stem;
    for (unsigned char r : random) temp += kTempChars[r % (sizeof kTempChars - 1)];
    file = Fd(openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (file.get() < 0 && errno == EEXIST) continue;
    if (file.get() < 0) return system_error(errno);
    lock = Fd(fcntl(file.get(), F_DUPFD_CLOEXEC, 0));
    if (lock.get() < 0 || flock(lock.get(), LOCK_EX) != 0) return system_error(errno);
    // Another save that took it for a leftover before the lock may have removed it: another name then.
    struct stat made, named;
    if (fstat(file.get(), &made) != 0) return system_error(errno);
    if (fstatat(folder, temp.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && same_file(made, named)) return {};
    // The name is no longer ours to remove.
    file = Fd();
    lock = Fd();
  }
  return system_error(EEXIST);
}

// Everything a save checks before it writes: where the file is, its folder's rule, and what
// stands at its name now.
struct Prepared {
  SaveTarget target;
  bool replacing = false;
  struct stat old {};
  std::string stem;
};

FileResult prepare(const std::string& path, const FileRules& rules, Prepared& p) {
  if (FileResult r = find_target(path, rules, p.target); !r.ok()) return r;
  if (FileResult r = check_folder(p.target, rules); !r.ok()) return r;
  const int folder = p.target.folder.get();
  p.replacing = fstatat(folder, p.target.name.c_str(), &p.old, AT_SYMLINK_NOFOLLOW) == 0;
  // Only a plain file is replaced; whatever took its place since it was looked at is left alone.
  if (p.replacing && !S_ISREG(p.old.st_mode)) return not_a_file(p.old.st_mode);
  if (p.replacing)
    if (FileResult r = check_file(p.old, rules); !r.ok()) return r;
  p.stem = temp_stem(folder, p.target.name);
  return {};
}

}  // namespace

bool is_private_folder(const struct stat& folder) {
  return (folder.st_uid == geteuid() || folder.st_uid == 0) && !(folder.st_mode & (S_IWGRP | S_IWOTH));
}

bool is_private_file(const struct stat& file) { return is_private_folder(file); }

std::string file_problem_text(const FileResult& r) {
  switch (r.problem) {
    case FileProblem::kNone:
      return "";
    case FileProblem::kSystem:
      return std::strerror(r.error);
    case FileProblem::kNotAFile:
      return "not a plain file";
    case FileProblem::kForeignLink:
      return "a link that another user made in a folder that everybody may write (such as /tmp); it is not followed";
    case FileProblem::kUnsafeFolder:
      return "its folder belongs to another user or others may write in it";
    case FileProblem::kUnsafeFile:
      return "it belongs to another user or others may write it";
    case FileProblem::kInUse:
      return "another program holds it locked";
  }
  return "";
}

std::string resolve_link_target(const std::string& path) {
  SaveTarget t;
  if (!find_target(path, {}, t).ok()) return "";
  char buf[PATH_MAX];
  const std::string self = "/proc/self/fd/" + std::to_string(t.folder.get());
  const ssize_t n = readlink(self.c_str(), buf, sizeof buf);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof buf) return "";
  const std::string folder(buf, static_cast<size_t>(n));
  return (folder == "/" ? folder : folder + "/") + t.name;
}

FileResult save_file_safely(const std::string& path, const std::string& bytes, const FileRules& rules) {
  Prepared p;
  if (FileResult r = prepare(path, rules, p); !r.ok()) return r;
  const int folder = p.target.folder.get();
  remove_leftovers(folder, p.stem);
  Fd file, lock;
  std::string temp;
  // A replaced file's bits are set while the new one is still private; a new file gets the
  // usual bits less the umask from the kernel.
  if (FileResult r = create_temp(folder, p.stem, p.replacing ? 0600 : 0666, file, lock, temp); !r.ok()) {
    if (file.get() >= 0) unlinkat(folder, temp.c_str(), 0);
    return r;
  }
  int error = 0;
  if (p.replacing && fchmod(file.get(), p.old.st_mode & 07777) != 0) error = errno;
  // Root saving someone else's file keeps its owner; anyone else may only replace their own files'
  // contents as their own, as every editor does.
  if (!error && p.replacing && geteuid() == 0 && (p.old.st_uid != 0 || p.old.st_gid != getegid()) &&
      fchown(file.get(), p.old.st_uid, p.old.st_gid) != 0)
    error = errno;
  if (!error) error = write_all(file.get(), bytes);
  // The bytes must be on disk before the name points at them, or a crash could leave an empty file.
  if (!error && fsync(file.get()) != 0) error = errno;
  const int closed = file.close_checked();
  if (!error) error = closed;
  if (!error && renameat(folder, temp.c_str(), folder, p.target.name.c_str()) != 0) error = errno;
  if (error) {
    unlinkat(folder, temp.c_str(), 0);
    return system_error(error);
  }
  // Makes the rename itself durable; a folder that cannot be synced is no reason to report failure.
  Fd synced(openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (synced.get() >= 0) fsync(synced.get());
  return {};
}

FileResult try_saving(const std::string& path, const FileRules& rules, size_t size) {
  Prepared p;
  if (FileResult r = prepare(path, rules, p); !r.ok()) return r;
  const int folder = p.target.folder.get();
  Fd file, lock;
  std::string temp;
  const FileResult made = create_temp(folder, p.stem, 0600, file, lock, temp);
  if (!made.ok()) {
    if (file.get() >= 0) unlinkat(folder, temp.c_str(), 0);
    return made;
  }
  // The bytes are written and synced as the save's own would be, so a full disk says so now.
  int error = write_all(file.get(), std::string(size, '\0'));
  if (!error && fsync(file.get()) != 0) error = errno;
  const int closed = file.close_checked();
  unlinkat(folder, temp.c_str(), 0);
  if (!error) error = closed;
  return error ? system_error(error) : FileResult{};
}

FileResult make_folders(const std::string& path, const FileRules& rules) {
  SaveTarget t;
  if (FileResult r = find_target(path, rules, t, Walk::kMakeFolders); !r.ok()) return r;
  return check_folder(t, rules);
}

namespace {

// The file at t opened with `flags`, when it is a regular file under the rules; its status in st.
int open_checked(const SaveTarget& t, int flags, const FileRules& rules, struct stat& st, FileResult& why) {
  Fd fd(openat(t.folder.get(), t.name.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600));
  if (fd.get() < 0 || fstat(fd.get(), &st) != 0) {
    why = system_error(errno);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    why = not_a_file(st.st_mode);
    return -1;
  }
  why = check_file(st, rules);
  return why.ok() ? fd.release() : -1;
}

}  // namespace

int write_all(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    done += static_cast<size_t>(n);
  }
  return 0;
}

int open_locked_for_append(const std::string& path, const FileRules& rules, int wait_ms, FileResult& why) {
  timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    SaveTarget t;
    why = find_target(path, rules, t);
    if (why.ok()) why = check_folder(t, rules);
    if (!why.ok()) return -1;
    struct stat st, named;
    Fd fd(open_checked(t, O_RDWR | O_APPEND | O_CREAT, rules, st, why));
    if (fd.get() < 0) return -1;
    // Polled rather than waited for, so that a holder that never lets go costs a bounded wait.
    while (flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) {
        why = system_error(errno);
        return -1;
      }
      timespec now;
      clock_gettime(CLOCK_MONOTONIC, &now);
      if ((now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000 > wait_ms) {
        why = problem(FileProblem::kInUse);
        return -1;
      }
      const timespec pause{0, kLockPollNs};
      nanosleep(&pause, nullptr);
    }
    if (fstatat(t.folder.get(), t.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && same_file(st, named))
      return fd.release();
    // A save replaced the file while this waited for its lock: the name holds another file now.
  }
}

int open_saved_file(const std::string& path, const FileRules& rules, FileResult& why) {
  SaveTarget t;
  why = find_target(path, rules, t);
  if (why.ok()) why = check_folder(t, rules);
  if (!why.ok()) return -1;
  struct stat st;
  return open_checked(t, O_RDONLY, rules, st, why);
}

FileResult read_saved_file(const std::string& path, const FileRules& rules, size_t limit, std::string& bytes) {
  bytes.clear();
  FileResult why;
  const Fd fd(open_saved_file(path, rules, why));
  if (fd.get() < 0) return why;
  char buf[4096];
  for (;;) {
    const ssize_t n = read(fd.get(), buf, std::min(sizeof buf, limit + 1 - bytes.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return system_error(errno);
    if (n == 0) return {};
    bytes.append(buf, static_cast<size_t>(n));
    if (bytes.size() > limit) {
      bytes.clear();
      return system_error(EFBIG);
    }
  }
}
