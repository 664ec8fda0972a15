/*
 * Turns numbers, times and text from elsewhere into strings ready for a terminal, CSV or HTML, and
 * finds out how wide the output may be and whether it may hold UTF-8. The text filters are meant
 * to be chained, and order matters: spreadsheet_text has to come before csv_field, whose opening
 * quote would hide the first character it tests. html_text applies printable itself; csv_field
 * does not.
 */
#include "cli/format.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "platform/translation.h"

namespace cli {
namespace {

bool is_control(unsigned char c) { return c < 0x20 || c == 0x7F; }

}  // namespace

std::string printable(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (is_control(c)) {
      // Tabs and line breaks count as controls too, so the result always stays on one line.
      out += '?';
    } else if (c == 0xC2 && i + 1 < bytes.size() && static_cast<unsigned char>(bytes[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(bytes[i + 1]) <= 0x9F) {
      out += '?';  // a C1 control such as U+009B, which some terminals take for CSI
      ++i;
    } else {
      out += bytes[i];
    }
  }
  return out;
}

std::string csv_field(std::string_view s) {
  // Only a separator, quote or line break forces quoting; a"b becomes "a""b", and plain text
  // passes unchanged.
  if (s.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(s);
  std::string q = "\"";
  for (char c : s) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

std::string spreadsheet_text(std::string_view s) {
  // Only the first character decides. A negative number such as -5 gets the apostrophe too, so
  // this is for text, not for figures.
  if (!s.empty() && std::string_view("=+-@\t\r").find(s[0]) != std::string_view::npos) return "'" + std::string(s);
  return std::string(s);
}

std::string html_text(std::string_view utf8) {
  std::string h;
  h.reserve(utf8.size());
  // Control characters go first, then one pass escapes each character once, so the & of an
  // inserted entity is not escaped again. Both kinds of quote are covered, which lets the result
  // stand in an attribute value.
  for (char ch : printable(utf8)) {
    switch (ch) {
      case '&':
        h += "&amp;";
        break;
      case '<':
        h += "&lt;";
        break;
      case '>':
        h += "&gt;";
        break;
      case '"':
        h += "&quot;";
        break;
      case '\'':
        h += "&#39;";
        break;
      default:
        h += ch;
    }
  }
  return h;
}

std::string column(std::string_view utf8, size_t width, bool right_aligned) {
  std::string text(utf8);
  // Width is in characters, not bytes: at width 5, "abcdefg" becomes "abcd…". Nonempty text needs
  // a width of at least 1, as width - 1 is unsigned. After the cut the text fits, so the padding
  // below cannot wrap around.
  if (utf8_length(text) > width) text = utf8_prefix(text, width - 1) + "…";
  const std::string pad(width - utf8_length(text), ' ');
  return right_aligned ? pad + text : text + pad;
}

size_t output_columns(const char* columns_variable, int fd) {
  if (columns_variable && *columns_variable) {
    char* end = nullptr;
    const long n = std::strtol(columns_variable, &end, 10);
    // The whole variable must be a number in range; "80x", "0" or 100001 falls through to the
    // terminal's own width.
    if (*end == '\0' && n > 0 && n <= 100000) return static_cast<size_t>(n);
  }
  winsize size{};
  // A terminal may report 0 columns when its size is unknown; that ends in the default as well.
  if (isatty(fd) && ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

bool utf8_locale(const std::function<const char*(const char*)>& getenv) {
  const std::string locale = translation::locale_of("LC_CTYPE", getenv);
  const size_t dot = locale.find('.');
  if (dot == std::string::npos) return false;
  std::string codeset;
  // Takes what lies between '.' and any '@', without hyphens and in lower case: "cs_CZ.UTF-8@euro"
  // gives "utf8". With no '@' the length is huge and substr stops at the end.
  for (char c : locale.substr(dot + 1, locale.find('@', dot) - dot - 1))
    if (c != '-') codeset += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return codeset == "utf8";
}

std::string sparkline(const std::vector<int64_t>& rates, bool utf8) {
  static const char* const kBlocks[] = {"▁", "▂", "▃", "▄", "▅", "▆", "▇", "█"};
  static const char kAscii[] = " .:-=+*#";
  constexpr int kLevels = static_cast<int>(std::size(kBlocks));
  static_assert(std::size(kAscii) - 1 == kLevels, "one ASCII character for each block");
  const int64_t fastest = rates.empty() ? 0 : *std::max_element(rates.begin(), rates.end());
  std::string line;
  for (int64_t rate : rates) {
    // Levels are measured from zero, not from the slowest rate: with a fastest of 100, a rate of
    // 50 gives level 4. The fastest itself would give 8, so the clamp brings it to 7. The test for
    // fastest <= 0 avoids dividing by zero.
    const int level = fastest <= 0 ? 0
                                   : static_cast<int>(std::clamp<double>(
                                         std::floor(kLevels * static_cast<double>(rate) / fastest), 0, kLevels - 1));
    line += utf8 ? std::string(kBlocks[level]) : std::string(1, kAscii[level]);
  }
  return line;
}

std::string readable_number(double v, int min_decimals) {
  int decimals = min_decimals;
  // Keeps about three significant digits: 0.01234 has exponent -2, hence 4 decimals and "0.0123".
  // For 1234 the sum is -1, so min_decimals holds and whole digits are never dropped. Zero is left
  // out because its logarithm is infinite.
  if (v != 0 && std::isfinite(v))
    decimals = std::max(decimals, 2 - static_cast<int>(std::floor(std::log10(std::fabs(v)))));
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", std::min(decimals, 20), v);
  return buf;
}

std::string count_word(int n) {
  static const char* const kWords[] = {"no",    "one",   "two",  "three", "four",   "five",  "six",
                                       "seven", "eight", "nine", "ten",   "eleven", "twelve"};
  // Negative counts and those above twelve are written in digits.
  return n >= 0 && n < static_cast<int>(std::size(kWords)) ? kWords[n] : std::to_string(n);
}

std::string iso8601_local(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  char buf[40];
  // %z is the offset in force at t itself, so a time in summer and one in winter can carry
  // different offsets.
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S%z", &local);
  std::string s = buf;
  // strftime writes the offset as +0100; ISO 8601's extended form has +01:00.
  if (s.size() >= 5) s.insert(s.size() - 2, ":");
  return s;
}

}  // namespace cli
