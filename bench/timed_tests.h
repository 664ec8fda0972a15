// The timed tests as the program runs them (with the tick count, the drawing tests on the test
// window) are compiled in one place only, bench/timed_tests.cpp, with flags that put every loop
// of them on a 64-byte boundary. Every other file that uses them takes that one copy, so where
// a loop lies never depends on which file the linker took it from or on what else is linked.
// The list of them is bench/timed_tests.def.
#pragma once
#include <cstdint>

#include "bench/cpu_testy.h"
#include "bench/graficke_testy.h"
#include "platform/tick_count.h"

class TForm2;

namespace bench {

#define TIMED_CPU(test, code) extern template int32_t test<TickClock>(Pace&);
#define TIMED_DRAWING(test, code) extern template int32_t test<TickClock, TForm2>(TForm2&, Pace&);
#define TIMED_HELPER(code)
#include "bench/timed_tests.def"
#undef TIMED_CPU
#undef TIMED_DRAWING
#undef TIMED_HELPER

}  // namespace bench
