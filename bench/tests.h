// The ten tests in the order a run performs them, the processor tests first: what the window,
// the command line and the reports call each one. Nothing here runs a test (bench/test_table.h).
#pragma once
#include <cstring>

namespace bench {

constexpr int kTestCount = 10;
constexpr int kCpuTestCount = 4;  // rows 0..3; rows 4..9 draw

struct TestInfo {
  const char* key;     // the command line's name of the test
  const char* label;   // the check box caption, UTF-8
  const char* status;  // the status text while a processor test runs; drawing tests show none
  bool draws;          // needs the test window
};

inline constexpr TestInfo kTests[kTestCount] = {
    {"quicksort", "Třídění pole - Quicksort", "Provádí se test: Quicksort...", false},
    {"transposition", "Transponování matice", "Provádí se test: Transpozice matice...", false},
    {"addition", "Sčítání čísel", "Provádí se test: Sčítání...", false},
    {"multiplication", "Násobení čísel", "Provádí se test: Násobení...", false},
    {"rectangles", "Obdélníky", nullptr, true},
    {"ellipses", "Elipsy", nullptr, true},
    {"pixels", "Pixely", nullptr, true},
    {"hlines", "Horizontály", nullptr, true},
    {"vlines", "Vertikály", nullptr, true},
    {"rotation", "Rotace", nullptr, true},
};

// The row of the test with this key, or -1.
inline int find_test(const char* key) {
  for (int i = 0; i < kTestCount; ++i)
    if (std::strcmp(kTests[i].key, key) == 0) return i;
  return -1;
}

}  // namespace bench
