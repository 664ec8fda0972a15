#include "bench/command_line_bench.h"

#include "bench/Zorvan_test_okno.h"
#include "bench/test_run.h"
#include "bench/test_table.h"
#include "platform/display.h"
#include "platform/tick_count.h"

TestWindowBench::~TestWindowBench() { done(); }

bool TestWindowBench::can_draw(std::string& why) { return open_x_display(why); }

std::optional<int32_t> TestWindowBench::run(int row) {
  const auto& test = bench::test_table<TickClock, TForm2>()[row];
  if (!test.draws) return test.run(nullptr);
  if (!Form2) {
    // The same fonts, visual and event handling as the window program has.
    if (!initialized_) Application->Initialize();
    initialized_ = true;
    priprav_testovaci_okno(nullptr);
    SetForegroundWindow(Form2->Handle());
  }
  int32_t rate = 0;
  const bool counts = Form2->RunWhileOnScreen([&] { rate = test.run(Form2); });
  // Between two drawing tests the window's run lets the test window handle its messages.
  Form2->antifreeze->Process();
  if (!counts) return std::nullopt;
  return rate;
}

void TestWindowBench::done() {
  delete Form2;
  Form2 = nullptr;
}

std::string TestWindowBench::x_server_vendor() { return ::x_server_vendor(); }

int32_t TestWindowBench::now_ms() { return TickClock::now(); }
