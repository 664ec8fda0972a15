#include "bench/cpu_testy.h"

alignas(4096) int32_t pole[1000];

void quicksort(int32_t lo, int32_t hi) {
  int32_t i = lo;
  int32_t j = hi;
  // A copy: the pivot element itself may move during the pass.
  const int32_t p = pole[(lo + hi) / 2];
  while (i < j) {
    while (pole[i] < p) i = i + 1;
    while (pole[j] > p) j = j - 1;
    if (i < j) {
      const int32_t t = pole[i];
      pole[i] = pole[j];
      pole[j] = t;
      i = i + 1;
      j = j - 1;
    } else if (i == j) {
      i = i + 1;
      j = j - 1;
    }
  }
  if (lo < j) quicksort(lo, j);
  if (i < hi) quicksort(i, hi);
  // Not a tail call any more, so the compiler keeps this a real call instead of a jump back.
  bench::pouzij_pamet(pole);
}
