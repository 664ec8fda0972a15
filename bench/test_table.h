// The ten tests in the order a run performs them: the processor tests, then the drawing tests.
// Each row names its test for the command line and the window and says how to run it; where
// its rate is kept is the result table's business (kMeasuredResults in db/modul.h). The table
// is a template over the clock and the window the drawing tests draw on, so the program runs
// it with the tick count and its test window while tests and perf script the time and record
// the drawing; the timed loops themselves are the same templates.
#pragma once
#include <cstdint>

#include "bench/cpu_testy.h"
#include "bench/graficke_testy.h"
#include "bench/tests.h"
#include "bench/timed_tests.h"

namespace bench {

// A row does not depend on the clock, so one table driven by the tick count and another driven
// by a scripted clock have the same type and either can be handed to the run.
template <class Window>
struct TestRow {
  const char* key;     // the command line's name of the test
  const char* label;   // the check box caption, UTF-8
  const char* status;  // the status text while a processor test runs; drawing tests show none
  bool draws;          // needs the test window
  // The processor tests ignore the window and may be given nullptr.
  int32_t (*run)(Window* window);
};

template <class Clock, class Window>
using TestDef = TestRow<Window>;

template <class Clock, class Window>
const TestRow<Window>* test_table() {
  using Row = TestRow<Window>;
  using Run = int32_t (*)(Window*);
  auto row = [](int i, Run run) {
    const TestInfo& t = kTests[i];
    return Row{t.key, t.label, t.status, t.draws, run};
  };
  static const Row rows[kTestCount] = {
      row(0, [](Window*) { return test_quicksort<Clock>(); }),
      row(1, [](Window*) { return test_transpozice<Clock>(); }),
      row(2, [](Window*) { return test_scitani<Clock>(); }),
      row(3, [](Window*) { return test_nasobeni<Clock>(); }),
      row(4, [](Window* w) { return test_obdelniky<Clock>(*w); }),
      row(5, [](Window* w) { return test_elipsy<Clock>(*w); }),
      row(6, [](Window* w) { return test_pixely<Clock>(*w); }),
      row(7, [](Window* w) { return test_horizontaly<Clock>(*w); }),
      row(8, [](Window* w) { return test_vertikaly<Clock>(*w); }),
      row(9, [](Window* w) { return test_rotace<Clock>(*w); }),
  };
  return rows;
}

}  // namespace bench
