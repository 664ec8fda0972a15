#include "platform/proc_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

std::optional<std::string> read_proc_text(const std::string& path, size_t limit) {
  // O_NONBLOCK: opening a FIFO without a writer would wait; O_NOCTTY: a terminal bound over it.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return std::nullopt;
  }
  // /proc files say size 0: read to the end, at most one byte past the limit.
  std::string s;
  size_t used = 0;
  bool ok = true;
  for (;;) {
    if (used == s.size()) {
      if (used > limit) break;
      s.resize(std::min(limit + 1, std::max<size_t>(4096, 2 * s.size())));
    }
    const ssize_t n = read(fd, &s[used], s.size() - used);
    if (n < 0 && errno == EINTR) continue;
    ok = n >= 0;
    if (n <= 0) break;
    used += static_cast<size_t>(n);
  }
  close(fd);
  if (!ok || used > limit) return std::nullopt;
  s.resize(used);
  return s;
}
