// The description of this computer that a module carries, taken from the machine where
// the user gives no option for a field.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "db/module_texts.h"

struct MachineDescription {
  std::string cpu, gpu, memory, os;  // UTF-8, one line each; empty when not found
};

// Reads proc/cpuinfo (and sys/devices/system/cpu), proc/meminfo, etc/os-release (or
// usr/lib/os-release), sys/class/drm and the PCI ID database (usr/share/misc/pci.ids or
// usr/share/hwdata/pci.ids) under `root`. The processor and graphics texts fit their module fields.
MachineDescription detect_machine(const std::string& root);

// The module's texts that the description gives, in kModuleTexts order, each within its field's
// length: the processor, graphics card, memory and system; nothing for the person's three,
// which no machine tells.
using MachineTexts = std::array<std::optional<std::string>, kModuleTextCount>;
MachineTexts machine_texts(const MachineDescription& m);

// The items a list of the module form offers once this computer's own text is known: that text
// first, then the list's own items without it.
std::vector<std::string> detected_first(const std::string& detected, const std::vector<std::string>& items);
