/*
 * Delivers characters through get(), which joins CR LF into LF, and lets the parser hand
 * characters back through unget(). read_line and read_int share that small stack, so calls to them
 * can be mixed on one stream. Numbers build up in uint32_t, where overflow wraps by definition,
 * and become signed only at the end.
 */
#include "db/text_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// 99 is above every base, so EOF and other characters end a number.
int digit_value(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// 0xFFFFFFFF gives -0 - 1 = -1, and 0x80000000 gives -2147483647 - 1, without signed overflow.
int32_t to_int32(uint32_t bits) {
  // Two's complement view of the 32-bit pattern, without relying on a narrowing cast.
  return bits <= 0x7FFFFFFFu ? static_cast<int32_t>(bits) : -static_cast<int32_t>(~bits) - 1;
}

}  // namespace

FILE* open_for_reading(const char* path) {
  // Non-blocking, so that a FIFO or a device named in the settings cannot hang us.
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  FILE* f = nullptr;
  // Checking the open descriptor, not the path, ensures that the file tested is the file read.
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) f = fdopen(fd, "rb");
  // fdopen owns the descriptor only when it succeeds.
  if (!f) close(fd);
  return f;
}

int TextReader::get() {
  if (npushed_ > 0) return pushed_[--npushed_];
  int c = getc_unlocked(f_);
  if (c == '\r') {
    const int next = getc_unlocked(f_);
    if (next == '\n') return '\n';
    // This goes back to the stream, not to pushed_, so that CR CR LF still yields CR and then LF.
    if (next != EOF) ungetc(next, f_);
  }
  return c;
}

void TextReader::unget(int c) {
  if (c != EOF && npushed_ < 4) pushed_[npushed_++] = c;
}

bool TextReader::read_line(char* buf, size_t size, size_t* len) {
  if (size == 0) return false;
  size_t n = 0;
  while (n + 1 < size) {
    const int c = get();
    if (c == EOF) break;
    buf[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  // With size 1 nothing is read and an empty string counts as success.
  if (n == 0 && size > 1) return false;
  buf[n] = '\0';
  if (len) *len = n;
  return true;
}

bool TextReader::read_int(int32_t& out) {
  int c = get();
  while (is_space(c)) c = get();
  const int sign = c;
  const bool has_sign = c == '+' || c == '-';
  if (has_sign) c = get();
  if (c < '0' || c > '9') {
    unget(c);
    // Last in, first out: the sign goes back last to be read first. Skipped white space stays
    // consumed.
    if (has_sign) unget(sign);
    return false;
  }
  unsigned base = 10;
  if (c == '0') {
    base = 8;
    const int x = get();
    if (x == 'x' || x == 'X') {
      const int h = get();
      unget(h);
      if (digit_value(h) < 16) {
        base = 16;
        c = get();
      } else {
        // "0x" without a hex digit is the number 0 followed by an "x"
        unget(x);
      }
    } else {
      unget(x);
    }
  }
  uint32_t value = 0;
  // c already holds the first digit: "0x1F" gives 1 * 16 + 15 = 31, and "-010" gives -8.
  for (; digit_value(c) < static_cast<int>(base); c = get())
    value = value * base + static_cast<uint32_t>(digit_value(c));
  // A line end after the number therefore stays for the next read_line.
  unget(c);
  if (sign == '-') value = 0u - value;
  out = to_int32(value);
  return true;
}

int32_t decimal_to_int32(const char* s) {
  while (is_space(static_cast<unsigned char>(*s))) ++s;
  const bool negative = *s == '-';
  if (*s == '+' || *s == '-') ++s;
  uint32_t value = 0;
  for (; *s >= '0' && *s <= '9'; ++s) value = value * 10u + static_cast<uint32_t>(*s - '0');
  return to_int32(negative ? 0u - value : value);
}

void append_line(std::string& out, std::string_view line) {
  out.append(line);
  out += "\r\n";
}
