// A measure of other programs' load that hands out scripted figures instead of reading /proc,
// so no test depends on how busy the machine is.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "bench/interference.h"

class ScriptedInterference : public bench::InterferenceMeter {
 public:
  // Figures by row, one per run of the row; a run with none left gets 0 %.
  std::map<int, std::deque<std::optional<bench::Interference>>> figures;
  // Figures of the samples taken before tests, in order; with none left the machine is quiet.
  std::deque<std::optional<bench::Interference>> samples;
  std::vector<bench::Subject> begun;  // every measurement of a test, in order
  int ended = 0;
  int samples_taken = 0;

  void begin(const bench::Subject& s) override { begun.push_back(s); }
  std::optional<bench::Interference> end() override {
    ++ended;
    return next(figures[begun.back().row]);
  }
  std::optional<bench::Interference> sample(const bench::Subject&) override {
    ++samples_taken;
    if (on_sample) on_sample();
    return next(samples);
  }
  std::function<void()> on_sample;  // what a test looks at while the run samples the load
  bool measuring() const { return begun.size() > static_cast<size_t>(ended); }
  bool can_measure = true;
  bool measurable() override { return can_measure; }

  static bench::Interference percent(double p, bool server_measured = true) {
    bench::Interference i;
    i.percent = p;
    i.waits = p;
    i.server_measured = server_measured;
    return i;
  }

 private:
  static std::optional<bench::Interference> next(std::deque<std::optional<bench::Interference>>& left) {
    if (left.empty()) return bench::Interference{};
    const std::optional<bench::Interference> f = left.front();
    left.pop_front();
    return f;
  }
};

// The real measure of other programs' load around each test, but a sample before a test always
// finds the machine quiet: a test of what a real run does then runs whatever the load of the
// shared machine it runs on, and only its rate may be discarded.
class RealLoadWithoutWaiting : public bench::ProcInterferenceMeter {
 public:
  std::optional<bench::Interference> sample(const bench::Subject&) override { return bench::Interference{}; }
};
