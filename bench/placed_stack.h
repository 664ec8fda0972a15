// Runs a timed test from a stack frame that lies at the same offset within its page on every
// launch. Where the stack starts depends on the size of the environment and on address
// randomisation; a loop that stores to the stack and reads the clock's data may run at
// another speed when the low twelve bits of those addresses meet (a load is then held back
// behind an unrelated store), so without this the same binary could measure differently from
// one launch to the next.
#pragma once
#include <alloca.h>

#include <cstddef>
#include <cstdint>

#include "bench/mereni.h"

namespace bench {

// The offset within its 4096-byte page at which the test is called: in the upper half, well
// away from the first bytes of a page where the kernel keeps the clock's data that the time
// check reads.
constexpr std::uintptr_t kTimedFrameOffset = 0xC00;

template <class Arg>
[[gnu::noinline]] int32_t run_on_placed_stack(int32_t (*test)(Arg*, Pace&), Arg* arg, Pace& pace) {
  std::uintptr_t sp;
  __asm__ volatile("mov %%rsp, %0" : "=r"(sp));
  // Moves the stack pointer down to the offset; a multiple of 16 keeps it aligned.
  const std::size_t gap = (sp - kTimedFrameOffset) & 0xFF0;
  char* room = static_cast<char*>(alloca(gap));
  __asm__ volatile("" : : "r"(room) : "memory");
  return test(arg, pace);
}

}  // namespace bench
