// The arithmetic of the interference figure: what two samples of the scheduler's counters say
// other programs took from a test. The samples are read in bench/interference.cpp.
#include "bench/interference.h"

#include <algorithm>
#include <set>

namespace bench {
namespace {

uint64_t minus(uint64_t after, uint64_t before) { return after > before ? after - before : 0; }

uint64_t delta(const ByThread& before, const ByThread& after) {
  uint64_t sum = 0;
  for (const auto& [tid, v] : after) {
    auto it = before.find(tid);
    sum += minus(v, it == before.end() ? 0 : it->second);
  }
  return sum;
}

uint64_t delta_of(const ByThread& before, const ByThread& after, int tid) {
  auto b = before.find(tid), a = after.find(tid);
  if (a == after.end()) return 0;
  return minus(a->second, b == before.end() ? 0 : b->second);
}

}  // namespace

Interference interference_between(const ProcSample& before, const ProcSample& after, uint64_t ns_per_tick,
                                  const CoreSiblings& siblings) {
  Interference r;
  const uint64_t wall = minus(after.wall_ns, before.wall_ns);
  const bool server = before.server_wait_ns && after.server_wait_ns && before.server_cpu_ns && after.server_cpu_ns;
  r.server_measured = server;
  if (wall == 0 || !before.own_wait_ns || !after.own_wait_ns) return r;
  auto share = [wall](uint64_t ns) { return 100.0 * static_cast<double>(ns) / static_cast<double>(wall); };
  auto percent = [&share](uint64_t ns) { return std::min(100.0, share(ns)); };

  uint64_t waits = minus(*after.own_wait_ns, *before.own_wait_ns);
  if (server) waits += delta(*before.server_wait_ns, *after.server_wait_ns);
  uint64_t lost = waits;
  const uint64_t own = delta(before.own_cpu_ns, after.own_cpu_ns);
  const uint64_t server_cpu = server ? delta(*before.server_cpu_ns, *after.server_cpu_ns) : 0;
  if (before.busy_ticks && after.busy_ticks) {
    const uint64_t busy = minus(*after.busy_ticks, *before.busy_ticks) * ns_per_tick;
    const uint64_t others = minus(busy, own + server_cpu);
    r.others = percent(others);
    lost = std::min(waits, others);
  }
  uint64_t steal = 0;
  if (before.steal_ticks && after.steal_ticks) steal = minus(*after.steal_ticks, *before.steal_ticks) * ns_per_tick;
  r.waits = percent(waits);
  r.steal = percent(steal);

  // Throttled levels overlap in time (a parent's quota stops the child too): the largest is taken.
  uint64_t throttled = 0;
  for (const auto& [level, ns] : after.throttled_ns)
    if (auto b = before.throttled_ns.find(level); b != before.throttled_ns.end())
      throttled = std::max(throttled, minus(ns, b->second));
  r.limited = percent(throttled);

  // The processors the test ran on: the benchmark thread's, and those of the X server's threads
  // that drew (ran at least 1 % of the time), where each was at the start and at the end.
  std::set<int> ran_on;
  for (const ProcSample* s : {&before, &after})
    if (s->own_processor) ran_on.insert(*s->own_processor);
  uint64_t ours_elsewhere = minus(own, before.own_thread && before.own_thread == after.own_thread
                                           ? delta_of(before.own_cpu_ns, after.own_cpu_ns, *after.own_thread)
                                           : own);
  if (server)
    for (const auto& [tid, ns] : *after.server_cpu_ns) {
      const uint64_t used = delta_of(*before.server_cpu_ns, *after.server_cpu_ns, tid);
      if (share(used) < 1.0) {
        ours_elsewhere += used;
        continue;
      }
      for (const ProcSample* s : {&before, &after})
        if (auto p = s->server_processors.find(tid); p != s->server_processors.end()) ran_on.insert(p->second);
    }
  // Their siblings that ran none of it; the time there of our other threads and the X server's
  // idle ones is taken off, as it may have been spent there.
  std::set<int> shared;
  for (int cpu : ran_on)
    if (auto s = siblings.find(cpu); s != siblings.end())
      for (int sibling : s->second)
        if (!ran_on.count(sibling)) shared.insert(sibling);
  uint64_t sibling_busy = 0;
  bool known = !shared.empty();
  for (int cpu : shared) {
    auto b = before.processor_busy_ticks.find(cpu), a = after.processor_busy_ticks.find(cpu);
    known = known && b != before.processor_busy_ticks.end() && a != after.processor_busy_ticks.end();
    if (known) sibling_busy += minus(a->second, b->second) * ns_per_tick;
  }
  if (known) r.shared_core = std::min(100.0, kSharedCoreWeight * share(minus(sibling_busy, ours_elsewhere)));

  if (before.own_thread && before.own_thread == after.own_thread) {
    const uint64_t accounted = delta_of(before.own_cpu_ns, after.own_cpu_ns, *after.own_thread) +
                               minus(*after.own_wait_ns, *before.own_wait_ns);
    r.stopped = std::max(0.0, percent(minus(wall, accounted)) - r.limited);
  }

  const double others_part = percent(lost + steal);
  r.percent = std::min(100.0, others_part + r.limited + r.shared_core);
  if (r.limited > others_part && r.limited >= r.shared_core)
    r.cause = Cause::kCpuLimit;
  else if (r.shared_core > others_part && r.shared_core > r.limited)
    r.cause = Cause::kSharedCore;
  return r;
}

}  // namespace bench
