// Any bytes at all must load as a module without a crash and leave every text terminated.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "db/module_file.h"
#include "db/moduly.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;  // fmemopen refuses an empty buffer
  FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (!f) return 0;
  modul m;
  std::memset(&m, 'Z', sizeof m);
  read_module_stream(f, m);
  std::fclose(f);
  for (const char* text : {m.prezdivka, m.jmeno, m.email, m.procesor, m.gfxkarta, m.pamet, m.system})
    if (memchr(text, '\0', sizeof m.prezdivka) == nullptr) __builtin_trap();
  moduly[1] = m;
  spocitej_body();
  return 0;
}
