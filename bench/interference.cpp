#include "bench/interference.h"

#include "bench/speed_probe.h"

#include <dirent.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

namespace bench {
namespace {

std::optional<std::string> read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The leading unsigned numbers of a text, as many as there are.
std::vector<uint64_t> numbers(const std::string& text) {
  std::vector<uint64_t> out;
  std::istringstream in(text);
  for (uint64_t v; in >> v;) out.push_back(v);
  return out;
}

// Field `index` (0-based) of a schedstat file: 0 time on a processor, 1 time waiting for one.
std::optional<uint64_t> schedstat_field(const std::string& path, size_t index) {
  const std::optional<std::string> text = read_text(path);
  if (!text) return std::nullopt;
  const std::vector<uint64_t> v = numbers(*text);
  if (v.size() <= index) return std::nullopt;
  return v[index];
}

// Field `index` of the schedstat of every thread under `task_dir`; nothing when the folder
// cannot be listed.
std::optional<ByThread> threads_field(const std::string& task_dir, size_t index) {
  DIR* d = opendir(task_dir.c_str());
  if (!d) return std::nullopt;
  ByThread out;
  while (const dirent* e = readdir(d)) {
    char* end = nullptr;
    const long tid = std::strtol(e->d_name, &end, 10);
    if (end == e->d_name || *end != '\0' || tid <= 0) continue;
    // A thread that ends between the listing and the read is simply not there.
    if (auto v = schedstat_field(task_dir + "/" + e->d_name + "/schedstat", index)) out[static_cast<int>(tid)] = *v;
  }
  closedir(d);
  if (out.empty()) return std::nullopt;
  return out;
}

std::optional<std::set<int>> allowed_cpus(const std::string& status_path) {
  const std::optional<std::string> text = read_text(status_path);
  if (!text) return std::nullopt;
  std::istringstream in(*text);
  const std::string key = "Cpus_allowed_list:";
  for (std::string line; std::getline(in, line);)
    if (line.compare(0, key.size(), key) == 0) return parse_cpu_list(line.substr(key.size()));
  return std::nullopt;
}

// Busy time (user, nice, system, irq, softirq; guest time is inside user) and steal of the
// given processors, in ticks, from the "cpuN" lines of /proc/stat.
bool cpu_ticks(const std::string& stat_path, const std::set<int>& cpus, uint64_t& busy, uint64_t& steal) {
  const std::optional<std::string> text = read_text(stat_path);
  if (!text) return false;
  std::istringstream in(*text);
  busy = steal = 0;
  size_t found = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.compare(0, 3, "cpu") != 0 || line.size() < 4 || line[3] < '0' || line[3] > '9') continue;
    char* end = nullptr;
    const long cpu = std::strtol(line.c_str() + 3, &end, 10);
    if (!cpus.count(static_cast<int>(cpu))) continue;
    const std::vector<uint64_t> v = numbers(end);
    if (v.size() < 8) return false;
    busy += v[0] + v[1] + v[2] + v[5] + v[6];
    steal += v[7];
    ++found;
  }
  return found == cpus.size();
}

uint64_t monotonic_ns() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec);
}

uint64_t minus(uint64_t after, uint64_t before) { return after > before ? after - before : 0; }

uint64_t delta(const ByThread& before, const ByThread& after) {
  uint64_t sum = 0;
  for (const auto& [tid, v] : after) {
    auto it = before.find(tid);
    sum += minus(v, it == before.end() ? 0 : it->second);
  }
  return sum;
}

}  // namespace

std::optional<std::set<int>> parse_cpu_list(const std::string& text) {
  std::set<int> cpus;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, ',');) {
    part.erase(0, part.find_first_not_of(" \t\n"));
    part.erase(part.find_last_not_of(" \t\n") + 1);
    char* end = nullptr;
    const long first = std::strtol(part.c_str(), &end, 10);
    long last = first;
    if (end == part.c_str() || first < 0) return std::nullopt;
    if (*end == '-') {
      const char* from = end + 1;
      last = std::strtol(from, &end, 10);
      if (end == from || last < first) return std::nullopt;
    }
    // No machine has that many processors; a bigger number is a broken line.
    if (*end != '\0' || last > 65535) return std::nullopt;
    for (long c = first; c <= last; ++c) cpus.insert(static_cast<int>(c));
  }
  if (cpus.empty()) return std::nullopt;
  return cpus;
}

