// The tags and attribute names of an HTML document in order, what a page's texts must never add
// to: the unit tests read the program's output with it, the browser check the browser's DOM.
#pragma once
#include <cctype>
#include <string>
#include <vector>

inline std::vector<std::string> markup_of(const std::string& html) {
  std::vector<std::string> out;
  for (size_t i = html.find('<'); i != std::string::npos; i = html.find('<', i + 1)) {
    size_t j = i + 1;
    while (j < html.size() && !std::isspace(static_cast<unsigned char>(html[j])) && html[j] != '>') ++j;
    out.push_back(html.substr(i, j - i));
    while (j < html.size() && html[j] != '>') {
      if (html[j] == '"') {
        j = html.find('"', j + 1);
        if (j == std::string::npos) return out;
      } else if (std::isalpha(static_cast<unsigned char>(html[j]))) {
        size_t k = j;
        while (k < html.size() && (std::isalnum(static_cast<unsigned char>(html[k])) || html[k] == '-')) ++k;
        out.push_back("@" + html.substr(j, k - j));
        j = k - 1;
      }
      ++j;
    }
  }
  return out;
}
