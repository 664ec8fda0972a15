/*
 * Estimates the rest of a run from the averages of its tries so far. The opening of the window and
 * the waits for quiet are kept out of a try's cost; waits are added back at their own rate.
 */
#include "bench/progress.h"

#include <cmath>

#include "bench/interference.h"
#include "bench/mereni.h"

namespace bench {

void RunEstimate::try_ended(int32_t now_ms) {
  ++tries_ended_;
  last_end_ms_ = now_ms;
  // What came after this try belongs to no try yet.
  once_by_last_end_ms_ = once_ms_;
  waited_by_last_end_ms_ = waited_ms_;
}

// Turns without a try would pull the average of tries per test below one.
void RunEstimate::turn_ended(int tries) {
  if (tries <= 0) return;
  ++turns_;
  tries_in_turns_ += tries;
}

int32_t RunEstimate::try_ms() const {
  if (tries_ended_ == 0) return kDelkaMereniMs + kQuietSampleMs;
  // Takes off the sums as they stood at the last end; a wait since then lies outside the measured
  // span.
  const int64_t spent = int64_t{uplynulo_ms(start_ms_, last_end_ms_)} - once_by_last_end_ms_ - waited_by_last_end_ms_;
  // No try takes less than the time it measures, whatever a clock that stood still says.
  return static_cast<int32_t>(std::max<int64_t>(spent / tries_ended_, kDelkaMereniMs));
}

int32_t RunEstimate::after_ms(int try_number, int turns_after, int most_tries, bool retrying,
                              int32_t wait_left_ms) const {
  const double per_test = retrying && turns_ > 0 ? static_cast<double>(tries_in_turns_) / turns_ : 1.0;
  const double tries_per_test = std::clamp(per_test, 1.0, static_cast<double>(std::max(most_tries, 1)));
  const double this_test = retrying ? std::max(tries_per_test - try_number, 0.0) : 0.0;
  const double tries = this_test + turns_after * tries_per_test;
  const double wait_per_try = static_cast<double>(waited_ms_) / std::max(tries_started_, 1);
  const double waits = std::min(tries * wait_per_try, static_cast<double>(std::max(wait_left_ms, int32_t{0})));
  return static_cast<int32_t>(std::llround(tries * try_ms() + waits));
}

// 61,000 ms reads as 65; zero or less gives 0.
int shown_seconds(int32_t ms) {
  const int seconds = (std::max(ms, int32_t{0}) + 999) / 1000;
  return (seconds + kShownStepS - 1) / kShownStepS * kShownStepS;
}

}  // namespace bench
