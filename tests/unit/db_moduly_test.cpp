/*
 * Checks the table of modules, in which each slot holds texts, ten measured results and two scores
 * computed from them. The table and the two maxima are globals that live on from one test to the
 * next, so tests clear the table before they fill it. Scores and maxima change only when
 * spocitej_body() runs, and the tests therefore follow the order of clearing, setting results,
 * computing and then comparing.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "db/moduly.h"

namespace {

// Takes the results in the order of the tests and places each by its index in the record, so the
// cases do not depend on the record's layout. The two scores are not touched and keep their old
// values until the next computation.
void set_results(int slot, const uint32_t (&cpu)[4], const uint32_t (&gfx)[6]) {
  using namespace result;
  const Index cpu_at[4] = {kQuicksort, kTransposition, kAddition, kMultiplication};
  const Index gfx_at[6] = {kRectangles, kEllipses, kPixels, kHlines, kVlines, kRotation};
  for (int i = 0; i < 4; ++i) moduly[slot].vysledek[cpu_at[i]] = cpu[i];
  for (int i = 0; i < 6; ++i) moduly[slot].vysledek[gfx_at[i]] = gfx[i];
}

struct ScoreCase {
  const char* name;
  uint32_t cpu[4];  // quicksort, transposition, addition, multiplication
  uint32_t gfx[6];  // rectangles, ellipses, pixels, horizontal, vertical, rotating
  uint32_t marks, marks_gfx;
};

// The typical row works out as (5000 + 3000 + 20000 + 15000) / 10 = 4300, with addition and
// multiplication each divided by 10000 first. Its graphics score is 250000 / 1000 for the five
// other results plus 2000000 / 10000 for the pixels, 450 in all. In the last row 0xFFFFFFFF + 11
// wraps to 10, and with 1 + 1 added the 12 divides down to 1.
const ScoreCase kScoreCases[] = {
    {"typical", {5000, 3000, 200000000, 150000000}, {50000, 30000, 2000000, 80000, 70000, 20000}, 4300, 450},
    {"all ones divide down to zero", {1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, 0, 0},
    {"pixels in ten-thousands, no final division", {0, 0, 0, 0}, {999, 1, 9999, 1, 1, 1}, 0, 1},
    {"one zero result cancels its score only",
     {0, 4000000000u, 4000000000u, 4000000000u},
     {50000, 30000, 2000000, 80000, 70000, 20000},
     0,
     450},
    {"zero graphics result", {5000, 3000, 200000000, 150000000}, {50000, 30000, 2000000, 0, 70000, 20000}, 4300, 0},
    // -10000 read from a hand-edited file counts as 2^32 - 10000.
    {"negative addition result", {1, 1, static_cast<uint32_t>(-10000), 10000}, {1, 1, 1, 1, 1, 1}, 42949, 0},
    // Sums wrap modulo 2^32 before dividing.
    {"wrapping sums", {0xFFFFFFFFu, 11, 10000, 10000}, {0xFFFFFFFFu, 1001, 10000, 1, 1, 1}, 1, 2},
};

}  // namespace

TEST(Scores, ComputedPerSlotInUnsigned32BitArithmetic) {
  for (const ScoreCase& c : kScoreCases) {
    SCOPED_TRACE(c.name);
    // With every other slot empty, the maxima must equal the scores of slot 3, which the last two
    // checks rely on.
    clear_table();
    set_results(3, c.cpu, c.gfx);
    spocitej_body();
    EXPECT_EQ(moduly[3].vysledek[result::kMarks], c.marks);
    EXPECT_EQ(moduly[3].vysledek[result::kMarksGfx], c.marks_gfx);
    EXPECT_EQ(max_marks, c.marks);
    EXPECT_EQ(max_marks_gfx, c.marks_gfx);
  }
}

TEST(Scores, MaximaRunOverAllSlotsIncludingThisComputer) {
  clear_table();
  max_marks = max_marks_gfx = 777777;  // stale maxima from an earlier showing
  spocitej_body();
  EXPECT_EQ(max_marks, 0u);
  EXPECT_EQ(max_marks_gfx, 0u);

  // The two highest scores lie in different slots, 4300 in slot 0 and 450 in slot 6, so each
  // maximum has to be searched for on its own.
  set_results(0, {5000, 3000, 200000000, 150000000}, {1, 1, 1, 1, 1, 1});      // 4300, 0
  set_results(2, {500, 300, 20000000, 15000000}, {0, 0, 0, 0, 0, 0});          // 430, 0
  set_results(6, {0, 0, 0, 0}, {50000, 30000, 2000000, 80000, 70000, 20000});  // 0, 450
  spocitej_body();
  EXPECT_EQ(max_marks, 4300u);
  EXPECT_EQ(max_marks_gfx, 450u);
  EXPECT_EQ(moduly[2].vysledek[result::kMarks], 430u);
}

// Clearing zeroes all twelve integers but recomputes nothing: the maxima stay stale.
TEST(Scores, ClearingASlotLeavesMaximaUntilRecomputed) {
  clear_table();
  std::strcpy(moduly[4].prezdivka, "Pepa\n");
  std::strcpy(moduly[4].system, "Windows XP\n");
  set_results(4, {5000, 3000, 200000000, 150000000}, {50000, 30000, 2000000, 80000, 70000, 20000});
  spocitej_body();

  vymaz_modul(4);
  EXPECT_EQ(moduly[4].prezdivka[0], '\0');
  EXPECT_EQ(moduly[4].system[0], '\0');
  // Twelve are the ten results and the two scores, so a cleared slot keeps no score from before.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(moduly[4].vysledek[i], 0u) << "integer " << i;
  EXPECT_EQ(max_marks, 4300u);
  EXPECT_EQ(max_marks_gfx, 450u);

  spocitej_body();
  EXPECT_EQ(max_marks, 0u);
  EXPECT_EQ(max_marks_gfx, 0u);
}

TEST(ResultTable, EachTestsRateLandsInItsOwnResultAndNowhereElse) {
  // The test table's order (bench/tests.h) against the record's layout, written out here.
  const result::Index expected[10] = {
      result::kQuicksort, result::kTransposition, result::kAddition, result::kMultiplication, result::kRectangles,
      result::kEllipses,  result::kPixels,        result::kHlines,   result::kVlines,         result::kRotation};
  for (int test = 0; test < 10; ++test) {
    SCOPED_TRACE(test);
    clear_table();
    set_result(0, test, 1234);
    // Compares every integer of the record and not just the expected one, so a rate written to two
    // places fails as well.
    for (int r = 0; r < result::kCount; ++r) EXPECT_EQ(moduly[0].vysledek[r], r == expected[test] ? 1234u : 0u) << r;
    for (int slot = 1; slot < kSlotCount; ++slot) EXPECT_FALSE(moduly[slot].vysledek[expected[test]]) << slot;
  }
}

TEST(ResultTable, CompletenessOfEachGroupDecidesItsScoreAndSaving) {
  clear_table();
  const uint32_t cpu[4] = {5000, 3000, 200000000, 150000000};
  const uint32_t gfx[6] = {50000, 30000, 2000000, 80000, 70000, 20000};
  set_results(0, cpu, gfx);
  EXPECT_TRUE(cpu_results_present(moduly[0]));
  EXPECT_TRUE(gfx_results_present(moduly[0]));
  EXPECT_TRUE(all_results_present(moduly[0]));
  for (int test = 0; test < 10; ++test) {
    SCOPED_TRACE(test);
    // Works on a copy, which leaves slot 0 complete for the next round.
    modul m = moduly[0];
    m.vysledek[kMeasuredResults[test]] = 0;
    // Zeroing one result spoils only its own group: the processor tests come first, so an index
    // below kCpuResultCount breaks that group and any other breaks the graphics group.
    EXPECT_EQ(cpu_results_present(m), test >= kCpuResultCount);
    EXPECT_EQ(gfx_results_present(m), test < kCpuResultCount);
    EXPECT_FALSE(all_results_present(m));
    // The scores are never part of it.
    m.vysledek[kMeasuredResults[test]] = 1;
    m.vysledek[result::kMarks] = m.vysledek[result::kMarksGfx] = 0;
    EXPECT_TRUE(all_results_present(m));
  }
}

TEST(ResultTable, OnlySlotsOneToSixLoadAndAMissingFileLeavesTheSlot) {
  clear_table();
  std::strcpy(moduly[2].prezdivka, "Alfa\n");
  // These lie just outside the range on either side, and slot 0 is refused too, since it stands
  // for this computer and is not loaded from a file.
  for (int n : {0, 7, -1}) EXPECT_FALSE(load_slot(n, "/proc/self/status")) << n;
  EXPECT_FALSE(load_slot(2, "/nonexistent/zorvan/module.zvn"));
  EXPECT_STREQ(moduly[2].prezdivka, "Alfa\n");
  // The slot holds a nickname and no results at all, and that is enough for it to count as loaded.
  EXPECT_TRUE(slot_loaded(moduly[2]));
  vymaz_modul(2);
  EXPECT_FALSE(slot_loaded(moduly[2]));
}
