// The four processor tests. The templates take the clock as a parameter so that tests can
// script time; the program runs them with the tick count through the test table.
#pragma once
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <new>

#include "bench/mereni.h"

// Starts a page of its own, so that where it lies within a page never depends on the link.
alignas(4096) extern int32_t pole[1000];

// Sorts pole[lo..hi] (inclusive bounds) in place.
void quicksort(int32_t lo, int32_t hi);

namespace bench {

// Tells the compiler that the memory behind p is read here, so work whose result nobody
// reads is still done, and is done before this point.
inline void pouzij_pamet(const void* p) { __asm__ __volatile__("" : : "g"(p) : "memory"); }

// The linear congruential generator of the C standard's example, so every machine sorts
// the same kind of arrays whatever its C library's rand() is.
class NahodnaCisla {
 public:
  explicit NahodnaCisla(uint32_t seme) : dalsi_(seme) {}
  int32_t dalsi() {
    dalsi_ = dalsi_ * 1103515245u + 12345u;
    return static_cast<int32_t>((dalsi_ / 65536u) % 32768u);
  }

 private:
  uint32_t dalsi_;
};

constexpr int32_t kStranaMatice = 250;
constexpr uint32_t kScitaniBezHodin = 100000;

// Initial state of the matrix: m[row][col] = row * 250 + col, stored row after row.
inline void napln_matici(int32_t* m) {
  for (int32_t r = 0; r < kStranaMatice; ++r)
    for (int32_t s = 0; s < kStranaMatice; ++s) m[r * kStranaMatice + s] = r * kStranaMatice + s;
}

// One repetition: each row right of the diagonal against the column of the same number,
// so every exchange walks a column with a stride of 1000 bytes.
inline void transponuj(int32_t* m) {
  for (int32_t r = 0; r < kStranaMatice; ++r) {
    for (int32_t s = r + 1; s < kStranaMatice; ++s) {
      const int32_t t = m[r * kStranaMatice + s];
      m[r * kStranaMatice + s] = m[s * kStranaMatice + r];
      m[s * kStranaMatice + r] = t;
    }
  }
}

template <class Clock>
[[gnu::noinline]] int32_t test_quicksort(Pace& pace) {
  NahodnaCisla nahoda(static_cast<uint32_t>(std::time(nullptr)));
  uint32_t pocet = 0;
  Mereni<Clock> mereni(pace);
  do {
    for (int32_t k = 0; k < 1000; ++k) pole[k] = nahoda.dalsi();
    quicksort(0, 999);
    pouzij_pamet(pole);
    pocet = pocet + 1;
    mereni.kontrola_casu(pocet);
  } while (mereni.bezi());
  return mereni.rychlost(pocet);
}

// The matrix starts a page of its own. A plain allocation of its size lies at another offset
// within a page the first time (a fresh mapping) than later (memory the allocator kept), and
// the loop's speed may depend on that offset.
constexpr std::size_t kPageBytes = 4096;
struct FreePageAligned {
  void operator()(int32_t* p) const { ::operator delete[](p, std::align_val_t(kPageBytes)); }
};
inline std::unique_ptr<int32_t[], FreePageAligned> new_page_aligned_matrix() {
  return std::unique_ptr<int32_t[], FreePageAligned>(new (std::align_val_t(kPageBytes))
                                                         int32_t[kStranaMatice * kStranaMatice]);
}

template <class Clock>
[[gnu::noinline]] int32_t test_transpozice(Pace& pace) {
  // Allocated and filled before the start reading: none of it is measured.
  const auto matice = new_page_aligned_matrix();
  napln_matici(matice.get());
  int32_t pocet = 0;
  Mereni<Clock> mereni(pace);
  do {
    transponuj(matice.get());
    pouzij_pamet(matice.get());
    // Signed counter, wrapping like the 32-bit register it stands for.
    pocet = static_cast<int32_t>(static_cast<uint32_t>(pocet) + 1u);
    mereni.kontrola_casu(static_cast<uint32_t>(pocet));
  } while (mereni.bezi());
  return mereni.rychlost(pocet);
}

// The addition and multiplication tests, which differ only in `Op`. n, m and t are volatile so
// that every iteration increments n and m in memory, loads both, computes and stores t, and
// loads n for the comparison; none of it can be kept in registers, merged across iterations or
// dropped although t is never read. n is loaded before m, as in `n + m`. The pace takes the
// count as loaded for the sum, so keeping it loads n no more often.
template <class Clock, class Op>
[[gnu::noinline]] int32_t test_aritmetiky(Pace& pace) {
  volatile uint32_t n = 0;
  volatile uint32_t m = 0;
  [[maybe_unused]] volatile uint32_t t = 0;
  Mereni<Clock> mereni(pace);
  do {
    n = n + 1;
    m = m + 1;
    const uint32_t a = n;
    const uint32_t b = m;
    t = Op::apply(a, b);
    if (n >= kScitaniBezHodin) mereni.kontrola_casu(a);
  } while (mereni.bezi());
  return mereni.rychlost(static_cast<uint32_t>(n));
}

struct Soucet {
  static uint32_t apply(uint32_t a, uint32_t b) { return a + b; }
};
// The low 32 bits of the product; the wrap is intended.
struct Soucin {
  static uint32_t apply(uint32_t a, uint32_t b) { return a * b; }
};

template <class Clock>
int32_t test_scitani(Pace& pace) {
  return test_aritmetiky<Clock, Soucet>(pace);
}

template <class Clock>
int32_t test_nasobeni(Pace& pace) {
  return test_aritmetiky<Clock, Soucin>(pace);
}

}  // namespace bench
