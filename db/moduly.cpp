/*
 * Holds the result table and its two maxima. Loading, clearing a slot or setting a result leaves
 * the maxima as they were, so spocitej_body has to run after such changes.
 */
#include "db/moduly.h"

#include <cstring>

#include "db/module_file.h"
#include "db/module_texts.h"

modul moduly[kSlotCount];
uint32_t max_marks, max_marks_gfx;

void spocitej_body() {
  max_marks = 0;
  max_marks_gfx = 0;
  using namespace result;
  for (modul& m : moduly) spocitej_body_modulu(m);
  for (const modul& m : moduly) {
    if (m.vysledek[kMarks] > max_marks) max_marks = m.vysledek[kMarks];
    if (m.vysledek[kMarksGfx] > max_marks_gfx) max_marks_gfx = m.vysledek[kMarksGfx];
  }
}

void vymaz_modul(int n) {
  if (n < 0 || n >= kSlotCount) return;
  modul& m = moduly[n];
  // A zero first byte is enough for slot_loaded and text_bytes to see an empty text.
  for (const ModuleText& t : kModuleTexts) (m.*t.field)[0] = '\0';
  for (uint32_t& v : m.vysledek) v = 0;
}

void clear_table() {
  std::memset(moduly, 0, sizeof moduly);
  max_marks = 0;
  max_marks_gfx = 0;
}

bool load_slot(int n, const std::string& path) {
  if (n < 1 || n >= kSlotCount) return false;
  return read_module(path.c_str(), moduly[n]);
}

void set_result(int n, int test, uint32_t rate) {
  if (n < 0 || n >= kSlotCount || test < 0 || test >= kMeasuredResultCount) return;
  // The row is mapped, not used directly: row 4 lands in index 6, kRectangles, past the graphics
  // score at 5.
  moduly[n].vysledek[kMeasuredResults[test]] = rate;
}
