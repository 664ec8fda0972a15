// Tests name the rows of the test table by their keys.
#pragma once
#include <cstring>

#include "bench/bench_table.h"

namespace bench {

// The row of the test with this key, or -1.
inline int find_test(const char* key) {
  for (int i = 0; i < kTestCount; ++i)
    if (std::strcmp(kTests[i].key, key) == 0) return i;
  return -1;
}

}  // namespace bench
