/*
 * Gathers the governors and frequency limits of the cpufreq policies and words them as one short
 * text. read_cpu_scaling lists the policy folders, sorts them and merges their files into one
 * CpuScaling, skipping a file that gives no usable value. describe works from that struct alone
 * and touches no files.
 */
#include "bench/cpu_scaling.h"

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "platform/proc_text.h"

namespace bench {
namespace {

std::optional<std::string> first_word(const std::string& path) {
  const std::optional<std::string> text = read_proc_text(path);
  if (!text) return std::nullopt;
  const size_t start = text->find_first_not_of(" \t\n");
  if (start == std::string::npos) return std::nullopt;
  // With no whitespace after the word, npos - start still reaches past the end, so substr takes
  // the rest.
  return text->substr(start, text->find_first_of(" \t\n", start) - start);
}

std::optional<uint64_t> number(const std::string& path) {
  const std::optional<std::string> word = first_word(path);
  // strtoull would accept a sign or stop at a stray letter, so only digits pass; at most 12 of
  // them cannot overflow 64 bits.
  if (!word || word->find_first_not_of("0123456789") != std::string::npos || word->size() > 12) return std::nullopt;
  return std::strtoull(word->c_str(), nullptr, 10);
}

// Rounds to the nearest MHz: 2400500 gives 2401, 2400499 gives 2400.
std::string mhz(uint64_t khz) { return std::to_string((khz + 500) / 1000); }

}  // namespace

CpuScaling read_cpu_scaling(const std::string& root) {
  CpuScaling s;
  const std::string dir = root + "/sys/devices/system/cpu/cpufreq";
  DIR* d = opendir(dir.c_str());
  if (!d) return s;
  std::vector<std::string> policies;
  while (const dirent* e = readdir(d))
    if (std::string(e->d_name).rfind("policy", 0) == 0) policies.push_back(e->d_name);
  closedir(d);
  // policy0, policy2, policy10: by number, as the processors come.
  std::sort(policies.begin(), policies.end(), [](const std::string& a, const std::string& b) {
    return std::atoi(a.c_str() + 6) < std::atoi(b.c_str() + 6);
  });
  // Each governor once, in the order the policies name them, looked up in a set: as many
  // policies as a folder holds cost no more than one each.
  std::set<std::string> seen;
  for (const std::string& p : policies) {
    const std::string base = dir + "/" + p + "/";
    if (auto g = first_word(base + "scaling_governor"))
      if (seen.insert(*g).second) s.governors.push_back(*g);
    // value_or(*v) lets the first value found stand as its own minimum.
    if (auto v = number(base + "cpuinfo_min_freq")) s.min_khz = std::min(s.min_khz.value_or(*v), *v);
    if (auto v = number(base + "cpuinfo_max_freq")) s.max_khz = std::max(s.max_khz.value_or(*v), *v);
  }
  return s;
}

std::string describe(const CpuScaling& s) {
  std::string text;
  for (size_t i = 0; i < s.governors.size(); ++i) text += (i ? "/" : "") + s.governors[i];
  std::string range;
  // Compared as rounded, so 2400000 and 2400300 kHz show as one "2400 MHz", not a range.
  if (s.min_khz && s.max_khz && mhz(*s.min_khz) != mhz(*s.max_khz))
    range = mhz(*s.min_khz) + "\u2013" + mhz(*s.max_khz) + " MHz";
  else if (s.min_khz || s.max_khz)
    range = mhz(s.max_khz.value_or(s.min_khz.value_or(0))) + " MHz";
  if (!range.empty()) text += (text.empty() ? "" : ", ") + range;
  return text;
}

}  // namespace bench
