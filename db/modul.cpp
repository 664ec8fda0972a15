/*
 * Judges whether a record's measured results are complete and derives its two scores from them. A
 * zero anywhere in one group of tests makes that group's score 0 without affecting the other's.
 */
#include "db/modul.h"

#include <cstring>

namespace {

// The bounds are positions in kMeasuredResults, end excluded, not indices into vysledek.
bool present(const modul& m, int first_test, int end_test) {
  for (int i = first_test; i < end_test; ++i)
    if (m.vysledek[kMeasuredResults[i]] == 0) return false;
  return true;
}

}  // namespace

bool cpu_results_present(const modul& m) { return present(m, 0, kCpuResultCount); }

bool gfx_results_present(const modul& m) { return present(m, kCpuResultCount, kMeasuredResultCount); }

bool all_results_present(const modul& m) { return cpu_results_present(m) && gfx_results_present(m); }

void spocitej_body_modulu(modul& m) {
  // All arithmetic is unsigned 32-bit and wraps: hand-edited negative results count as huge.
  using namespace result;
  const uint32_t* v = m.vysledek;
  // Rates of 1000, 2000, 30000000 and 40000000 give (1000 + 2000 + 3000 + 4000) / 10 = 1000; each
  // division drops its fraction.
  if (cpu_results_present(m))
    m.vysledek[kMarks] =
        (v[kQuicksort] + v[kTransposition] + v[kAddition] / 10000u + v[kMultiplication] / 10000u) / 10u;
  else
    m.vysledek[kMarks] = 0;
  if (gfx_results_present(m))
    m.vysledek[kMarksGfx] =
        (v[kRectangles] + v[kEllipses] + v[kHlines] + v[kVlines] + v[kRotation]) / 1000u + v[kPixels] / 10000u;
  else
    m.vysledek[kMarksGfx] = 0;
}

bool slot_loaded(const modul& m) { return m.prezdivka[0] != '\0'; }

std::string text_bytes(const char (&field)[80]) { return std::string(field, strnlen(field, sizeof field)); }
