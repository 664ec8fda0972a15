#include "bench/runner.h"

#include "bench/test_table.h"

namespace bench {
namespace {

class Run {
 public:
  Run(Workbench& bench, RunHost& host) : bench_(bench), host_(host) {}

  std::vector<Outcome> all() {
    for (int row = 0; row < kCpuTestCount && !host_.stopped(); ++row) row_turn(row, false);

    bool any_drawing = false;
    for (int row = kCpuTestCount; row < kTestCount && !any_drawing; ++row) any_drawing = host_.wanted(row);
    if (any_drawing && !host_.stopped()) {
      std::string why;
      if (!bench_.can_draw(why)) {
        for (int row = kCpuTestCount; row < kTestCount; ++row)
          if (host_.wanted(row)) not_started(row, Verdict::kSkipped, why);
      } else if (!bench_.open_test_window()) {
        for (int row = kCpuTestCount; row < kTestCount; ++row)
          if (host_.wanted(row)) not_started(row, Verdict::kWindowNotShown, "");
        bench_.close_test_window();
      } else {
        server_ = bench_.x_server_pid();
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
      host_.starting(row, n);
      record(draws ? drawing(row, n) : measured(row, n, false));
      between(draws);
    }
    if (times == 0) between(draws);
  }

  void between(bool draws) {
    host_.between_tests();
    if (draws) bench_.process_test_window();
  }

  // The measure of other programs' load is taken only around the call of the test function.
  Outcome measured(int row, int n, bool draws) {
    Outcome o;
    o.row = row;
    o.repetition = n;
    bench_.interference().begin(Subject{row, draws, draws ? server_ : std::nullopt});
    const int32_t rate = bench_.run_test(row);
    o.interference = bench_.interference().end();
    if (o.interference && too_busy(*o.interference))
      o.verdict = Verdict::kBusy;
    else
      o.rate = rate;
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

  void not_started(int row, Verdict verdict, const std::string& why) {
    Outcome o;
    o.row = row;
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
  std::optional<int> server_;
  std::vector<Outcome> outcomes_;
};

}  // namespace

std::vector<Outcome> run_tests(Workbench& bench, RunHost& host) { return Run(bench, host).all(); }

}  // namespace bench
