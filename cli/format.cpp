#include "cli/format.h"

#include <algorithm>
#include <cstdio>

namespace cli {

std::string csv_field(std::string_view s) {
  if (s.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(s);
  std::string q = "\"";
  for (char c : s) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

std::string json_string(std::string_view utf8) {
  std::string j = "\"";
  for (char ch : utf8) {
    const unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': j += "\\\""; break;
      case '\\': j += "\\\\"; break;
      case '\n': j += "\\n"; break;
      case '\r': j += "\\r"; break;
      case '\t': j += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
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

std::string printable(std::string_view utf8) {
  std::string p(utf8);
  for (char& c : p)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return p;
}

size_t utf8_length(std::string_view s) {
  return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string utf8_prefix(std::string_view s, size_t n) {
  size_t chars = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && chars++ == n) return std::string(s.substr(0, i));
  }
  return std::string(s);
}

std::string column(std::string_view utf8, size_t width, bool right_aligned) {
  std::string text(utf8);
  if (utf8_length(text) > width) text = utf8_prefix(text, width - 1) + "…";
  const std::string pad(width - utf8_length(text), ' ');
  return right_aligned ? pad + text : text + pad;
}

Spread spread_of(std::vector<int32_t> rates) {
  std::sort(rates.begin(), rates.end());
  return {rates.front(), rates[(rates.size() - 1) / 2], rates.back()};
}

}  // namespace cli
