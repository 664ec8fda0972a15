// The six drawing tests as the program runs them (its test window, its canvas, its loops),
// each for a fixed number of clock checks, next to the same request stream sent by a bare Xlib
// loop on the same window; and the heap allocations inside every measured loop.
// Needs an X display; perf/run_gfx.sh starts one and adds the x11perf figures.
//
//   perf_gfx [--reps N] [--seconds S] [--x11perf r1,r2,r3,r4,r5,r6]
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "bench/Zorvan_test_okno.h"
#include "bench/bench_table.h"
#include "db/moduly.h"
#include "platform/on_screen_watch.h"
#include "platform/testing/inspect.h"
#include "platform/testing/xlib_reference.h"
#include "platform/tick_count.h"
#include "tests/support/fake_clock.h"

// Allocations of the whole process so far, and those of them called from libX11 or libxcb
// (alloc_count.cpp); perf_find_xlib must run once before the latter count anything.
uint64_t perf_allocation_count();
uint64_t perf_xlib_allocation_count();
void perf_find_xlib();

namespace {

struct Allocations {
  uint64_t all = 0, xlib = 0;
  static Allocations now() { return Allocations{perf_allocation_count(), perf_xlib_allocation_count()}; }
  Allocations operator-(const Allocations& o) const { return Allocations{all - o.all, xlib - o.xlib}; }
  Allocations& operator+=(const Allocations& o) {
    all += o.all;
    xlib += o.xlib;
    return *this;
  }
};

// The scripted clock ends a test at its `checks`-th time check, so it draws a known amount; at
// every reading it also reads the tick count, as the program's clock would, and notes the
// allocation counts: the measured loop lies between the start reading and the last one.
struct LoopBudget {
  static inline Allocations at_start, at_last_read;

