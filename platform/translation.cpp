/*
 * Translates the program's Czech texts through a gettext binary catalogue, chooses the language
 * from the environment and fills values into texts. use_compiled_catalogue parses the bytes into a
 * map and makes it current; tr looks texts up there and gives back the Czech one when there is no
 * entry. Czech needs no catalogue, so a null current pointer stands for it. language_of only
 * reports a choice; the caller has to act on it.
 */
#include "platform/translation.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace translation {
namespace {

using Catalogue = std::unordered_map<std::string, std::string>;

// Catalogues once read stay alive: tr() hands out pointers into them.
std::vector<std::unique_ptr<const Catalogue>>& kept() {
  // The list only grows. Each map sits behind its own pointer, so it keeps its address when the
  // vector reallocates.
  static std::vector<std::unique_ptr<const Catalogue>> catalogues;
  return catalogues;
}
const Catalogue* current = nullptr;

// "cs_CZ.UTF-8@euro" -> "cs".
std::string language_code(const std::string& name) { return name.substr(0, name.find_first_of("_.@")); }

// On false, `out` may already hold some entries, so the caller must drop it.
bool parse_mo(const std::string& bytes, Catalogue& out) {
  if (bytes.size() < 20 || bytes.size() > kMaxCatalogueBytes) return false;
  auto u32 = [&](size_t at, bool swap) {
    uint32_t v = 0;
    // Building the value byte by byte works on a machine of either byte order and at any
    // alignment. A file starting DE 12 04 95 matches without swapping, one starting 95 04 12 DE
    // with it.
    for (int i = 0; i < 4; ++i) v |= uint32_t(static_cast<unsigned char>(bytes[at + i])) << (swap ? 24 - 8 * i : 8 * i);
    return v;
  };
  bool swap;
  if (u32(0, false) == 0x950412de)
    swap = false;
  else if (u32(0, true) == 0x950412de)
    swap = true;
  else
    return false;
  // In 64 bits the sums below cannot wrap, even with a count of 0xFFFFFFFF.
  const uint64_t count = u32(8, swap), originals = u32(12, swap), translations = u32(16, swap);
  if (originals + count * 8 > bytes.size() || translations + count * 8 > bytes.size()) return false;
  // Texts that overlap could make a small file hold gigabytes of texts.
  uint64_t taken = 0;
  auto string_at = [&](uint64_t table, uint64_t i, std::string& s) {
    const uint64_t length = u32(table + i * 8, swap), offset = u32(table + i * 8 + 4, swap);
    // The terminating NUL lies just past the length and must be inside the file too, hence >=.
    if (offset + length >= bytes.size() || bytes[offset + length] != '\0') return false;
    taken += length + 1;
    if (taken > bytes.size()) return false;
    s.assign(bytes, offset, length);
    return true;
  };
  for (uint64_t i = 0; i < count; ++i) {
    std::string original, translated;
    if (!string_at(originals, i, original) || !string_at(translations, i, translated)) return false;
    // A plural entry is found by its singular and gives its first form.
    original = original.substr(0, original.find('\0'));
    translated = translated.substr(0, translated.find('\0'));
    // gettext keeps the catalogue's own header under the empty original. An untranslated entry is
    // left out so that tr falls back to Czech; of duplicates the first stays.
    if (!original.empty() && !translated.empty()) out.emplace(std::move(original), std::move(translated));
  }
  return true;
}

}  // namespace

// A variable that is set but empty counts as unset, and the search moves on to the next.
std::string locale_of(const char* category, const std::function<const char*(const char*)>& getenv) {
  for (const char* name : {"LC_ALL", category, "LANG"}) {
    const char* v = getenv(name);
    if (v && *v) return v;
  }
  return "";
}

Language language_of(const std::function<const char*(const char*)>& getenv) {
  const std::string locale = locale_of("LC_MESSAGES", getenv);
  // This comes before LANGUAGE is looked at: LANG=C with LANGUAGE=en still gives Czech.
  if (locale.empty() || locale == "C" || locale == "POSIX") return Language::kCzech;
  const char* language = getenv("LANGUAGE");
  const std::string list = language ? language : "";
  // The first known code wins and others are passed over: "de:en_GB:cs" gives English.
  for (size_t start = 0; start < list.size();) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    const std::string code = language_code(list.substr(start, end - start));
    if (code == "cs") return Language::kCzech;
    if (code == "en") return Language::kEnglish;
    start = end + 1;
  }
  const std::string code = language_code(locale);
  // "C.UTF-8" passes the exact comparison above but is cut to "C" here, so it is Czech too;
  // "de_DE" gives English.
  return code == "cs" || code == "C" || code == "POSIX" ? Language::kCzech : Language::kEnglish;
}

// The switch happens only after a complete parse, so a bad file leaves the language in use as it
// was.
bool use_compiled_catalogue(const std::string& mo_bytes) {
  auto catalogue = std::make_unique<Catalogue>();
  if (!parse_mo(mo_bytes, *catalogue)) return false;
  current = catalogue.get();
  kept().push_back(std::move(catalogue));
  return true;
}

void use_czech() { current = nullptr; }

Language language_in_use() { return current ? Language::kEnglish : Language::kCzech; }

}  // namespace translation

// The result is either the argument itself, living only as long as the caller's text, or a pointer
// into a kept catalogue, which stays valid after use_czech.
const char* tr(const char* czech) {
  if (!translation::current || !czech) return czech;
  const auto found = translation::current->find(czech);
  return found == translation::current->end() ? czech : found->second.c_str();
}

std::string tr(const std::string& czech) { return tr(czech.c_str()); }

// Goes through the text once and never rescans an inserted value, so a name inside a value stays
// as it is. When two names match at the same place, the one listed first is used.
std::string filled(const std::string& text, std::initializer_list<std::pair<const char*, std::string>> values) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const auto* v = std::find_if(values.begin(), values.end(),
                                 [&](const auto& nv) { return text.compare(i, std::strlen(nv.first), nv.first) == 0; });
    const std::string_view piece = v == values.end() ? std::string_view(&text[i], 1) : std::string_view(v->second);
    if (out.size() + piece.size() > kMaxFilledBytes) {
      // Not half a character at the end.
      size_t lead = out.size();
      while (lead > 0 && (static_cast<unsigned char>(out[lead - 1]) & 0xC0) == 0x80) --lead;
      const unsigned char first = lead > 0 ? static_cast<unsigned char>(out[lead - 1]) : 0;
      // The lead byte tells how long the last character should be. If `out` ends in E2 82, three
      // bytes are due but only two are there, so both go.
      const size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
      if (lead > 0 && out.size() - (lead - 1) < length) out.resize(lead - 1);
      // A value that does not fit is left out whole, and so is everything after it.
      break;
    }
    out += piece;
    i += v == values.end() ? 1 : std::strlen(v->first);
  }
  return out;
}
