// The timed tests as the program runs them (with the tick count, the drawing tests on the test
// window) are compiled in one place only, bench/timed_tests.cpp, with flags that put every loop
// of them on a 64-byte boundary. Every other file that uses them takes that one copy, so where
// a loop lies never depends on which file the linker took it from or on what else is linked.
#pragma once
#include <cstdint>

#include "bench/cpu_testy.h"
#include "bench/graficke_testy.h"
#include "platform/tick_count.h"

class TForm2;

namespace bench {

extern template int32_t test_quicksort<TickClock>(Pace&);
extern template int32_t test_transpozice<TickClock>(Pace&);
extern template int32_t test_scitani<TickClock>(Pace&);
extern template int32_t test_nasobeni<TickClock>(Pace&);
extern template int32_t test_obdelniky<TickClock, TForm2>(TForm2&, Pace&);
extern template int32_t test_elipsy<TickClock, TForm2>(TForm2&, Pace&);
extern template int32_t test_pixely<TickClock, TForm2>(TForm2&, Pace&);
extern template int32_t test_horizontaly<TickClock, TForm2>(TForm2&, Pace&);
extern template int32_t test_vertikaly<TickClock, TForm2>(TForm2&, Pace&);
extern template int32_t test_rotace<TickClock, TForm2>(TForm2&, Pace&);

}  // namespace bench
