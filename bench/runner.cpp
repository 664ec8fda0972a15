#include "bench/runner.h"

#include <algorithm>

#include "bench/tests.h"

namespace bench {
namespace {

class Run {
 public:
  Run(Workbench& bench, RunHost& host)
      : bench_(bench), host_(host), wait_left_ms_(kQuietWaitBudgetMs), estimate_(bench.now_ms()) {}

  std::vector<Outcome> all() {
    for (int row = 0; row < kCpuTestCount && !host_.stopped(); ++row) row_turn(row, false);

    int first_drawing = -1;
    for (int row = kCpuTestCount; row < kTestCount && first_drawing < 0; ++row)
      if (host_.wanted(row)) first_drawing = row;
    if (first_drawing >= 0 && !host_.stopped()) {
      if (!drawable()) {
        for (int row = kCpuTestCount; row < kTestCount; ++row)
          if (host_.wanted(row)) not_started(row, 1, Verdict::kSkipped, why_not_drawable_);
      } else if (!open_test_window(first_drawing)) {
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
    // Said at the end, with the largest change of the whole run: later tests may wander further.
    if (machine_unsteady_) host_.machine_unsteady(largest_change_);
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

  // Runs a test until it counts, has had its tries or another try cannot help, each on a quiet
  // machine; false when the machine never became quiet, and then no later repetition of the row
  // is tried either.
  bool tries(int row, int n, bool draws) {
    const int most = most_tries();
    ++position_;
    std::vector<Outcome> earlier;
    for (int t = 1;; ++t) {
      if (!await_quiet(row, n, draws)) {
        if (!host_.stopped()) not_started(row, n, Verdict::kNotQuiet, "", std::move(earlier));
        return false;
      }
      estimate_.try_started();
      host_.starting(progress(row, n, t, position_));
      Outcome o = draws ? drawing(row, n) : measured(row, n, false);
      estimate_.try_ended(bench_.now_ms());
      o.tries = t;
      follow_steadiness(o);
      if (!worth_another_try(o) || t >= most || host_.stopped()) {
        o.earlier_tries = std::move(earlier);
        record(o);
        return true;
      }
      earlier.push_back(std::move(o));
    }
  }

  int most_tries() const { return 1 + std::max(0, host_.retries()); }

  // Where a try stands in the run, as the tests are wanted now, and what the rest will take.
  Progress progress(int row, int n, int try_number, int position) {
    Progress p;
    p.row = row;
    p.repetition = n;
    p.try_number = try_number;
    p.most_tries = most_tries();
    const int times = host_.repetitions();
    int after = times - n;
    for (int r = row + 1; r < kTestCount; ++r)
      if (host_.wanted(r) && (r < kCpuTestCount || drawable())) after += times;
    p.position = position;
    p.count = position + after;
    p.try_ms = estimate_.try_ms();
    p.after_ms = estimate_.after_ms(try_number, after, p.most_tries, !machine_unsteady_, wait_left_ms_);
    return p;
  }

  // Asked once, when a drawing test is first wanted.
  bool drawable() {
    if (!drawable_) drawable_ = bench_.can_draw(why_not_drawable_);
    return *drawable_;
  }

  // The host shows the first drawing test before the window covers it; the opening is spent once.
  bool open_test_window(int first_row) {
    host_.opening_test_window(progress(first_row, 1, 1, position_ + 1));
    const int32_t before = bench_.now_ms();
    const bool shown = bench_.open_test_window();
    estimate_.spent_once(uplynulo_ms(before, bench_.now_ms()));
    return shown;
  }

  // Another try helps when what disturbed this one may be gone by then: other programs, a
  // stop, a pace that wandered on a machine not yet known to wander. A limit on the program's
  // processor time stays, and a test window that was covered says nothing of the machine.
  bool worth_another_try(const Outcome& o) const {
    switch (o.verdict) {
      case Verdict::kBusy:
        return o.interference && o.interference->cause != Cause::kCpuLimit;
      case Verdict::kStopped:
        return true;
      case Verdict::kUnsteady:
        return !machine_unsteady_;
      default:
        return false;
    }
  }

  // Tries in a row whose pace wandered with nothing else to blame mark a machine that cannot
  // hold still: its tests are tried no more, and the run says so once, at its end.
  void follow_steadiness(const Outcome& o) {
    if (o.verdict == Verdict::kUnsteady) {
      ++unsteady_in_a_row_;
      largest_change_ = std::max(largest_change_, 100.0 - o.steadiness->percent);
      if (unsteady_in_a_row_ >= kUnsteadyTriesOfAWanderingMachine) machine_unsteady_ = true;
    } else if (o.steadiness && o.steadiness->percent >= min_steady_percent(o.row >= kCpuTestCount)) {
      unsteady_in_a_row_ = 0;
    }
  }

  void between(bool draws) {
    host_.between_tests();
    if (draws) bench_.process_test_window();
  }

  // Samples the load as the test would meet it until one sample is quiet, within what is left
  // of the run's time for waiting; with none left, one sample decides. A limit on the program's
  // processor time does not pass by waiting: under one the test runs and is judged. A host may
  // have its tests run without the wait.
  bool await_quiet(int row, int n, bool draws) {
    if (!host_.waits_for_quiet()) return true;
    for (;;) {
      const std::optional<Interference> sample =
          bench_.interference().sample(subject(row, draws));
      if (!sample || sample->percent <= kQuietPercent || sample->cause == Cause::kCpuLimit) return true;
      if (wait_left_ms_ <= 0) return false;
      wait_left_ms_ -= kQuietSampleMs;
      estimate_.waited(kQuietSampleMs);
      host_.waiting(row, n, std::max(wait_left_ms_, int32_t{0}));
      if (host_.stopped()) return false;
    }
  }

  Subject subject(int row, bool draws) const {
    return draws ? Subject{row, true, server_, compositor_} : Subject{row, false, std::nullopt, std::nullopt};
  }

  // The measure of other programs' load is taken only around the call of the test function.
  Outcome measured(int row, int n, bool draws) {
    Outcome o;
    o.row = row;
    o.repetition = n;
    bench_.interference().begin(subject(row, draws));
    o.measured = bench_.run_test(row, o.pace);
    o.interference = bench_.interference().end();
    o.steadiness = steadiness_of(o.pace);
    if (o.interference && too_busy(*o.interference))
      o.verdict = Verdict::kBusy;
    else if (o.interference && o.interference->stopped && *o.interference->stopped > kMaxStoppedPercent)
      o.verdict = Verdict::kStopped;
    else if (o.steadiness && o.steadiness->percent < min_steady_percent(draws))
      o.verdict = Verdict::kUnsteady;
    if (o.counted()) o.rate = o.measured;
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

  void not_started(int row, int n, Verdict verdict, const std::string& why, std::vector<Outcome> earlier = {}) {
    Outcome o;
    o.row = row;
    o.repetition = n;
    o.verdict = verdict;
    o.skipped = why;
    o.tries = static_cast<int>(earlier.size());
    o.earlier_tries = std::move(earlier);
    if (verdict != Verdict::kNotQuiet) ++position_;
    record(o);
  }

  void record(const Outcome& o) {
    estimate_.turn_ended(o.tries);
    outcomes_.push_back(o);
    host_.finished(o);
  }

  Workbench& bench_;
  RunHost& host_;
  std::optional<int> server_, compositor_;
  std::optional<bool> drawable_;
  std::string why_not_drawable_;
  int32_t wait_left_ms_;
  RunEstimate estimate_;
  int position_ = 0;  // of the test whose turn it is, among the run's tests
  int unsteady_in_a_row_ = 0;
  double largest_change_ = 0;  // of the run's tries that wandered, in percent of the fastest quarter second
  bool machine_unsteady_ = false;
  std::vector<Outcome> outcomes_;
};

}  // namespace

std::vector<Outcome> run_tests(Workbench& bench, RunHost& host) { return Run(bench, host).all(); }

}  // namespace bench
