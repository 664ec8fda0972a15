// The result table: slot 0 is this computer, slots 1 to 6 are loaded modules. The table, its
// two maxima and every operation on them live here; the window, the command line and the
// module file use these operations instead of rules of their own.
#pragma once
#include <cstdint>
#include <string>

#include "db/modul.h"

constexpr int kSlotCount = 7;

extern modul moduly[kSlotCount];
extern uint32_t max_marks, max_marks_gfx;

// Both scores of every slot, then both maxima.
void spocitej_body();
// Empties slot n: its texts and all twelve integers; scores and maxima are left as they are.
void vymaz_modul(int n);
// Every slot and both maxima back to zero, as at program start.
void clear_table();

// Loads a module file into slot n (1 to 6); false when the file cannot be opened, and the
// slot is then untouched. nacti_modul (db/moduly_ui.h) adds the window's message.
bool load_slot(int n, const std::string& path);

// The rate of test row `test` (bench/tests.h) is kept in slot n; a rate that does not count is 0.
void set_result(int n, int test, uint32_t rate);