Interference interference_between(const ProcSample& before, const ProcSample& after, uint64_t ns_per_tick) {
  Interference r;
  const uint64_t wall = minus(after.wall_ns, before.wall_ns);
  const bool server = before.server_wait_ns && after.server_wait_ns && before.server_cpu_ns && after.server_cpu_ns;
  r.server_measured = server;
  if (wall == 0 || !before.own_wait_ns || !after.own_wait_ns) return r;
  auto percent = [wall](uint64_t ns) {
    return std::min(100.0, 100.0 * static_cast<double>(ns) / static_cast<double>(wall));
  };

  uint64_t waits = minus(*after.own_wait_ns, *before.own_wait_ns);
  if (server) waits += delta(*before.server_wait_ns, *after.server_wait_ns);
  uint64_t lost = waits;
  if (before.busy_ticks && after.busy_ticks) {
    const uint64_t busy = minus(*after.busy_ticks, *before.busy_ticks) * ns_per_tick;
    uint64_t ours = delta(before.own_cpu_ns, after.own_cpu_ns);
    if (server) ours += delta(*before.server_cpu_ns, *after.server_cpu_ns);
    const uint64_t others = minus(busy, ours);
    r.others = percent(others);
    lost = std::min(waits, others);
  }
  uint64_t steal = 0;
  if (before.steal_ticks && after.steal_ticks) steal = minus(*after.steal_ticks, *before.steal_ticks) * ns_per_tick;
  r.waits = percent(waits);
  r.steal = percent(steal);
  r.percent = percent(lost + steal);
  return r;
}

std::optional<Interference> InterferenceMeter::sample(const Subject& subject) {
  begin(subject);
  const uint64_t until = monotonic_ns() + uint64_t{kQuietSampleMs} * 1000000u;
  while (monotonic_ns() < until) {
  }
  return end();
}

uint64_t InterferenceMeter::probe_ns() { return probe_processor_ns(); }

ProcInterferenceMeter::ProcInterferenceMeter(std::string root, std::function<uint64_t()> now_ns, long ticks_per_second)
    : root_(std::move(root)), now_ns_(now_ns ? std::move(now_ns) : monotonic_ns) {
  if (ticks_per_second <= 0) ticks_per_second = sysconf(_SC_CLK_TCK);
  if (ticks_per_second <= 0) ticks_per_second = 100;
  ns_per_tick_ = 1000000000u / static_cast<uint64_t>(ticks_per_second);
}

void ProcInterferenceMeter::begin(const Subject& subject) {
  subject_ = subject;
  if (!subject_.draws) subject_.x_server_pid.reset();
  cpus_.clear();
  // The X server draws for a drawing test: others on its processors take time from the test too.
  std::vector<std::string> status = {root_ + "/proc/thread-self/status"};
  if (subject_.x_server_pid) status.push_back(root_ + "/proc/" + std::to_string(*subject_.x_server_pid) + "/status");
  for (const std::string& path : status)
    if (auto c = allowed_cpus(path)) cpus_.insert(c->begin(), c->end());
  before_ = sample(false);
}

std::optional<Interference> ProcInterferenceMeter::end() {
  const ProcSample after = sample(true);
  if (!after.own_wait_ns || !before_.own_wait_ns) return std::nullopt;
  Interference r = interference_between(before_, after, ns_per_tick_);
  if (!subject_.draws) r.server_measured = true;
  return r;
}

// The clock is read next to the test: last before it, first after it.
ProcSample ProcInterferenceMeter::sample(bool clock_first) const {
  ProcSample s;
  if (clock_first) s.wall_ns = now_ns_();
  s.own_wait_ns = schedstat_field(root_ + "/proc/thread-self/schedstat", 1);
  s.own_cpu_ns = threads_field(root_ + "/proc/self/task", 0).value_or(ByThread{});
  if (subject_.x_server_pid) {
    const std::string tasks = root_ + "/proc/" + std::to_string(*subject_.x_server_pid) + "/task";
    s.server_cpu_ns = threads_field(tasks, 0);
    s.server_wait_ns = threads_field(tasks, 1);
  }
  uint64_t busy = 0, steal = 0;
  if (!cpus_.empty() && cpu_ticks(root_ + "/proc/stat", cpus_, busy, steal)) {
    s.busy_ticks = busy;
    s.steal_ticks = steal;
  }
  if (!clock_first) s.wall_ns = now_ns_();
  return s;
}

}  // namespace bench
