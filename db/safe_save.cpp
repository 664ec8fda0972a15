#include "db/safe_save.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>

namespace {

// The kernel gives up on link chains after 40 steps; so do we.
constexpr int kMaxLinks = 40;
constexpr int kTempNameTries = 100;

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
  // Closes now and says whether the close succeeded (a late write error shows up here).
  bool close_checked() {
    const int fd = fd_;
    fd_ = -1;
    return fd >= 0 && ::close(fd) == 0;
  }

 private:
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int fd_;
};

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

// The folder (held open, so nobody can swap it afterwards) and the name that a save of
// path replaces. Each part of the path is opened without following it, so every link
// is seen and judged where it lies before it is followed.
struct SaveTarget {
  Fd folder;
  std::string name;
};

bool find_target(const std::string& path, SaveTarget& out) {
  if (path.empty() || path.back() == '/') return false;
  std::deque<std::string> parts = parts_of(path);
  Fd folder(open(path[0] == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) return false;
  int links = 0;
  while (!parts.empty()) {
    const std::string part = parts.front();
    parts.pop_front();
    const bool last = parts.empty();
    Fd next(openat(folder.get(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (next.get() < 0) {
      if (!last || errno != ENOENT) return false;
      out = {std::move(folder), part};  // a new file
      return true;
    }
    struct stat st;
    if (fstat(next.get(), &st) != 0) return false;
    if (S_ISLNK(st.st_mode)) {
      struct stat in;
      if (++links > kMaxLinks || fstat(folder.get(), &in) != 0 || !may_follow(in, st)) return false;
      char buf[PATH_MAX];
      const ssize_t n = readlinkat(next.get(), "", buf, sizeof buf);
      if (n <= 0 || static_cast<size_t>(n) >= sizeof buf) return false;
      const std::string target(buf, static_cast<size_t>(n));
      // A link to a folder cannot name the file.
      if (last && target.back() == '/') return false;
      if (target[0] == '/') {
        folder = Fd(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (folder.get() < 0) return false;
      }
      std::deque<std::string> more = parts_of(target);
      parts.insert(parts.begin(), more.begin(), more.end());
      if (parts.empty()) return false;  // a link to "/"
      continue;
    }
    if (last) {
      // A folder or a device by that name is not ours to replace.
      if (!S_ISREG(st.st_mode)) return false;
      out = {std::move(folder), part};
      return true;
    }
    if (!S_ISDIR(st.st_mode)) return false;
    folder = std::move(next);
  }
  return false;
}

bool write_all(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

mode_t new_file_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// A new temporary file beside the one it will replace: hidden and named after it, so a
// left-over after a crash is easy to tell (".Zorvan.cfg.Ab12Cd").
Fd create_temp(int folder, const std::string& name, std::string& temp) {
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (int tries = 0; tries < kTempNameTries; ++tries) {
    unsigned char random[6];
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return Fd();
    temp = "." + name + ".";
    for (unsigned char r : random) temp += kChars[r % (sizeof kChars - 1)];
    Fd fd(openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.get() >= 0 || errno != EEXIST) return fd;
  }
  return Fd();
}

}  // namespace

std::string resolve_link_target(const std::string& path) {
  SaveTarget t;
  if (!find_target(path, t)) return "";
  char buf[PATH_MAX];
  const std::string self = "/proc/self/fd/" + std::to_string(t.folder.get());
  const ssize_t n = readlink(self.c_str(), buf, sizeof buf);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof buf) return "";
  const std::string folder(buf, static_cast<size_t>(n));
  return (folder == "/" ? folder : folder + "/") + t.name;
}

bool save_file_safely(const std::string& path, const std::string& bytes) {
  SaveTarget t;
  if (!find_target(path, t)) return false;
  const int folder = t.folder.get();
  struct stat old;
  const bool replacing = fstatat(folder, t.name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
  // Only a plain file is replaced; whatever took its place since it was looked at is left alone.
  if (replacing && !S_ISREG(old.st_mode)) return false;
  std::string temp;
  Fd file = create_temp(folder, t.name, temp);
  if (file.get() < 0) return false;
  bool ok = fchmod(file.get(), replacing ? (old.st_mode & 07777) : new_file_mode()) == 0;
  // Root saving someone else's file keeps its owner; anyone else may only replace their own files'
  // contents as their own, as every editor does.
  if (ok && replacing && geteuid() == 0 && (old.st_uid != 0 || old.st_gid != getegid()))
    ok = fchown(file.get(), old.st_uid, old.st_gid) == 0;
  ok = ok && write_all(file.get(), bytes);
  // The bytes must be on disk before the name points at them, or a crash could leave an empty file.
  ok = ok && fsync(file.get()) == 0;
  ok = file.close_checked() && ok;
  ok = ok && renameat(folder, temp.c_str(), folder, t.name.c_str()) == 0;
  if (!ok) {
    unlinkat(folder, temp.c_str(), 0);
    return false;
  }
  // Makes the rename itself durable; a folder that cannot be synced is no reason to report failure.
  Fd synced(openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (synced.get() >= 0) fsync(synced.get());
  return true;
}
