// What the tries of one test come to, as every report of the command line prints it: the result
// and spread of the tries that counted, or why none counted. Made beside the runner whose
// outcomes it reads; the reporters only print it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bench/runner.h"
#include "bench/tests.h"

namespace bench {

enum class TestStatus { kCounted, kNotCounted, kSkipped };

// One test of a run, after all its repetitions.
struct TestSummary {
  const Test* test = nullptr;
  TestStatus status = TestStatus::kCounted;
  int32_t result = 0, min = 0, median = 0, max = 0;  // when counted
  int runs = 0;                                      // counted runs
  int not_counted = 0;                               // runs that did not count
  std::optional<double> interference;                // percent, the largest of the runs behind the result
  bool x_server_measured = true;                     // for a drawing test with a figure
  std::string reason;                                // why it did not count or was skipped
};

struct Spread {
  int32_t min, median, max;
};
// The median of an even count is the lower middle one, so the result is always a measured rate.
Spread spread_of(std::vector<int32_t> rates);

// The outcomes of one test's repetitions (each its last try), in the order they came.
TestSummary summarise(const Test& test, const std::vector<Outcome>& runs);

}  // namespace bench