  static void arm(uint32_t checks) {
    FakeClock::stop_after(checks - 1);
    FakeClock::keep_readings = false;
    FakeClock::on_read = [] {
      volatile int32_t t = GetTickCount();
      (void)t;
      const Allocations a = Allocations::now();
      if (FakeClock::reads == 1) at_start = a;
      at_last_read = a;
    };
  }
  static Allocations in_loop() { return at_last_read - at_start; }
};

struct GfxTest {
  result::Index result;  // the row of the test table
  const char* primitive;
  const char* x11perf;
  xlib_reference::Kind kind;
  // Clock checks per clearing of the window (per turn of the line for the rotation), so a
  // batch holds whole cycles of the test.
  int (*period)(int width, int height);
};

const GfxTest kGfx[] = {
    {result::kRectangles, "FillRect 55x35, brush colour per call", "-rect100", xlib_reference::kObdelniky,
     [](int, int h) { return h / 25; }},
    {result::kEllipses, "Ellipse 55x35, psClear pen (one XFillArc)", "-fellipse100", xlib_reference::kElipsy,
     [](int, int h) { return h / 25; }},
    {result::kPixels, "Pixels[x][y], new colour per call", "-dot", xlib_reference::kPixely,
     [](int, int h) { return h - 1; }},
    {result::kHlines, "MoveTo/LineTo across the window", "-hseg100", xlib_reference::kHorizontaly,
     [](int, int) { return 1; }},
    {result::kVlines, "MoveTo/LineTo down the window", "-vseg100", xlib_reference::kVertikaly,
     [](int, int) { return 1; }},
    {result::kRotation, "MoveTo/LineTo through the centre", "-seg100", xlib_reference::kRotace,
     [](int, int h) { return h + 1; }},
};
constexpr int kCount = sizeof kGfx / sizeof kGfx[0];

// The test table's row of a drawing test, driven by the budget clock.
const bench::TestRow<TForm2>& row_of(const GfxTest& t) {
  const bench::TestRow<TForm2>* rows = bench::test_table<FakeClock, TForm2>();
  int i = 0;
  while (kMeasuredResults[i] != t.result) ++i;
  return rows[i];
}

double seconds_of(clockid_t clock) {
  timespec ts;
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One batch: seconds from its first request until the X server has carried out the last one,
// and the processor time this process spent on it meanwhile.
struct Batch {
  double wall = 0, cpu = 0;
  Allocations allocations;
};

template <class Draw>
Batch timed(xlib_reference::Loop& ref, Draw draw) {
  ref.Sync();
  Batch b;
  const double wall = seconds_of(CLOCK_MONOTONIC), cpu = seconds_of(CLOCK_PROCESS_CPUTIME_ID);
  draw(b);
  ref.Sync();
  b.wall = seconds_of(CLOCK_MONOTONIC) - wall;
  b.cpu = seconds_of(CLOCK_PROCESS_CPUTIME_ID) - cpu;
  return b;
}

Batch canvas_batch(const GfxTest& t, xlib_reference::Loop& ref, uint32_t checks, int32_t& rate) {
  return timed(ref, [&](Batch& b) {
    LoopBudget::arm(checks);
    bench::Pace pace;
    rate = row_of(t).run(Form2, pace);
    b.allocations = LoopBudget::in_loop();
  });
}

Batch xlib_batch(const GfxTest& t, xlib_reference::Loop& ref, uint32_t checks, uint32_t& drawn) {
  return timed(ref, [&](Batch& b) {
    const Allocations before = Allocations::now();
    drawn = ref.draw(t.kind, static_cast<int>(checks));
    b.allocations = Allocations::now() - before;
  });
}

std::string grouped(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", v);
  std::string s = buf, out;
  const int n = static_cast<int>(s.size());
  for (int i = 0; i < n; ++i) {
    if (i && (n - i) % 3 == 0) out += ' ';
    out += s[i];
  }
  return out;
}

struct Row {
  uint32_t drawn = 0;
  int reps = 0;
  double canvas = 0, xlib = 0;                   // primitives per second, medians
  double ratio = 0, ratio_lo = 0, ratio_hi = 0;  // canvas / Xlib of each pair of batches
  double canvas_cpu_ns = 0, xlib_cpu_ns = 0;     // this process's processor time per primitive
  Allocations canvas_allocs, xlib_allocs;        // over all batches
};

Row measure(const GfxTest& t, xlib_reference::Loop& ref, int reps, double seconds, int W, int H) {
  const int period = t.period(W, H);
  int32_t rate = 0;
  Row row;
  row.reps = reps;
  // Whole cycles of the test, enough of them for a batch of about `seconds`.
  const double probe = canvas_batch(t, ref, static_cast<uint32_t>(period), rate).wall;
  const double cycles = std::max(1.0, std::round(seconds / std::max(probe, 1e-6)));
  const uint32_t checks = static_cast<uint32_t>(cycles) * static_cast<uint32_t>(period);

  std::vector<double> canvas, xlib, ratio, canvas_cpu, xlib_cpu;
  for (int r = 0; r < reps; ++r) {
    // Alternate which goes first so a drift of the machine falls on both alike.
    Batch c, x;
    if (r % 2) {
      x = xlib_batch(t, ref, checks, row.drawn);
      c = canvas_batch(t, ref, checks, rate);
    } else {
      c = canvas_batch(t, ref, checks, rate);
      x = xlib_batch(t, ref, checks, row.drawn);
    }
    canvas.push_back(row.drawn / c.wall);
    xlib.push_back(row.drawn / x.wall);
    ratio.push_back(x.wall / c.wall);
    canvas_cpu.push_back(c.cpu * 1e9 / row.drawn);
    xlib_cpu.push_back(x.cpu * 1e9 / row.drawn);
    row.canvas_allocs += c.allocations;
    row.xlib_allocs += x.allocations;
  }
  // The test's own rate over its scripted 10000 ms tells how many primitives it drew.
  const double from_rate = static_cast<double>(rate) * 10.0;
  if (std::fabs(from_rate - (row.drawn + 1.0)) > 10.0)
    std::fprintf(stderr, "%s: the canvas drew about %.0f primitives, the Xlib loop %u\n", row_of(t).key, from_rate,
                 row.drawn);
  row.canvas = median(canvas);
  row.xlib = median(xlib);
  row.ratio = median(ratio);
  row.ratio_lo = *std::min_element(ratio.begin(), ratio.end());
  row.ratio_hi = *std::max_element(ratio.begin(), ratio.end());
  row.canvas_cpu_ns = median(canvas_cpu);
  row.xlib_cpu_ns = median(xlib_cpu);
  return row;
}

}  // namespace

int main(int argc, char** argv) {
  int reps = 15;
  double seconds = 0.3;
  std::vector<double> x11perf;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--reps")) {
      reps = std::max(1, std::atoi(argv[i + 1]));
    } else if (!std::strcmp(argv[i], "--seconds")) {
      seconds = std::max(0.05, std::atof(argv[i + 1]));
    } else if (!std::strcmp(argv[i], "--x11perf")) {
      for (const char* p = argv[i + 1]; *p;) {
        char* end;
        x11perf.push_back(std::strtod(p, &end));
        p = *end ? end + 1 : end;
      }
    } else {
      std::fprintf(stderr, "usage: perf_gfx [--reps N] [--seconds S] [--x11perf r1,...,r6]\n");
      return 2;
    }
  }
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "perf_gfx needs an X display (DISPLAY)\n");
    return 2;
  }
  perf_find_xlib();

  // The window and tools exactly as a test run prepares them.
  Application->Initialize();
  OnScreenWatch watch;
  std::unique_ptr<TForm2> window = priprav_testovaci_okno(&watch);
  Form2 = window.get();
  SetForegroundWindow(Form2->Handle());
  inspect::Settle();
  const int W = Form2->Width(), H = Form2->Height();

  // Inside each measured loop, in the order of a run on a new test window: one clearing cycle.
  Allocations first[kCount];
  for (int i = 0; i < kCount; ++i) {
    LoopBudget::arm(static_cast<uint32_t>(kGfx[i].period(W, H)));
    bench::Pace pace;
    row_of(kGfx[i]).run(Form2, pace);
    first[i] = LoopBudget::in_loop();
  }

  xlib_reference::Loop ref(*Form2);
  if (!ref.ready()) {
    std::fprintf(stderr, "the test window has no X window\n");
    return 1;
  }
  Row rows[kCount];
  for (int i = 0; i < kCount; ++i) rows[i] = measure(kGfx[i], ref, reps, seconds, W, H);

  std::printf("Test window %dx%d; %d pairs of batches of about %.2f s each; medians.\n\n", W, H, reps, seconds);
  std::printf(
      "| test | primitive | our canvas (per s) | bare Xlib loop (per s) | canvas / Xlib, median (min-max) |%s\n",
      x11perf.empty() ? "" : " x11perf test | x11perf (per s) |");
  std::printf("|---|---|--:|--:|--:|%s\n", x11perf.empty() ? "" : "---|--:|");
  bool target_met = true;
  for (int i = 0; i < kCount; ++i) {
    const Row& r = rows[i];
    target_met = target_met && r.ratio >= 0.9;
    std::printf("| `%s` | %s | %s | %s | %.3f (%.3f-%.3f) |", row_of(kGfx[i]).key, kGfx[i].primitive,
                grouped(r.canvas).c_str(), grouped(r.xlib).c_str(), r.ratio, r.ratio_lo, r.ratio_hi);
    if (static_cast<int>(x11perf.size()) > i)
      std::printf(" `x11perf %s` | %s |", kGfx[i].x11perf, grouped(x11perf[i]).c_str());
    std::printf("\n");
  }

  std::printf("\nThis process's processor time per primitive (the client's share; the X server's is not in it):\n\n");
  std::printf("| test | primitives per batch | our canvas (ns) | bare Xlib loop (ns) |\n|---|--:|--:|--:|\n");
  for (int i = 0; i < kCount; ++i)
    std::printf("| `%s` | %s | %.1f | %.1f |\n", row_of(kGfx[i]).key, grouped(rows[i].drawn).c_str(),
                rows[i].canvas_cpu_ns, rows[i].xlib_cpu_ns);

  std::printf(
      "\nHeap allocations (malloc, calloc, realloc) inside the measured loops, all / of them called by "
      "libX11 or libxcb:\n\n");
  std::printf(
      "| test | first run on a new window | primitives in all timed batches | our canvas, all timed batches "
      "| bare Xlib loop, same work |\n|---|--:|--:|--:|--:|\n");
  for (int i = 0; i < kCount; ++i) {
    const Row& r = rows[i];
    std::printf(
        "| `%s` | %llu / %llu | %s | %llu / %llu | %llu / %llu |\n", row_of(kGfx[i]).key,
        static_cast<unsigned long long>(first[i].all), static_cast<unsigned long long>(first[i].xlib),
        grouped(static_cast<double>(r.drawn) * r.reps).c_str(), static_cast<unsigned long long>(r.canvas_allocs.all),
        static_cast<unsigned long long>(r.canvas_allocs.xlib), static_cast<unsigned long long>(r.xlib_allocs.all),
        static_cast<unsigned long long>(r.xlib_allocs.xlib));
  }

  std::printf("\nCanvas at least 0.9 of the bare Xlib loop for every test: %s\n", target_met ? "yes" : "NO");
  Form2 = nullptr;
  window.reset();
  return 0;
}
