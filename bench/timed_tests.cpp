// The one copy of the program's timed tests; bench/sources.cmake gives this file (and
// quicksort's) the loop placement flags.
#include "bench/timed_tests.h"

#include "bench/Zorvan_test_okno.h"

namespace bench {

#define TIMED_CPU(test, code) template int32_t test<TickClock>(Pace&);
#define TIMED_DRAWING(test, code) template int32_t test<TickClock, TForm2>(TForm2&, Pace&);
#define TIMED_HELPER(code)
#include "bench/timed_tests.def"
#undef TIMED_CPU
#undef TIMED_DRAWING
#undef TIMED_HELPER

}  // namespace bench
