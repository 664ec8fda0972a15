/*
 * Gets the bytes of a module, judges their shape and turns them into a record, as three separate
 * steps. read_module_bytes() returns a reason when it fails and otherwise fills the buffer;
 * shape_problem() only describes the first oddity; module_from_bytes() makes a record from the
 * bytes whatever their shape. A caller can therefore warn about a file and still show it. The size
 * limit ties the steps together: reading goes one byte past it, and that extra byte is how
 * shape_problem() knows the input was cut.
 */
#include "cli/module_source.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "cli/format.h"
#include "db/cp1250.h"
#include "db/module_file.h"

namespace cli {
namespace {

// Regular files and FIFOs pass and give no reason. The kinds refused here are refused by name,
// since a system error would say less.
std::optional<std::string> not_a_file(mode_t mode) {
  if (S_ISDIR(mode)) return std::string(std::strerror(EISDIR));
  if (S_ISCHR(mode)) return std::string("a character device, not a module file");
  if (S_ISBLK(mode)) return std::string("a block device, not a module file");
  if (S_ISSOCK(mode)) return std::string("a socket, not a module file");
  return std::nullopt;
}

// Appends what fd gives until its end or one byte past the limit. With a quiet limit, gives
// up when no byte came for that long.
std::optional<std::string> read_all(int fd, std::optional<int> quiet_limit_ms, std::string& bytes) {
  char buf[4096];
  while (bytes.size() <= kMaxModuleBytes) {
    // The wait comes before the read because a FIFO that has no writer yet would answer a read
    // with 0 bytes, which looks like its end. The quiet limit starts again after every piece that
    // arrives, so a slow writer is not cut off; without a limit, -1 waits as long as it takes.
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, quiet_limit_ms.value_or(-1));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return std::string(std::strerror(errno));
    if (ready == 0) {
      char seconds[32];
      // %g leaves out needless zeros: 5000 ms is shown as "5" and 1500 ms as "1.5".
      std::snprintf(seconds, sizeof seconds, "%g", *quiet_limit_ms / 1000.0);
      return std::string("nothing came to read in ") + seconds + " s; is any program writing to it?";
    }
    // The loop condition keeps this count at 1 or more, so a result of 0 can only mean the end of
    // the input.
    const ssize_t n = read(fd, buf, std::min(sizeof buf, kMaxModuleBytes + 1 - bytes.size()));
    if (n == 0) break;
    // The descriptor may be non-blocking, so EAGAIN means no data at this moment and leads back to
    // poll().
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) return std::string(std::strerror(errno));
    bytes.append(buf, static_cast<size_t>(n));
  }
  return std::nullopt;
}

// No byte at all is no module: a failed `ssh host cat` must not pass for one.
std::optional<std::string> empty(const std::string& bytes) {
  if (bytes.empty()) return std::string("empty, not a module file");
  return std::nullopt;
}

bool is_blank(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

// A result line in the form the module writer gives it: an optional minus and digits, in 32 bits.
bool is_decimal(std::string_view s, bool& fits) {
  // `fits` is set only when the result is true, so callers must look at the result first.
  const bool negative = !s.empty() && s[0] == '-';
  std::string_view digits = s.substr(negative ? 1 : 0);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return false;
  // Leading zeros do not count towards the length, and a line of zeros leaves nothing, which fits.
  // Once the lengths are equal, comparing as text is comparing as numbers: 2147483648 is too
  // large, while -2147483648 just fits.
  const std::string_view significant = digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
  const std::string limit = negative ? "2147483648" : "2147483647";
  fits = significant.size() < limit.size() || (significant.size() == limit.size() && significant <= limit);
  return true;
}

// A line for a message: in UTF-8, printable, and short.
std::string quoted(std::string_view line) {
  constexpr size_t kShown = 24;
  // One byte more than is shown is taken, enough to tell that the line goes on; a longer text is
  // cut to 23 characters plus the ellipsis, 24 in all.
  const std::string text = printable(cp1250_to_utf8(line.substr(0, kShown + 1)));
  return "\"" + (utf8_length(text) > kShown ? utf8_prefix(text, kShown - 1) + "…" : text) + "\"";
}

}  // namespace

