#include "bench/interference.h"

#include <dirent.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <vector>

#include "platform/proc_text.h"

namespace bench {
namespace {

// The leading unsigned numbers of a text, as many as there are.
std::vector<uint64_t> numbers(const std::string& text) {
  std::vector<uint64_t> out;
  std::istringstream in(text);
  for (uint64_t v; in >> v;) out.push_back(v);
  return out;
}

// Time on a processor and time waiting for one, from a schedstat file.
std::optional<std::pair<uint64_t, uint64_t>> schedstat(const std::string& path) {
  const std::optional<std::string> text = read_proc_text(path);
  if (!text) return std::nullopt;
  const std::vector<uint64_t> v = numbers(*text);
  if (v.size() < 2) return std::nullopt;
  return std::make_pair(v[0], v[1]);
}

// A thread's id and the processor it last ran on (field 39), from its stat file; the name in
// parentheses may hold blanks and parentheses of its own, so fields are counted after the last ')'.
std::optional<std::pair<int, int>> thread_and_processor(const std::string& path) {
  const std::optional<std::string> text = read_proc_text(path);
  if (!text) return std::nullopt;
  const size_t close = text->rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream in(text->substr(close + 1));
  std::string field;
  for (int i = 3; i <= 39 && in >> field; ++i)
    if (i == 39) {
      const long tid = std::strtol(text->c_str(), nullptr, 10);
      char* end = nullptr;
      const long cpu = std::strtol(field.c_str(), &end, 10);
      if (tid <= 0 || cpu < 0 || cpu > 65535 || *end != '\0') return std::nullopt;
      return std::make_pair(static_cast<int>(tid), static_cast<int>(cpu));
    }
  return std::nullopt;
}

// The numeric entries of a folder; nothing when it cannot be listed.
std::optional<std::vector<std::string>> numbered_entries(const std::string& dir, const char* prefix = "") {
  DIR* d = opendir(dir.c_str());
  if (!d) return std::nullopt;
  std::vector<std::string> out;
  const size_t skip = std::char_traits<char>::length(prefix);
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name.size() > skip && name.compare(0, skip, prefix) == 0 &&
        name.find_first_not_of("0123456789", skip) == std::string::npos && name.size() - skip <= 9)
      out.push_back(name);
  }
  closedir(d);
  return out;
}

// The threads under `task_dir` (a /proc/PID/task): their schedstat, and where each last ran.
// A thread that ends between the listing and the read is simply not there.
struct Threads {
  ByThread cpu, wait;
  std::map<int, int> processors;
};
std::optional<Threads> threads(const std::string& task_dir, bool processors) {
  const std::optional<std::vector<std::string>> ids = numbered_entries(task_dir);
  if (!ids) return std::nullopt;
  Threads t;
  for (const std::string& id : *ids) {
    const int tid = std::atoi(id.c_str());
    if (tid <= 0) continue;
    const auto s = schedstat(task_dir + "/" + id + "/schedstat");
    if (!s) continue;
    t.cpu[tid] = s->first;
    t.wait[tid] = s->second;
    if (processors)
      if (auto p = thread_and_processor(task_dir + "/" + id + "/stat")) t.processors[tid] = p->second;
  }
  if (t.cpu.empty()) return std::nullopt;
  return t;
}

std::optional<std::set<int>> allowed_cpus(const std::string& status_path) {
  const std::optional<std::string> text = read_proc_text(status_path);
  if (!text) return std::nullopt;
  std::istringstream in(*text);
  const std::string key = "Cpus_allowed_list:";
  for (std::string line; std::getline(in, line);)
    if (line.compare(0, key.size(), key) == 0) return parse_cpu_list(line.substr(key.size()));
  return std::nullopt;
}

// Busy time (user, nice, system, irq, softirq; guest time is inside user) and steal of every
// processor, in ticks, from the "cpuN" lines of /proc/stat; nothing for a line out of shape.
std::optional<std::map<int, std::pair<uint64_t, uint64_t>>> cpu_ticks(const std::string& stat_path) {
  const std::optional<std::string> text = read_proc_text(stat_path, kProcStatText);
  if (!text) return std::nullopt;
  std::istringstream in(*text);
  std::map<int, std::pair<uint64_t, uint64_t>> out;
  for (std::string line; std::getline(in, line);) {
    if (line.compare(0, 3, "cpu") != 0 || line.size() < 4 || line[3] < '0' || line[3] > '9') continue;
    char* end = nullptr;
    const long cpu = std::strtol(line.c_str() + 3, &end, 10);
    const std::vector<uint64_t> v = numbers(end);
    if (v.size() < 8 || cpu > 65535) return std::nullopt;
    out[static_cast<int>(cpu)] = {v[0] + v[1] + v[2] + v[5] + v[6], v[7]};
  }
  return out;
}

// The value of "key N" in a cpu.stat.
std::optional<uint64_t> stat_value(const std::string& path, const std::string& key) {
  const std::optional<std::string> text = read_proc_text(path);
  if (!text) return std::nullopt;
  std::istringstream in(*text);
  for (std::string line; std::getline(in, line);)
    if (line.compare(0, key.size() + 1, key + " ") == 0) {
      const std::vector<uint64_t> v = numbers(line.substr(key.size() + 1));
      if (!v.empty()) return v[0];
    }
  return std::nullopt;
}

