// The status texts of a run in the window: the test that runs and its try, the wait for quiet, and
// at the end "Dokončeno." and which tests were not counted and why. In the reader's language.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench/outcome.h"
#include "bench/runner.h"
#include "bench/tests.h"

namespace bench {

// The most detailed form that `fits` accepts: each test named (with its figure when other
// programs took its time), else a count of the tests for one reason or both. `label` names a row as the reader
// reads it (tr() of the test's label).
// Without a measure of other programs' load, it says that the load could not be checked; on a
// machine that could not hold still (RunHost::machine_unsteady), it says that once, last.
std::string finished_status(const std::vector<Outcome>& outcomes, const std::function<std::string(int row)>& label,
                            const std::function<bool(const std::string&)>& fits, bool load_checked = true,
                            std::optional<double> machine_unsteady = std::nullopt);

// The hint of a result label that shows "n/a": the rate measured, when the test ran, and why it
// did not count, in the words of the finished status. Empty for a counted test.
std::string result_hint(const Outcome& o, const std::string& label);

// While a processor test runs: its status, with the try's number from the second try on; empty
// for a drawing test, which shows none.
std::string test_status(const Test& test, int try_number);

// While the run waits for quiet before a test, at most left_ms more (shown in whole seconds).
std::string waiting_status(int32_t left_ms);

}  // namespace bench
