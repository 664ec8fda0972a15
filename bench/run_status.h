// The text that ends a run in the window: "Dokončeno.", and which tests were not counted and why.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "bench/runner.h"

namespace bench {

// Whole percent, rounded up, so that any figure above the limit of 5 % reads as more than 5.
int shown_percent(double percent);

// The most detailed form that `fits` accepts: each test named (with its figure when other
// programs took its time), else a count of the tests for one reason or both. `label` names a row.
// Without a measure of other programs' load, it says that the load could not be checked.
std::string finished_status(const std::vector<Outcome>& outcomes, const std::function<std::string(int row)>& label,
                            const std::function<bool(const std::string&)>& fits, bool load_checked = true);

}  // namespace bench
