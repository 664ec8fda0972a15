// A translated sentence with its values put in: each "%s" of the text, in order, takes the next
// value. The values are inserted as they are, so a path that holds "%s" stays as it is.
#pragma once

#include <initializer_list>
#include <string>

inline std::string filled(const std::string& text, std::initializer_list<std::string> values) {
  std::string out;
  size_t from = 0;
  for (const std::string& value : values) {
    const size_t at = text.find("%s", from);
    if (at == std::string::npos) break;
    out.append(text, from, at - from).append(value);
    from = at + 2;
  }
  return out.append(text, from, std::string::npos);
}