// A mount point as mountinfo writes it: blanks, tabs, line ends and backslashes as \ooo.
std::string unescaped(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    const bool octal = i + 3 < s.size() && s.substr(i + 1, 3).find_first_not_of("01234567") == std::string::npos;
    if (s[i] == '\\' && octal) {
      out += static_cast<char>(std::strtol(s.substr(i + 1, 3).c_str(), nullptr, 8));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::vector<std::string> split(const std::string& s, char by) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string part; std::getline(in, part, by);) out.push_back(part);
  return out;
}

CoreSiblings read_siblings(const std::string& root) {
  CoreSiblings out;
  const std::string dir = root + "/sys/devices/system/cpu";
  for (const std::string& name : numbered_entries(dir, "cpu").value_or(std::vector<std::string>{})) {
    const std::optional<std::string> text = read_proc_text(dir + "/" + name + "/topology/thread_siblings_list");
    if (!text) continue;
    if (auto list = parse_cpu_list(*text)) out[std::atoi(name.c_str() + 3)] = *list;
  }
  return out;
}

uint64_t monotonic_ns() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec);
}

}  // namespace

std::optional<std::set<int>> parse_cpu_list(const std::string& text) {
  // The ranges first, then each processor once: ranges that overlap cost no more than one.
  std::vector<std::pair<long, long>> ranges;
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
    ranges.emplace_back(first, last);
  }
  if (ranges.empty()) return std::nullopt;
  std::sort(ranges.begin(), ranges.end());
  std::set<int> cpus;
  long next = 0;  // each range in order adds only what lies past the ranges before it
  for (const auto& [first, last] : ranges) {
    for (long c = std::max(first, next); c <= last; ++c) cpus.insert(cpus.end(), static_cast<int>(c));
    next = std::max(next, last + 1);
  }
  return cpus;
}

std::vector<std::pair<std::string, bool>> cgroup_cpu_stats(const std::string& root) {
  std::vector<std::pair<std::string, bool>> out;
  const std::optional<std::string> groups = read_proc_text(root + "/proc/self/cgroup");
  const std::optional<std::string> mounts = read_proc_text(root + "/proc/self/mountinfo", kMountInfoText);
  if (!groups || !mounts) return out;
  // "ID:CONTROLLERS:PATH": the cpu controller's hierarchy of cgroup v1, else v2's "0::PATH".
  std::optional<std::string> v1, v2;
  std::istringstream lines(*groups);
  for (std::string line; std::getline(lines, line);) {
    const size_t a = line.find(':'), b = a == std::string::npos ? a : line.find(':', a + 1);
    if (b == std::string::npos) continue;
    // The kernel writes a cgroup's path into a buffer of PATH_MAX: a longer one is no cgroup's,
    // and its levels, each a copy of it, would cost the square of its length.
    if (line.size() - b > PATH_MAX) continue;
    const std::vector<std::string> controllers = split(line.substr(a + 1, b - a - 1), ',');
    if (std::find(controllers.begin(), controllers.end(), "cpu") != controllers.end()) v1 = line.substr(b + 1);
    if (line.compare(0, a, "0") == 0 && b == a + 1) v2 = line.substr(b + 1);
  }
  // Where each hierarchy's cgroup of this process lies, and where the mount shows its root.
  struct Place {
    std::string dir, top;
  };
  std::istringstream mount_lines(*mounts);
  std::optional<Place> v1_dir, v2_dir;
  for (std::string line; std::getline(mount_lines, line);) {
    // ID PARENT MAJOR:MINOR ROOT MOUNT_POINT OPTIONS [OPTIONAL...] - TYPE SOURCE SUPER_OPTIONS
    const std::vector<std::string> f = split(line, ' ');
    const auto dash = std::find(f.begin(), f.end(), "-");
    if (f.size() < 5 || dash == f.end() || f.end() - dash < 4) continue;
    const std::string& type = dash[1];
    const std::vector<std::string> options = split(dash[3], ',');
    const bool is_v1 = type == "cgroup" && std::find(options.begin(), options.end(), "cpu") != options.end();
    const bool is_v2 = type == "cgroup2";
    const std::optional<std::string>& path = is_v1 ? v1 : v2;
    if ((!is_v1 && !is_v2) || !path || (is_v1 ? v1_dir : v2_dir)) continue;
    // The mount shows the hierarchy from ROOT down: the cgroup must lie below it.
    const std::string mount_root = unescaped(f[3]);
    std::string below;
    if (mount_root == "/")
      below = *path;
    else if (path->compare(0, mount_root.size(), mount_root) == 0 &&
             (path->size() == mount_root.size() || (*path)[mount_root.size()] == '/'))
      below = path->substr(mount_root.size());
    else
      continue;
    std::string top = root + unescaped(f[4]);
    while (top.size() > 1 && top.back() == '/') top.pop_back();
    std::string dir = top + below;
    while (dir.size() > top.size() && dir.back() == '/') dir.pop_back();
    (is_v1 ? v1_dir : v2_dir) = Place{dir, top};
  }
  // Where both are mounted the cpu controller is v1's (a controller is in one hierarchy only).
  const bool in_usec = !v1_dir;
  const std::optional<Place>& chosen = v1_dir ? v1_dir : v2_dir;
  if (!chosen) return out;
  // A parent's throttling stops its children too: every level up to the hierarchy's root.
  std::string dir = chosen->dir;
  for (;;) {
    out.emplace_back(dir + "/cpu.stat", in_usec);
    if (dir.size() <= chosen->top.size()) break;
    dir.erase(std::max(dir.rfind('/'), chosen->top.size()));
  }
  return out;
}

