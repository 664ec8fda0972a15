// The status texts of a run in the window: the test that runs and its try, the wait for quiet, and
// at the end "Dokončeno." and which tests were not counted and why. In the reader's language.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench/outcome.h"
#include "bench/progress.h"
#include "bench/runner.h"
#include "bench/tests.h"

namespace bench {

// "Dokončeno." and, for the tests that did not count, each reason with its tests named (with
// their figures where the reason has one), or, where `fits` refuses that, every reason with its
// tests counted and the reader sent to the result labels' hints, which name each test; where
// not even that fits, the count of those tests alone. `label` names a row as the reader reads it
// (tr() of the test's label).
// Without a measure of other programs' load, it says that the load could not be checked; on a
// machine that could not hold still (RunHost::machine_unsteady), it says that once, last.
std::string finished_status(const std::vector<Outcome>& outcomes, const std::function<std::string(int row)>& label,
                            const std::function<bool(const std::string&)>& fits, bool load_checked = true,
                            std::optional<double> machine_unsteady = std::nullopt);

// The hint of a result label that shows "n/a": the rate measured, when the test ran, and why it
// did not count, in the words of the finished status. Empty for a counted test.
std::string result_hint(const Outcome& o, const std::string& label);

// While a test runs: its status and its place in the run, with the try's number from the second
// try on, and below that the time the run is expected to take still.
std::string test_status(const Test& test, const Progress& progress);
// The time the run is expected to take still, as a line of the status.
std::string time_left_status(int32_t left_ms);

// While the run waits for quiet before a test, at most left_ms more (shown in whole seconds).
std::string waiting_status(int32_t left_ms);

}  // namespace bench
