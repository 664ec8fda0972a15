// The ten tests in the order a run performs them: the processor tests, then the drawing tests.
// Each row names its test for the command line and the window, says where its rate is kept and
// how to run it. The table is a template over the clock and the window the drawing tests draw
// on, so the program runs it with the tick count and its test window while tests and perf
// script the time and record the drawing; the timed loops themselves are the same templates.
#pragma once
#include <cstdint>
#include <cstring>

#include "bench/cpu_testy.h"
#include "bench/graficke_testy.h"
#include "db/moduly.h"

namespace bench {

constexpr int kTestCount = 10;
constexpr int kCpuTestCount = 4;  // rows 0..3; rows 4..9 draw

// A row does not depend on the clock, so one table driven by the tick count and another driven
// by a scripted clock have the same type and either can be handed to the run.
template <class Window>
struct TestRow {
  const char* key;     // the command line's name of the test
  const char* label;   // the check box caption, UTF-8
  const char* status;  // the status text while a processor test runs; drawing tests show none
  bool draws;          // needs the test window
  result::Index result;
  // The processor tests ignore the window and may be given nullptr.
  int32_t (*run)(Window* window);
};

template <class Clock, class Window>
using TestDef = TestRow<Window>;

template <class Clock, class Window>
const TestRow<Window>* test_table() {
  using Row = TestRow<Window>;
  static const Row rows[kTestCount] = {
      {"quicksort", "Třídění pole - Quicksort", "Provádí se test: Quicksort...", false, result::kQuicksort,
       [](Window*) { return test_quicksort<Clock>(); }},
      {"transposition", "Transponování matice", "Provádí se test: Transpozice matice...", false,
       result::kTransposition, [](Window*) { return test_transpozice<Clock>(); }},
      {"addition", "Sčítání čísel", "Provádí se test: Sčítání...", false, result::kAddition,
       [](Window*) { return test_scitani<Clock>(); }},
      {"multiplication", "Násobení čísel", "Provádí se test: Násobení...", false, result::kMultiplication,
       [](Window*) { return test_nasobeni<Clock>(); }},
      {"rectangles", "Obdélníky", nullptr, true, result::kRectangles,
       [](Window* w) { return test_obdelniky<Clock>(*w); }},
      {"ellipses", "Elipsy", nullptr, true, result::kEllipses, [](Window* w) { return test_elipsy<Clock>(*w); }},
      {"pixels", "Pixely", nullptr, true, result::kPixels, [](Window* w) { return test_pixely<Clock>(*w); }},
      {"hlines", "Horizontály", nullptr, true, result::kHlines,
       [](Window* w) { return test_horizontaly<Clock>(*w); }},
      {"vlines", "Vertikály", nullptr, true, result::kVlines, [](Window* w) { return test_vertikaly<Clock>(*w); }},
      {"rotation", "Rotace", nullptr, true, result::kRotation, [](Window* w) { return test_rotace<Clock>(*w); }},
  };
  return rows;
}

// The row of the test with this key, or -1.
template <class Clock, class Window>
int find_test(const char* key) {
  const TestRow<Window>* t = test_table<Clock, Window>();
  for (int i = 0; i < kTestCount; ++i)
    if (std::strcmp(t[i].key, key) == 0) return i;
  return -1;
}

}  // namespace bench
