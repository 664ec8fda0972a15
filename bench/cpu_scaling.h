// How the processors' speed may be changed by the system: the frequency governors and the
// range they may choose from, for the output of a run. The measure decides from rates, not
// from these names.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bench {

struct CpuScaling {
  std::vector<std::string> governors;  // each named once, in the order of the policies
  std::optional<uint64_t> min_khz, max_khz;
};

// From /sys/devices/system/cpu/cpufreq/policy*/ under `root`: scaling_governor,
// cpuinfo_min_freq and cpuinfo_max_freq of every policy (the lowest minimum, the highest
// maximum). Empty where there is no cpufreq, as in many virtual machines.
CpuScaling read_cpu_scaling(const std::string& root = "/");

// "schedutil, 400–4700 MHz", "performance/powersave, 800–3600 MHz"; empty for no cpufreq.
std::string describe(const CpuScaling& s);

}  // namespace bench
