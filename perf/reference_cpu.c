/* The four processor workloads written again in plain C, apart from the program: the same
   work per counted operation, the same millisecond clock and the same ten-second rule. */
#define _GNU_SOURCE
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* The coarse clock is cheap to read but advances only with the kernel's tick. The value wraps, so
   two readings are compared by their unsigned difference. */
static int32_t ticks(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return (int32_t)(uint32_t)((uint64_t)ts.tv_sec * 1000u + (uint64_t)ts.tv_nsec / 1000000u);
}

static int32_t measure_ms = 10000;

/* ceil(count * 1000 / ms) - 1: the rate rule in integers. */
static int32_t rate(uint64_t count, int32_t ms) {
  /* Adding ms - 1 before the division rounds it up: 25 passes in 10000 ms give (25000 + 9999) /
     10000 = 3, so the result is 2. */
  return (int32_t)(uint32_t)((count * 1000u + (uint64_t)ms - 1u) / (uint64_t)ms - 1u);
}

/* Once the limit is reached the clock is read again, so the rate divides by the time really
   elapsed, not by measure_ms. */
#define TIME_CHECK(start, end, running)                                   \
  do {                                                                    \
    if ((int32_t)((uint32_t)ticks() - (uint32_t)(start)) >= measure_ms) { \
      (running) = 0;                                                      \
      (end) = ticks();                                                    \
    }                                                                     \
  } while (0)

static int32_t array[1000];

/* Both bounds are inclusive. A swap can leave i == j, as with 3, 2, 1; that element then belongs
   to both parts, and sorting one after the other still places it. */
static void sort(int32_t lo, int32_t hi) {
  int32_t i = lo, j = hi, p = array[(lo + hi) / 2];
  while (i < j) {
    while (array[i] < p) i++;
    while (array[j] > p) j--;
    if (i < j) {
      int32_t t = array[i];
      array[i] = array[j];
      array[j] = t;
      i++;
      j--;
    } else if (i == j) {
      i++;
      j--;
    }
  }
  if (lo < j) sort(lo, j);
  if (i < hi) sort(i, hi);
  /* The empty asm claims to read and change memory, so the compiler must really store the sorted
     values. */
  __asm__ __volatile__("" : : "g"(array) : "memory");
}

static int32_t quicksort_test(void) {
  uint32_t seed = (uint32_t)time(NULL), count = 0;
  int running = 1;
  int32_t start = ticks(), end = start;
  while (running) {
    for (int k = 0; k < 1000; k++) {
      /* Unsigned arithmetic wraps by definition. Refilling lies inside the timed loop, so its cost
         is part of every pass. */
      seed = seed * 1103515245u + 12345u;
      array[k] = (int32_t)((seed / 65536u) % 32768u);
    }
    sort(0, 999);
    __asm__ __volatile__("" : : "g"(array) : "memory");
    count++;
    TIME_CHECK(start, end, running);
  }
  return rate(count, end - start);
}

static int32_t transposition_test(void) {
  int32_t* m = malloc(250 * 250 * sizeof *m);
  if (!m) return 0;
  for (int r = 0; r < 250; r++)
    for (int c = 0; c < 250; c++) m[r * 250 + c] = r * 250 + c;
  int32_t count = 0;
  int running = 1;
  int32_t start = ticks(), end = start;
  while (running) {
    /* Only cells above the diagonal are visited, 31125 swaps a pass; visiting all of them would
       swap each pair back. */
    for (int r = 0; r < 250; r++)
      for (int c = r + 1; c < 250; c++) {
        int32_t t = m[r * 250 + c];
        m[r * 250 + c] = m[c * 250 + r];
        m[c * 250 + r] = t;
      }
    __asm__ __volatile__("" : : "g"(m) : "memory");
    count++;
    TIME_CHECK(start, end, running);
  }
  free(m);
  return rate((uint32_t)count, end - start);
}

static int32_t arithmetic_test(int multiply) {
  /* Volatile makes each load and store happen, so the loop cannot be reduced to a formula. */
  volatile uint32_t n = 0, m = 0, t = 0;
  int running = 1;
  int32_t start = ticks(), end = start;
  if (multiply) {
    while (running) {
      n = n + 1;
      m = m + 1;
      t = n * m;
      /* The first 99999 operations run without a clock reading; after that each one is followed by
         a check. */
      if (n >= 100000) TIME_CHECK(start, end, running);
    }
  } else {
    while (running) {
      n = n + 1;
      m = m + 1;
      t = n + m;
      if (n >= 100000) TIME_CHECK(start, end, running);
    }
  }
  (void)t;
  return rate(n, end - start);
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: reference_cpu quicksort|transposition|addition|multiplication [MS]\n");
    return 2;
  }
  if (argc > 2) measure_ms = atoi(argv[2]);
  int32_t r;
  if (!strcmp(argv[1], "quicksort"))
    r = quicksort_test();
  else if (!strcmp(argv[1], "transposition"))
    r = transposition_test();
  else if (!strcmp(argv[1], "addition"))
    r = arithmetic_test(0);
  else if (!strcmp(argv[1], "multiplication"))
    r = arithmetic_test(1);
  else
    return 2;
  printf("%s %d\n", argv[1], r);
  return 0;
}
