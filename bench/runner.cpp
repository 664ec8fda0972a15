#include "bench/runner.h"

#include <algorithm>

#include "bench/tests.h"

namespace bench {
namespace {

// Probes at the start give the run a fastest one before its first test.
constexpr int kStartProbes = 3;

class Run {
 public:
  Run(Workbench& bench, RunHost& host) : bench_(bench), host_(host), wait_left_ms_(kQuietWaitBudgetMs) {}

  std::vector<Outcome> all() {
    for (int i = 0; i < kStartProbes; ++i) probe();
    for (int row = 0; row < kCpuTestCount && !host_.stopped(); ++row) row_turn(row, false);

    bool any_drawing = false;
    for (int row = kCpuTestCount; row < kTestCount && !any_drawing; ++row) any_drawing = host_.wanted(row);
    if (any_drawing && !host_.stopped()) {
      std::string why;
      if (!bench_.can_draw(why)) {
        for (int row = kCpuTestCount; row < kTestCount; ++row)
          if (host_.wanted(row)) not_started(row, 1, Verdict::kSkipped, why);
      } else if (!bench_.open_test_window()) {
        for (int row = kCpuTestCount; row < kTestCount; ++row)
          if (host_.wanted(row)) not_started(row, 1, Verdict::kWindowNotShown, "");
        bench_.close_test_window();
      } else {
        server_ = bench_.x_server_pid();
        compositor_ = bench_.compositor_pid();
        for (int row = kCpuTestCount; row < kTestCount && !host_.stopped(); ++row) row_turn(row, true);
        bench_.close_test_window();
      }
    }
    return std::move(outcomes_);
  }

 private:
  void row_turn(int row, bool draws) {
    const int times = host_.wanted(row) ? host_.repetitions() : 0;
    for (int n = 1; n <= times; ++n) {
      const bool ran = tries(row, n, draws);
      between(draws);
      if (!ran) break;
    }
    if (times == 0) between(draws);
  }

  // Runs a test until it counts or has had its tries, each on a quiet machine; false when the
  // machine never became quiet, and then no later repetition of the row is tried either.
  bool tries(int row, int n, bool draws) {
    const int most = 1 + std::max(0, host_.retries());
    for (int t = 1;; ++t) {
      if (!await_quiet(row, n, draws)) {
        if (!host_.stopped()) not_started(row, n, Verdict::kNotQuiet, "");
        return false;
      }
      host_.starting(row, n, t);
      Outcome o = draws ? drawing(row, n) : measured(row, n, false);
      o.tries = t;
      if (!o.disturbed() || t >= most || host_.stopped()) {
        record(o);
        return true;
      }
    }
  }

  void between(bool draws) {
    host_.between_tests();
    if (draws) bench_.process_test_window();
  }

  // Samples the load as the test would meet it until one sample is quiet, within what is left
  // of the run's time for waiting; with none left, one sample decides.
  bool await_quiet(int row, int n, bool draws) {
    for (;;) {
      const std::optional<Interference> sample =
          bench_.interference().sample(subject(row, draws));
      if (!sample || sample->percent <= kQuietPercent) return true;
      if (wait_left_ms_ <= 0) return false;
      wait_left_ms_ -= kQuietSampleMs;
      host_.waiting(row, n, std::max(wait_left_ms_, int32_t{0}));
      if (host_.stopped()) return false;
    }
  }

  Subject subject(int row, bool draws) const {
    return draws ? Subject{row, true, server_, compositor_} : Subject{row, false, std::nullopt, std::nullopt};
  }

  ProbeTimes probe() {
    const ProbeTimes t = bench_.interference().probe();
    keep_fastest(fastest_, t);
    return t;
  }

  // The measure of other programs' load is taken only around the call of the test function,
  // and the processor's speed just outside it.
  Outcome measured(int row, int n, bool draws) {
    Outcome o;
    o.row = row;
    o.repetition = n;
    const ProbeTimes before = probe();
    bench_.interference().begin(subject(row, draws));
    const int32_t rate = bench_.run_test(row, o.pace);
    o.interference = bench_.interference().end();
    const ProbeTimes after = probe();
    o.slowdown = test_slowdown_percent(before, after, fastest_, draws);
    if (o.interference && too_busy(*o.interference))
      o.verdict = Verdict::kBusy;
    else if (o.slowdown && *o.slowdown > kMaxSlowdownPercent)
      o.verdict = Verdict::kSlowed;
    if (o.counted()) o.rate = rate;
    return o;
  }

  // Watched from before the load measure starts until after it ends.
  Outcome drawing(int row, int n) {
    if (!bench_.watch_test_window()) {
      Outcome o;
      o.row = row;
      o.repetition = n;
      o.verdict = Verdict::kWindowNotVisible;
      return o;
    }
    Outcome o = measured(row, n, true);
    if (!bench_.test_window_stayed_visible()) {
      o.verdict = Verdict::kWindowNotVisible;
      o.rate = 0;
    }
    return o;
  }

  void not_started(int row, int n, Verdict verdict, const std::string& why) {
    Outcome o;
    o.row = row;
    o.repetition = n;
    o.verdict = verdict;
    o.skipped = why;
    record(o);
  }

  void record(const Outcome& o) {
    outcomes_.push_back(o);
    host_.finished(o);
  }

  Workbench& bench_;
  RunHost& host_;
  std::optional<int> server_, compositor_;
  int32_t wait_left_ms_;
  ProbeTimes fastest_{};
  std::vector<Outcome> outcomes_;
};

}  // namespace

std::vector<Outcome> run_tests(Workbench& bench, RunHost& host) { return Run(bench, host).all(); }

}  // namespace bench
