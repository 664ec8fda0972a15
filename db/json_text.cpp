#include "db/json_text.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool is_control(unsigned char c) { return c < 0x20 || c == 0x7F; }

}  // namespace

std::string json_string(std::string_view utf8) {
  std::string j = "\"";
  for (size_t i = 0; i < utf8.size(); ++i) {
    const char ch = utf8[i];
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
      char esc[8];  // a C1 control
      std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned char>(utf8[++i]));
      j += esc;
      continue;
    }
    switch (c) {
      case '"':
        j += "\\\"";
        break;
      case '\\':
        j += "\\\\";
        break;
      case '\n':
        j += "\\n";
        break;
      case '\r':
        j += "\\r";
        break;
      case '\t':
        j += "\\t";
        break;
      default:
        if (is_control(c)) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04x", c);
          j += esc;
        } else {
          j += ch;
        }
    }
  }
  return j + "\"";
}

std::string exact_number(double v) {
  char buf[40];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
}
