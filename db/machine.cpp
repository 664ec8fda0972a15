#include "db/machine.h"

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>
#include <utility>
#include <vector>

#include "db/module_texts.h"
#include "db/pci_ids.h"
#include "db/utf8_text.h"
#include "platform/proc_text.h"

namespace {

// Whitespace runs (tabs and line ends too) become one space; none at either end.
std::string one_line(const std::string& s) {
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

// /proc/cpuinfo keeps about 1.5 KiB a processor: 8192 processors stay below 16 MiB.
constexpr size_t kCpuInfoText = 16 * 1024 * 1024;

// Never blocks on a FIFO and never takes in a device bound over the file (platform/proc_text.h).
std::string read_text(const std::string& path, size_t limit = kSmallProcText) {
  return read_proc_text(path, limit).value_or("");
}

// The start of a file of one short value, as sysfs keeps them.
std::string read_head(const std::string& path) { return read_text(path).substr(0, 64); }

// "card0", "cpu12": the prefix and a number, nothing else.
bool numbered(const std::string& name, const char* prefix) {
  const size_t n = std::strlen(prefix);
  return name.size() > n && name.compare(0, n, prefix) == 0 &&
         std::all_of(name.begin() + static_cast<std::ptrdiff_t>(n), name.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The value after the first "key<sep>" that starts a line, with `sep` and blanks trimmed.
std::string value_of(const std::string& text, const std::string& key, char sep) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.compare(0, key.size(), key) != 0) continue;
    const size_t at = line.find(sep, key.size());
    if (at == std::string::npos || one_line(line.substr(key.size(), at - key.size())) != "") continue;
    return one_line(line.substr(at + 1));
  }
  return "";
}

// Logical processors, and cores told apart by their package and core ids; 0 for what is not known.
struct CpuCount {
  int cores = 0, threads = 0;
};

// The "processor" blocks of /proc/cpuinfo; cores only when every block has both ids (not on ARM).
CpuCount count_in_cpuinfo(const std::string& text) {
  std::set<std::pair<std::string, std::string>> cores;
  CpuCount n;
  bool every_block_has_ids = true;
  std::string package, core;
  auto block_ends = [&] {
    if (n.threads == 0) return;
    if (package.empty() || core.empty())
      every_block_has_ids = false;
    else
      cores.emplace(package, core);
    package.clear();
    core.clear();
  };
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string key = one_line(line.substr(0, colon));
    if (key == "processor") {
      block_ends();
      ++n.threads;
    } else if (key == "physical id") {
      package = one_line(line.substr(colon + 1));
    } else if (key == "core id") {
      core = one_line(line.substr(colon + 1));
    }
  }
  block_ends();
  if (every_block_has_ids) n.cores = static_cast<int>(cores.size());
  return n;
}

// The kernel's topology of each processor under sys/devices/system/cpu.
CpuCount count_in_topology(const std::string& root) {
  const std::string cpus = root + "/sys/devices/system/cpu";
  std::set<std::pair<std::string, std::string>> cores;
  CpuCount n;
  if (DIR* d = opendir(cpus.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (!numbered(name, "cpu")) continue;
      const std::string topology = cpus + "/" + name + "/topology/";
      const std::string package = one_line(read_head(topology + "physical_package_id"));
      const std::string core = one_line(read_head(topology + "core_id"));
      if (package.empty() || core.empty()) continue;  // offline, or no topology at all
      ++n.threads;
      cores.emplace(package, core);
    }
    closedir(d);
  }
  n.cores = static_cast<int>(cores.size());
  return n;
}

std::string counted(int n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); }

// The model name with its cores and threads, the long form where it fits the module's field,
// else the short one; a model name with no room for either stays whole and alone.
std::string cpu_text(const std::string& root, size_t limit) {
  const std::string cpuinfo = read_text(root + "/proc/cpuinfo", kCpuInfoText);
  const std::string model = value_of(cpuinfo, "model name", ':');
  if (model.empty()) return "";
  CpuCount n = count_in_cpuinfo(cpuinfo);
  if (n.threads == 0 || n.cores == 0) {
    const CpuCount topology = count_in_topology(root);
    if (n.threads == 0) n = topology;
    if (topology.threads == n.threads) n.cores = topology.cores;
  }
  if (n.threads == 0) return model;
  std::vector<std::string> forms;
  if (n.cores > 0) {
    forms.push_back(" (" + counted(n.cores, "core") + ", " + counted(n.threads, "thread") + ")");
    forms.push_back(" (" + std::to_string(n.cores) + "C/" + std::to_string(n.threads) + "T)");
  } else {
    forms.push_back(" (" + counted(n.threads, "thread") + ")");
  }
  for (const std::string& form : forms)
    if (utf8_length(model + form) <= limit) return model + form;
  return model;
}

// MemTotal in the "1024 MB" form of the memory list the window offers.
std::string memory_size(const std::string& root) {
  const std::string kb = value_of(read_text(root + "/proc/meminfo"), "MemTotal", ':');
  if (kb.empty() || !std::isdigit(static_cast<unsigned char>(kb[0]))) return "";
  return std::to_string(std::strtoull(kb.c_str(), nullptr, 10) / 1024) + " MB";
}

