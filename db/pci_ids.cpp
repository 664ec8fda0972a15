#include "db/pci_ids.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "db/utf8_text.h"

namespace {

constexpr size_t kMaxLine = 512;                // the longest line of the real database has under 200 characters
constexpr size_t kMaxBytes = size_t{16} << 20;  // the real database has about 1.4 MB

bool hex4(const char* s, uint16_t& value) {
  unsigned v = 0;
  for (int i = 0; i < 4; ++i) {
    const char c = s[i];
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    v = v * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c | 0x20) - 'a' + 10);
  }
  value = static_cast<uint16_t>(v);
  return true;
}

// A name as it follows the two spaces after its id: valid UTF-8, one line, no blanks at its ends.
std::string name_of(const char* s) {
  std::string out;
  for (const char c : valid_utf8(s)) {
    if (std::isspace(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) < 0x20) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// An id of four hex digits followed by two spaces, as the database writes every entry.
bool entry(const char* line, uint16_t& id) { return hex4(line, id) && line[4] == ' ' && line[5] == ' '; }

std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == ',')) s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  return s;
}

// "Advanced Micro Devices, Inc. [AMD/ATI]" is "AMD", "NVIDIA Corporation" is "NVIDIA".
std::string short_vendor(const std::string& vendor) {
  const size_t open = vendor.find('[');
  const size_t close = vendor.find(']', open);
  if (open != std::string::npos && close != std::string::npos) {
    const std::string bracketed = vendor.substr(open + 1, close - open - 1);
    const std::string first = trimmed(bracketed.substr(0, bracketed.find('/')));
    if (!first.empty()) return first;
  }
  static const char* const kCompanyWords[] = {"Corporation", "Corp.", "Corp",    "Inc.", "Inc", "Ltd.", "Ltd",
                                              "Co.",         "Co",    "Limited", "GmbH", "LLC", "AG",   "Company"};
  std::string v = trimmed(vendor);
  for (size_t space; (space = v.rfind(' ')) != std::string::npos;) {
    const std::string word = v.substr(space + 1);
    bool company = false;
    for (const char* w : kCompanyWords) company = company || word == w;
    if (!company) break;
    v = trimmed(v.substr(0, space));
  }
  return v;
}

// "Navi 21 [Radeon RX 6800/6800 XT / 6900 XT]" is sold as "Radeon RX 6800/6800 XT / 6900 XT".
std::string marketing_name(const std::string& device) {
  const size_t open = device.find('[');
  const size_t close = device.find(']', open);
  if (open == std::string::npos || close == std::string::npos) return "";
  return trimmed(device.substr(open + 1, close - open - 1));
}

// At most `limit` characters, cut after a whole word where there is one.
std::string cut_at_word(const std::string& text, size_t limit) {
  if (utf8_length(text) <= limit) return text;
  std::string cut = utf8_prefix(text, limit);
  if (text[cut.size()] != ' ') {
    const size_t space = cut.rfind(' ');
    if (space == std::string::npos) return cut;
    cut.erase(space);
  }
  while (!cut.empty() && std::string(" /,-([").find(cut.back()) != std::string::npos) cut.pop_back();
  return cut;
}

}  // namespace

bool look_up_pci_ids(const std::string& path, uint16_t vendor, uint16_t device, PciNames& names) {
  names = {};
  // As the readers of /proc: a FIFO or a device in the database's place never blocks the caller.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  FILE* in = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? fdopen(fd, "rb") : nullptr;
  if (!in) {
    close(fd);
    return false;
  }
  char line[kMaxLine];
  size_t read = 0;
  bool in_vendor = false, rest_of_long_line = false;
  while (read < kMaxBytes && std::fgets(line, sizeof line, in)) {
    size_t n = std::strlen(line);
    read += n;
    const bool whole = n > 0 && line[n - 1] == '\n';
    // A line longer than any real entry is no entry: its rest is passed over.
    if (rest_of_long_line || (!whole && !std::feof(in))) {
      rest_of_long_line = !whole;
      continue;
    }
    if (whole) line[--n] = '\0';
    uint16_t id;
    if (line[0] == '\t') {
      if (in_vendor && entry(line + 1, id) && id == device) {
        names.device = name_of(line + 7);
        break;
      }
    } else if (line[0] != '#' && line[0] != '\0' && line[0] != '\r') {
      // The vendor's devices end at the next vendor; the device classes follow the last one.
      if (in_vendor || (line[0] == 'C' && line[1] == ' ')) break;
      if (entry(line, id) && id == vendor) {
        names.vendor = name_of(line + 6);
        in_vendor = true;
      }
    }
  }
  std::fclose(in);
  return true;
}

std::string graphics_card_text(uint16_t vendor, uint16_t device, const PciNames& names, size_t limit) {
  char ids[10];
  std::snprintf(ids, sizeof ids, "%04x:%04x", vendor, device);
  // Without the database the ids still identify the card, as lspci -n shows them.
  if (names.vendor.empty()) return ids;
  const std::string maker = short_vendor(names.vendor);
  if (names.device.empty()) return maker + " " + ids;
  // The short vendor and the chip's whole name; when too long, the marketing name in its brackets
  // ("Intel UHD Graphics 630"); still too long, cut at a word.
  const std::string whole = maker + " " + names.device;
  const std::string brand = marketing_name(names.device);
  return cut_at_word(utf8_length(whole) <= limit || brand.empty() ? whole : maker + " " + brand, limit);
}
