// How far a run is: the place of the test that runs among the run's tests, its try, and the time
// the rest of the run is expected to take, judged from what its tries took so far. The window's
// status and the command line's countdown both show it.
#pragma once
#include <algorithm>
#include <cstdint>

namespace bench {

// A try as the run starts it (or, before the test window opens, the drawing test that comes first).
struct Progress {
  int row = 0;
  int repetition = 1;    // 1-based
  int try_number = 1;    // 1-based
  int most_tries = 1;    // the most a test is tried
  int position = 1;      // the test's place among the run's tests, 1-based; each repetition is one
  int count = 1;         // the run's tests as wanted now, those done included
  int32_t try_ms = 0;    // the time this try is expected to take, its ten seconds included
  int32_t after_ms = 0;  // the time expected after this try until the run ends
  // The time to the run's end, `elapsed_ms` into this try: a try that takes longer than expected
  // still leaves what comes after it.
  int32_t left_ms(int32_t elapsed_ms = 0) const { return after_ms + std::max(try_ms - elapsed_ms, int32_t{0}); }
};

// What a run's tries took so far, and from that what the rest will take. Times are readings of
// the run's millisecond clock.
class RunEstimate {
 public:
  explicit RunEstimate(int32_t start_ms) : start_ms_(start_ms), last_end_ms_(start_ms) {}
  // Time spent once, which no later try repeats: the opening of the test window.
  void spent_once(int32_t ms) { once_ms_ += ms; }
  // Time spent waiting for quiet before a try, which the run's budget for waiting bounds.
  void waited(int32_t ms) { waited_ms_ += ms; }
  void try_started() { ++tries_started_; }
  void try_ended(int32_t now_ms);
  // A test's turn ended after `tries` tries; a turn that never ran a try says nothing of tries.
  void turn_ended(int tries);

  // The time one try takes: before any try ended, its ten seconds and the sample of the load
  // before it; then what each try took on average, the time spent once and the waits left out,
  // never less than its ten seconds.
  int32_t try_ms() const;
  // The time after the try in progress, its `try_number`, until the run ends: the tries its test
  // is still expected to take and `turns_after` more tests, each taking as many tries as the tests
  // so far did on average (one when `retrying` is false), at most `most_tries`; and the waits
  // for quiet at the rate the run waited so far, at most `wait_left_ms` in all.
  int32_t after_ms(int try_number, int turns_after, int most_tries, bool retrying, int32_t wait_left_ms) const;

 private:
  int32_t start_ms_, last_end_ms_;
  int32_t once_ms_ = 0, waited_ms_ = 0;
  int32_t once_by_last_end_ms_ = 0, waited_by_last_end_ms_ = 0;  // of those, before the last try ended
  int tries_started_ = 0, tries_ended_ = 0;
  int turns_ = 0, tries_in_turns_ = 0;  // turns that ran a try, and their tries
};

// A time the run is expected to take as the reader sees it: whole seconds, rounded up to
// kShownStepS, since an estimate shown to the second would claim more than it knows.
constexpr int kShownStepS = 5;
int shown_seconds(int32_t ms);

}  // namespace bench