// PRETTY_NAME without its shell quoting.
std::string os_name(const std::string& root) {
  std::string text = read_text(root + "/etc/os-release");
  if (text.empty()) text = read_text(root + "/usr/lib/os-release");
  std::string v = value_of(text, "PRETTY_NAME", '=');
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    const char quote = v.front();
    std::string unquoted;
    for (size_t i = 1; i + 1 < v.size(); ++i) {
      if (quote == '"' && v[i] == '\\' && i + 2 < v.size()) ++i;
      unquoted += v[i];
    }
    v = unquoted;
  }
  return one_line(v);
}

// A number the kernel writes in hex ("0x8086"), or nothing when the file holds none.
std::optional<unsigned long> hex_file(const std::string& path) {
  const std::string text = one_line(read_head(path));
  if (text.size() < 3 || text.compare(0, 2, "0x") != 0 || text.size() > 10 ||
      text.find_first_not_of("0123456789abcdefABCDEF", 2) != std::string::npos)
    return std::nullopt;
  return std::strtoul(text.c_str() + 2, nullptr, 16);
}

struct Card {
  int number;
  uint16_t vendor, device;
  bool shows_picture = false;  // one of its connectors has a monitor
  bool boot_vga = false;       // the firmware's console ran on it
};

// The PCI display controllers among sys/class/drm/card*, with what tells which drives the screen.
std::vector<Card> graphics_cards(const std::string& root) {
  const std::string drm = root + "/sys/class/drm";
  std::vector<Card> cards;
  std::set<int> connected;
  if (DIR* d = opendir(drm.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      const size_t dash = name.find('-');
      if (dash != std::string::npos && numbered(name.substr(0, dash), "card")) {
        // A connector, such as card0-HDMI-A-1.
        if (one_line(read_head(drm + "/" + name + "/status")) == "connected")
          connected.insert(std::atoi(name.c_str() + 4));
        continue;
      }
      if (!numbered(name, "card")) continue;
      const std::string device = drm + "/" + name + "/device/";
      const auto vendor = hex_file(device + "vendor"), id = hex_file(device + "device");
      const auto pci_class = hex_file(device + "class");
      // Not PCI (a USB or virtual display), or a compute accelerator rather than a display controller.
      if (!vendor || !id || *vendor > 0xFFFF || *id > 0xFFFF || (pci_class && (*pci_class >> 16) != 0x03)) continue;
      Card card{std::atoi(name.c_str() + 4), static_cast<uint16_t>(*vendor), static_cast<uint16_t>(*id)};
      card.boot_vga = one_line(read_head(device + "boot_vga")) == "1";
      cards.push_back(card);
    }
    closedir(d);
  }
  for (Card& c : cards) c.shows_picture = connected.count(c.number) > 0;
  return cards;
}

// The card that drives the screen: one with a monitor, else the firmware's, else the first.
std::string gpu_text(const std::string& root, size_t limit) {
  const std::vector<Card> cards = graphics_cards(root);
  if (cards.empty()) return "";
  const Card& card = *std::min_element(cards.begin(), cards.end(), [](const Card& a, const Card& b) {
    return std::make_tuple(!a.shows_picture, !a.boot_vga, a.number) <
           std::make_tuple(!b.shows_picture, !b.boot_vga, b.number);
  });
  PciNames names;
  for (const char* database : {"/usr/share/misc/pci.ids", "/usr/share/hwdata/pci.ids"})
    if (look_up_pci_ids(root + database, card.vendor, card.device, names)) break;
  return graphics_card_text(card.vendor, card.device, names, limit);
}

size_t limit_of(const char* key) {
  for (const ModuleText& t : kModuleTexts)
    if (std::string(t.key) == key) return static_cast<size_t>(t.limit);
  return 0;
}

}  // namespace

MachineDescription detect_machine(const std::string& root) {
  MachineDescription m;
  m.cpu = cpu_text(root, limit_of("cpu"));
  m.gpu = gpu_text(root, limit_of("gpu"));
  m.memory = memory_size(root);
  m.os = os_name(root);
  return m;
}

MachineTexts machine_texts(const MachineDescription& m) {
  const std::pair<const char*, const std::string*> parts[] = {
      {"cpu", &m.cpu}, {"gpu", &m.gpu}, {"memory", &m.memory}, {"os", &m.os}};
  MachineTexts texts;
  for (int i = 0; i < kModuleTextCount; ++i)
    for (const auto& [key, text] : parts)
      if (std::string(kModuleTexts[i].key) == key)
        texts[i] = utf8_prefix(*text, static_cast<size_t>(kModuleTexts[i].limit));
  return texts;
}

std::vector<std::string> detected_first(const std::string& detected, const std::vector<std::string>& items) {
  if (detected.empty()) return items;
  std::vector<std::string> list{detected};
  for (const std::string& item : items)
    if (item != detected) list.push_back(item);
  return list;
}
