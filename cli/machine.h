// The description of this computer that a module carries, taken from the machine where
// the user gives no option for a field.
#pragma once
#include <string>

namespace cli {

struct MachineDescription {
  std::string cpu, gpu, memory, os;  // UTF-8, one line each; empty when not found
};

// Reads proc/cpuinfo, proc/meminfo, etc/os-release (or usr/lib/os-release) and
// sys/class/drm under `root`; the X server's vendor completes the graphics text.
MachineDescription detect_machine(const std::string& root, const std::string& x_vendor);

}  // namespace cli
