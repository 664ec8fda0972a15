// Any bytes at all must read as settings without a crash, within the stated bounds.
#include <cstdint>
#include <cstdio>

#include "db/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;  // fmemopen refuses an empty buffer
  FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (!f) return 0;
  SettingsRead s;
  read_settings_stream(f, s);
  std::fclose(f);
  if (s.paths_read < 0 || s.paths_read > 6 || s.colours_read < 0 || s.colours_read > 7) __builtin_trap();
  for (int i = 0; i < 6; ++i)
    if (s.paths[i].size() > 253 || (i >= s.paths_read && !s.paths[i].empty())) __builtin_trap();
  for (int i = s.colours_read; i < 7; ++i)
    if (s.colours[i] != 0) __builtin_trap();
  return 0;
}
