// The one copy of the program's timed tests; bench/sources.cmake gives this file (and
// quicksort's) the loop placement flags.
#include "bench/timed_tests.h"

#include "bench/Zorvan_test_okno.h"

namespace bench {

template int32_t test_quicksort<TickClock>(Pace&);
template int32_t test_transpozice<TickClock>(Pace&);
template int32_t test_scitani<TickClock>(Pace&);
template int32_t test_nasobeni<TickClock>(Pace&);
template int32_t test_obdelniky<TickClock, TForm2>(TForm2&, Pace&);
template int32_t test_elipsy<TickClock, TForm2>(TForm2&, Pace&);
template int32_t test_pixely<TickClock, TForm2>(TForm2&, Pace&);
template int32_t test_horizontaly<TickClock, TForm2>(TForm2&, Pace&);
template int32_t test_vertikaly<TickClock, TForm2>(TForm2&, Pace&);
template int32_t test_rotace<TickClock, TForm2>(TForm2&, Pace&);

}  // namespace bench