// When a reason is returned, `bytes` may hold a part of the input and should not be used.
std::optional<std::string> read_module_bytes(const std::string& path, int stdin_fd, int quiet_limit_ms,
                                             std::string& bytes) {
  bytes.clear();
  if (path == "-") {
    // Standard input is refused only when it is a directory, so a terminal or a pipe can be read,
    // and with no time limit.
    struct stat st;
    if (fstat(stdin_fd, &st) != 0) return std::string(std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return std::string(std::strerror(EISDIR));
    if (auto why = read_all(stdin_fd, std::nullopt, bytes)) return why;
    return empty(bytes);
  }
  // Devices are named without being opened: opening some of them does something.
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return std::string(std::strerror(errno));
  if (auto why = not_a_file(st.st_mode)) return why;
  // Without O_NONBLOCK a FIFO that no program has opened for writing would block the open.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::string(std::strerror(errno));
  std::optional<std::string> why;
  // The path may name something else since stat(), so the file that was really opened is checked
  // again.
  if (fstat(fd, &st) != 0)
    why = std::string(std::strerror(errno));
  else if (!(why = not_a_file(st.st_mode)))
    why = read_all(fd, S_ISFIFO(st.st_mode) ? std::optional<int>(quiet_limit_ms) : std::nullopt, bytes);
  // The reason already holds its text here, so close() may change errno without harm. From the
  // open on, every path leads through this one close.
  close(fd);
  return why ? why : empty(bytes);
}

std::optional<std::string> shape_problem(std::string_view bytes) {
  if (bytes.size() > kMaxModuleBytes)
    return "longer than " + std::to_string(kMaxModuleBytes) + " bytes, which no module is; only its start was read";
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\n') continue;
    // The view leaves out the line feed and one CR before it, so files with either kind of line
    // end are judged alike.
    std::string_view line = bytes.substr(start, i - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = i + 1;
  }
  if (start < bytes.size()) lines.push_back(bytes.substr(start));

  constexpr size_t kLines = 17, kTexts = 7, kLongestText = 78;
  for (size_t n = 1; n <= kLines; ++n) {
    const std::string at = "line " + std::to_string(n) + ": ";
    if (n > lines.size())
      return at + "missing, " +
             (lines.empty()
                  ? std::string("the file is empty")
                  : "the file has " + std::to_string(lines.size()) + (lines.size() == 1 ? " line" : " lines"));
    const std::string_view line = lines[n - 1];
    if (n <= kTexts) {
      if (line.size() > kLongestText)
        return at + "longer than " + std::to_string(kLongestText) + " characters, so the later lines move";
      if (n == 1 && line.empty()) return at + "no nickname";
      continue;
    }
    bool fits = false;
    if (!is_decimal(line, fits)) return at + quoted(line) + " is not a decimal number";
    if (!fits) return at + quoted(line) + " does not fit in 32 bits";
  }
  for (size_t n = kLines + 1; n <= lines.size(); ++n)
    if (!is_blank(lines[n - 1]))
      return "line " + std::to_string(n) + ": more than " + std::to_string(kLines) + " lines";
  return std::nullopt;
}

modul module_from_bytes(const std::string& bytes) {
  modul m{};
  // An empty buffer skips the stream, since fmemopen() may refuse a size of 0. The stream is
  // opened for reading only, so the const_cast does not lead to a write.
  if (!bytes.empty()) {
    if (FILE* f = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r")) {
      read_module_stream(f, m);
      std::fclose(f);
    }
  }
  // Has to follow the reading, because it works on the record as filled so far; it also runs when
  // nothing could be read.
  spocitej_body_modulu(m);
  return m;
}

}  // namespace cli
