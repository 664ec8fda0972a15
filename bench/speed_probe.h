// The processor's own speed, timed outside the tests: eight independent chains of additions
// and exclusive ors keep the core's arithmetic units busy, not memory or caches, so the time
// grows when the core runs at a lower frequency (scaling, thermal limits) and when another
// program shares the core's units (a hardware sibling, or a virtual machine's host). A single
// dependent chain would see only the frequency: here it stayed as fast while the tests ran 45 %
// slower (docs/performance.md).
#pragma once
#include <cstdint>

namespace bench {

// Nanoseconds for the loop, the fastest of a few runs of it, so that an interrupt in one run
// does not count as a slower processor.
uint64_t probe_processor_ns();

}  // namespace bench
