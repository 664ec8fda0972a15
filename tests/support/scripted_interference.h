// A measure of other programs' load that hands out scripted figures instead of reading /proc,
// so no test depends on how busy the machine is.
#pragma once
#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "bench/interference.h"

class ScriptedInterference : public bench::InterferenceMeter {
 public:
  // Figures by row, one per run of the row; a run with none left gets 0 %.
  std::map<int, std::deque<std::optional<bench::Interference>>> figures;
  std::vector<bench::Subject> begun;  // every measurement, in order
  int ended = 0;

  void begin(const bench::Subject& s) override { begun.push_back(s); }
  std::optional<bench::Interference> end() override {
    ++ended;
    auto& left = figures[begun.back().row];
    if (left.empty()) return bench::Interference{};
    const std::optional<bench::Interference> f = left.front();
    left.pop_front();
    return f;
  }
  bool measuring() const { return begun.size() > static_cast<size_t>(ended); }

  static bench::Interference percent(double p, bool server_measured = true) {
    bench::Interference i;
    i.percent = p;
    i.waits = p;
    i.server_measured = server_measured;
    return i;
  }
};
