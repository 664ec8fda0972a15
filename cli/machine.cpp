/*
 * Builds short texts about the processor, memory, system and graphics card from the files that
 * Linux keeps under /proc, /etc and /sys. detect_machine() calls one helper for each field; the
 * helpers load a whole file with read_text() and pick a line from it with value_of(). Nothing here
 * reports an error: a missing file, key or card ends as an empty string. All paths start with the
 * given root, so a directory with copies of these files can take the place of the real system.
 */
#include "cli/machine.h"

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace cli {
namespace {

// Whitespace runs (tabs and line ends too) become one space; none at either end.
std::string one_line(const std::string& s) {
  // A blank is added only after a character that is not one, so " Intel \t Core\n" becomes "Intel
  // Core"; at most one blank can be left at the end, and it is dropped after the loop.
  std::string out;
  for (char c : s) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string read_text(const std::string& path) {
  // A file that cannot be opened gives an empty string. Reading to the end of the stream, and not
  // by file size, matters because files in /proc report a size of 0.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The value after the first "key<sep>" that starts a line, with `sep` and blanks trimmed.
std::string value_of(const std::string& text, const std::string& key, char sep) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.compare(0, key.size(), key) != 0) continue;
    const size_t at = line.find(sep, key.size());
    // Only blanks may stand between the key and the separator, so a search for "model" passes over
    // "model name : X". The first line that fits decides, even when its value is empty.
    if (at == std::string::npos || one_line(line.substr(key.size(), at - key.size())) != "") continue;
    return one_line(line.substr(at + 1));
  }
  return "";
}

std::string cpu_model(const std::string& root) {
  return value_of(read_text(root + "/proc/cpuinfo"), "model name", ':');
}

// MemTotal in the "1024 MB" form of the memory list the window offers.
std::string memory_size(const std::string& root) {
  // The kernel gives the amount in kB: "16384000 kB" is read up to the blank, and 16384000 / 1024
  // gives "16000 MB". The division drops any remainder.
  const std::string kb = value_of(read_text(root + "/proc/meminfo"), "MemTotal", ':');
  if (kb.empty() || !std::isdigit(static_cast<unsigned char>(kb[0]))) return "";
  return std::to_string(std::strtoull(kb.c_str(), nullptr, 10) / 1024) + " MB";
}

// PRETTY_NAME without its shell quoting.
std::string os_name(const std::string& root) {
  std::string text = read_text(root + "/etc/os-release");
  if (text.empty()) text = read_text(root + "/usr/lib/os-release");
  std::string v = value_of(text, "PRETTY_NAME", '=');
  // At least two characters are needed, or a lone quote would count as both the opening and the
  // closing one.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    const char quote = v.front();
    std::string unquoted;
    for (size_t i = 1; i + 1 < v.size(); ++i) {
      // Inside double quotes a backslash is dropped and the character after it kept, so \" gives
      // ". The bound keeps the step from reaching the closing quote.
      if (quote == '"' && v[i] == '\\' && i + 2 < v.size()) ++i;
      unquoted += v[i];
    }
    v = unquoted;
  }
  return one_line(v);
}

// The first graphics card the kernel lists, as vendor, PCI id and driver.
std::string drm_device(const std::string& root) {
  const std::string drm = root + "/sys/class/drm";
  std::vector<std::string> cards;
  if (DIR* d = opendir(drm.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string n = e->d_name;
      // card0, card1, ...; not their connectors such as card0-HDMI-A-1
      if (n.size() > 4 && n.compare(0, 4, "card") == 0 &&
          std::all_of(n.begin() + 4, n.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        cards.push_back(n);
    }
    closedir(d);
  }
  if (cards.empty()) return "";
  // readdir() gives no fixed order, and comparing as text would put card10 before card2, so the
  // numbers after "card" are compared.
  std::sort(cards.begin(), cards.end(), [](const std::string& a, const std::string& b) {
    return std::atoi(a.c_str() + 4) < std::atoi(b.c_str() + 4);
  });
  const std::string uevent = read_text(drm + "/" + cards.front() + "/device/uevent");
  const std::string pci_id = value_of(uevent, "PCI_ID", '=');
  const std::string driver = value_of(uevent, "DRIVER", '=');
  static const std::map<std::string, std::string> kVendors = {
      {"1002", "AMD"},    {"10DE", "NVIDIA"}, {"8086", "Intel"}, {"1AF4", "Virtio"},
      {"15AD", "VMware"}, {"1234", "QEMU"},   {"1B36", "QXL"},   {"102B", "Matrox"},
  };
  std::string vendor;
  // The vendor is the part of the PCI id before the colon, put in upper case to match the keys of
  // the table. An id of 8086:3E92 with the driver i915 gives "Intel 8086:3E92 (i915)"; an unknown
  // vendor leaves just the id and the driver.
  if (pci_id.size() >= 4) {
    std::string id = pci_id.substr(0, 4);
    for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (auto it = kVendors.find(id); it != kVendors.end()) vendor = it->second;
  }
  std::string text = vendor;
  if (!pci_id.empty()) text += (text.empty() ? "" : " ") + pci_id;
  if (!driver.empty()) text += (text.empty() ? "" : " ") + ("(" + driver + ")");
  return text;
}

}  // namespace

MachineDescription detect_machine(const std::string& root, const std::string& x_vendor) {
  MachineDescription m;
  m.cpu = cpu_model(root);
  m.memory = memory_size(root);
  m.os = os_name(root);
  const std::string device = drm_device(root);
  const std::string vendor = one_line(x_vendor);
  // With both parts known they are joined by a comma; with one, it stands alone; with neither, the
  // field is empty.
  m.gpu = device.empty() ? vendor : vendor.empty() ? device : device + ", " + vendor;
  return m;
}

}  // namespace cli
