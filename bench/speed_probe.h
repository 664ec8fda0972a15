// The processor's own speed, timed outside the tests in three parts, each as one kind of test
// leans on the core: eight independent chains of additions and exclusive ors (the arithmetic
// units and the clock), increments through memory the compiler must keep (store-to-load
// forwarding, as the addition and multiplication tests), and a small matrix transposed in place
// (the caches, as the transposition test). A core at a lower frequency, or shared with another
// program (a hardware sibling, a virtual machine's host), slows some or all of them; a single
// dependent chain stayed as fast while the tests ran 45 % slower (docs/performance.md).
#pragma once
#include <array>
#include <cstdint>
#include <optional>

namespace bench {

constexpr int kProbeParts = 3;
// Nanoseconds for each part, the fastest of a few runs of it, so that an interrupt in one run
// does not count as a slower processor; 0 for a part not timed.
using ProbeTimes = std::array<uint64_t, kProbeParts>;

ProbeTimes probe_processor();

// Keeps in `fastest` each part's smallest time.
void keep_fastest(ProbeTimes& fastest, const ProbeTimes& t);

// How much slower `t` is than `fastest`, in per cent: the most of any part; nothing when no
// part was timed in both.
std::optional<double> slowdown_percent(const ProbeTimes& t, const ProbeTimes& fastest);

// How much slower the processor ran around a test probed `before` and `after` it: the slower of
// the two, since slow phases come and go within seconds and one that ended or began during the
// test shows at one end only; after a drawing test the X server and a compositor still finish
// its frames beside the probe, so there the faster of the two decides.
std::optional<double> test_slowdown_percent(const ProbeTimes& before, const ProbeTimes& after,
                                            const ProbeTimes& fastest, bool draws);

}  // namespace bench
