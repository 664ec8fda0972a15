#pragma once
#include <cstdint>

// Where each of a record's twelve integers lives: each score heads its group, the processor
// group 1..4 and the graphics group 6..11.
namespace result {
enum Index : int {
    kMarks = 0,
    kQuicksort = 1,
    kTransposition = 2,
    kAddition = 3,
    kMultiplication = 4,
    kMarksGfx = 5,
    kRectangles = 6,
    kEllipses = 7,
    kPixels = 8,
    kHlines = 9,
    kVlines = 10,
    kRotation = 11,
    kCount = 12,
};
}  // namespace result

// One computer: seven Windows-1250 texts and its twelve integers (see result::Index).
struct modul {
    char prezdivka[80];
    char jmeno[80];
    char email[80];
    char procesor[80];
    char gfxkarta[80];
    char pamet[80];
    char system[80];
    uint32_t vysledek[result::kCount];
};

// The ten measured results in index order, the order of a module file's result lines.
constexpr result::Index kMeasuredResults[10] = {
    result::kQuicksort,  result::kTransposition, result::kAddition, result::kMultiplication, result::kRectangles,
    result::kEllipses,   result::kPixels,        result::kHlines,   result::kVlines,         result::kRotation,
};

// Slot 0 is this computer, slots 1 to 6 are loaded modules.
extern modul moduly[7];
extern uint32_t max_marks, max_marks_gfx;

void spocitej_body();
// The two scores of one record, as spocitej_body computes them for every slot.
void spocitej_body_modulu(modul& m);
void vymaz_modul(int n);

// All ten measured results are non-zero: the condition for saving a module.
bool all_results_present(const modul& m);
