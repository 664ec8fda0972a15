// Compiled catalogues made by a test, laid out as msgfmt lays one out: the header, the table of
// originals, the table of translations, then each text once with its terminating NUL.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using CatalogueTexts = std::vector<std::pair<std::string, std::string>>;

inline std::string compiled_catalogue(const CatalogueTexts& texts) {
  std::string out;
  auto u32 = [&out](uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  const uint32_t count = static_cast<uint32_t>(texts.size());
  const uint32_t originals = 28, translations = originals + 8 * count;
  u32(0x950412de);
  u32(0);
  u32(count);
  u32(originals);
  u32(translations);
  u32(0);  // no hash table
  u32(translations + 8 * count);
  std::string strings;
  const uint32_t start = translations + 8 * count;
  std::vector<std::pair<uint32_t, uint32_t>> places[2];
  for (int side = 0; side < 2; ++side)
    for (const auto& t : texts) {
      const std::string& s = side == 0 ? t.first : t.second;
      places[side].push_back({static_cast<uint32_t>(s.size()), start + static_cast<uint32_t>(strings.size())});
      strings += s + '\0';
    }
  for (const auto& side : places)
    for (const auto& [length, offset] : side) {
      u32(length);
      u32(offset);
    }
  return out + strings;
}
