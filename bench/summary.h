// What the tries of one test come to, as every report of the command line prints it: the result
// and spread of the tries that counted, or why none counted, and the evidence of every try.
// Made beside the runner whose outcomes it reads; the reporters only print it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bench/runner.h"
#include "bench/tests.h"

namespace bench {

enum class TestStatus { kCounted, kNotCounted, kSkipped };

// One try of a test as the evidence shows it, counted or not.
struct TryFigures {
  int repetition = 1;                  // 1-based
  int number = 1;                      // the try within its repetition, 1-based
  std::optional<int32_t> measured;     // nothing when it measured nothing (its window already off screen)
  std::optional<double> steadiness;    // percent
  std::optional<double> interference;  // percent
  std::string reason;                  // why it did not count; empty when it counted
};

// One test of a run, after all its repetitions.
struct TestSummary {
  const Test* test = nullptr;
  TestStatus status = TestStatus::kCounted;
  int32_t result = 0, min = 0, median = 0, max = 0;  // when counted
  int runs = 0;                                      // repetitions that counted
  int tries_not_counted = 0;                         // tries of every repetition that ran and did not count
  std::optional<double> interference;                // percent, the largest of the runs behind the result
  bool x_server_measured = true;                     // for a drawing test with a figure
  std::string reason;                                // why it did not count or was skipped
  // The evidence, which never becomes a result, a score or a module: the median of the rates
  // the repetitions' last tries that ran measured, counted or not; the lowest steadiness of the runs
  // behind the result (of all runs when none counted); the slice rates of the last try that
  // measured, in operations per second; and every try of every repetition in order.
  std::optional<int32_t> measured;
  std::optional<double> steadiness;
  std::vector<int64_t> pace;
  std::vector<TryFigures> tries;
};

struct Spread {
  int32_t min, median, max;
};
// The median of an even count is the lower middle one, so the result is always a measured rate.
Spread spread_of(std::vector<int32_t> rates);

// The outcomes of one test's repetitions (each its last try, carrying the tries before it), in
// the order they came.
TestSummary summarise(const Test& test, const std::vector<Outcome>& runs);

}  // namespace bench
