// The processor's own speed, timed outside the tests: a chain of dependent multiplications
// takes a time set by the core's clock and by what shares the core, not by memory, caches or
// where the code lies, so it slows when frequency scaling, thermal limits or a shared host
// slow the core.
#pragma once
#include <cstdint>

namespace bench {

// Nanoseconds for the chain, the fastest of a few runs of it, so that an interrupt in one run
// does not count as a slower processor.
uint64_t probe_processor_ns();

}  // namespace bench
