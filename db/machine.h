// The description of this computer that a module carries, taken from the machine where
// the user gives no option for a field.
#pragma once
#include <string>

struct MachineDescription {
  std::string cpu, gpu, memory, os;  // UTF-8, one line each; empty when not found
};

// Reads proc/cpuinfo (and sys/devices/system/cpu), proc/meminfo, etc/os-release (or
// usr/lib/os-release), sys/class/drm and the PCI ID database (usr/share/misc/pci.ids or
// usr/share/hwdata/pci.ids) under `root`. The processor and graphics texts fit their module fields.
MachineDescription detect_machine(const std::string& root);
