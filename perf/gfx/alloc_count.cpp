// Counts every malloc, calloc and realloc of the process (our code, the C++ library's operator
// new, FLTK and Xlib alike), and apart those called straight from libX11 or libxcb, so a measured
// loop can be shown to allocate nothing of its own.
#include <link.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" {
void* __libc_malloc(std::size_t n);
void* __libc_calloc(std::size_t n, std::size_t size);
void* __libc_realloc(void* p, std::size_t n);
void __libc_free(void* p);
}

namespace {

std::atomic<uint64_t> g_allocations{0};
std::atomic<uint64_t> g_xlib_allocations{0};

struct Range {
  uintptr_t lo, hi;
};
Range g_xlib_code[16];
int g_xlib_ranges = 0;

int note_xlib_code(dl_phdr_info* info, std::size_t, void*) {
  const char* name = info->dlpi_name;
  if (!name || (!std::strstr(name, "libX11.so") && !std::strstr(name, "libxcb.so"))) return 0;
  for (int i = 0; i < info->dlpi_phnum && g_xlib_ranges < 16; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X)) continue;
    const uintptr_t lo = info->dlpi_addr + ph.p_vaddr;
    g_xlib_code[g_xlib_ranges++] = Range{lo, lo + ph.p_memsz};
  }
  return 0;
}

inline void count(const void* caller) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  const uintptr_t a = reinterpret_cast<uintptr_t>(caller);
  for (int i = 0; i < g_xlib_ranges; ++i)
    if (a >= g_xlib_code[i].lo && a < g_xlib_code[i].hi) {
      g_xlib_allocations.fetch_add(1, std::memory_order_relaxed);
      return;
    }
}

}  // namespace

void perf_find_xlib() { dl_iterate_phdr(note_xlib_code, nullptr); }
uint64_t perf_allocation_count() { return g_allocations.load(std::memory_order_relaxed); }
uint64_t perf_xlib_allocation_count() { return g_xlib_allocations.load(std::memory_order_relaxed); }

extern "C" {
void* malloc(std::size_t n) noexcept {
  count(__builtin_return_address(0));
  return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) noexcept {
  count(__builtin_return_address(0));
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) noexcept {
  count(__builtin_return_address(0));
  return __libc_realloc(p, n);
}
void free(void* p) noexcept { __libc_free(p); }
}