std::optional<Interference> InterferenceMeter::sample(const Subject& subject) {
  begin(subject);
  const uint64_t until = monotonic_ns() + uint64_t{kQuietSampleMs} * 1000000u;
  while (monotonic_ns() < until) {
  }
  return end();
}

ProcInterferenceMeter::ProcInterferenceMeter(std::string root, std::function<uint64_t()> now_ns, long ticks_per_second)
    : root_(std::move(root)), now_ns_(now_ns ? std::move(now_ns) : monotonic_ns) {
  if (ticks_per_second <= 0) ticks_per_second = sysconf(_SC_CLK_TCK);
  if (ticks_per_second <= 0) ticks_per_second = 100;
  ns_per_tick_ = 1000000000u / static_cast<uint64_t>(ticks_per_second);
}

bool ProcInterferenceMeter::measurable() { return schedstat(root_ + "/proc/thread-self/schedstat").has_value(); }

void ProcInterferenceMeter::begin(const Subject& subject) {
  subject_ = subject;
  if (!subject_.draws || !subject_.x_server_pid) subject_.x_server_pid.reset(), subject_.compositor_pid.reset();
  cpus_.clear();
  // The X server draws for a drawing test: others on its processors take time from the test too.
  std::vector<std::string> status = {root_ + "/proc/thread-self/status"};
  for (const std::optional<int>& pid : {subject_.x_server_pid, subject_.compositor_pid})
    if (pid) status.push_back(root_ + "/proc/" + std::to_string(*pid) + "/status");
  for (const std::string& path : status)
    if (auto c = allowed_cpus(path)) cpus_.insert(c->begin(), c->end());
  cgroup_stats_ = cgroup_cpu_stats(root_);
  if (!siblings_) siblings_ = read_siblings(root_);
  before_ = sample(false);
}

std::optional<Interference> ProcInterferenceMeter::end() {
  const ProcSample after = sample(true);
  if (!after.own_wait_ns || !before_.own_wait_ns) return std::nullopt;
  Interference r = interference_between(before_, after, ns_per_tick_, siblings_.value_or(CoreSiblings{}));
  if (!subject_.draws)
    r.server_measured = true;
  else
    r.stopped.reset();
  return r;
}

// The clock is read next to the test: last before it, first after it.
ProcSample ProcInterferenceMeter::sample(bool clock_first) const {
  ProcSample s;
  if (clock_first) s.wall_ns = now_ns_();
  if (auto own = schedstat(root_ + "/proc/thread-self/schedstat")) s.own_wait_ns = own->second;
  if (auto where = thread_and_processor(root_ + "/proc/thread-self/stat")) {
    s.own_thread = where->first;
    s.own_processor = where->second;
  }
  if (auto own = threads(root_ + "/proc/self/task", false)) s.own_cpu_ns = std::move(own->cpu);
  if (subject_.x_server_pid) {
    if (auto t = threads(root_ + "/proc/" + std::to_string(*subject_.x_server_pid) + "/task", true)) {
      // Thread ids are unique across processes: the compositor's threads join the server's.
      if (subject_.compositor_pid)
        if (auto c = threads(root_ + "/proc/" + std::to_string(*subject_.compositor_pid) + "/task", true)) {
          t->cpu.insert(c->cpu.begin(), c->cpu.end());
          t->wait.insert(c->wait.begin(), c->wait.end());
          t->processors.insert(c->processors.begin(), c->processors.end());
        }
      s.server_cpu_ns = std::move(t->cpu);
      s.server_wait_ns = std::move(t->wait);
      s.server_processors = std::move(t->processors);
    }
  }
  if (auto ticks = cpu_ticks(root_ + "/proc/stat")) {
    uint64_t busy = 0, steal = 0;
    size_t found = 0;
    for (const auto& [cpu, t] : *ticks) {
      s.processor_busy_ticks[cpu] = t.first;
      if (!cpus_.count(cpu)) continue;
      busy += t.first;
      steal += t.second;
      ++found;
    }
    if (!cpus_.empty() && found == cpus_.size()) {
      s.busy_ticks = busy;
      s.steal_ticks = steal;
    }
  }
  for (const auto& [path, in_usec] : cgroup_stats_)
    if (auto v = stat_value(path, in_usec ? "throttled_usec" : "throttled_time"))
      s.throttled_ns[path] = in_usec ? *v * 1000 : *v;
  if (!clock_first) s.wall_ns = now_ns_();
  return s;
}

}  // namespace bench
