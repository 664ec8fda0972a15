// The record of one computer: its seven texts and twelve integers, where each result lives,
// the two scores of a record and the rule of which results they need.
#pragma once
#include <cstdint>
#include <string>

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

// Where the rate of each test of the test table (bench/tests.h, same order) is kept: the ten
// measured results in index order, also the order of a module file's result lines.
constexpr int kMeasuredResultCount = 10;
constexpr int kCpuResultCount = 4;  // the processor tests come first
constexpr result::Index kMeasuredResults[kMeasuredResultCount] = {
    result::kQuicksort, result::kTransposition, result::kAddition, result::kMultiplication, result::kRectangles,
    result::kEllipses,  result::kPixels,        result::kHlines,   result::kVlines,         result::kRotation,
};

// The two scores of one record, from its results; spocitej_body computes them for every slot.
void spocitej_body_modulu(modul& m);

// The processor score needs all four processor results, the graphics score all six
// graphics results; saving a module needs all ten.
bool cpu_results_present(const modul& m);
bool gfx_results_present(const modul& m);
bool all_results_present(const modul& m);

// A slot counts as loaded when its nickname is not empty.
bool slot_loaded(const modul& m);

// A text of the record as it stands: its Windows-1250 bytes up to the terminating zero.
std::string text_bytes(const char (&field)[80]);
