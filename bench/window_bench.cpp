#include "bench/window_bench.h"

#include "bench/Zorvan_test_okno.h"
#include "bench/placed_stack.h"
#include "platform/display.h"
#include "platform/tick_count.h"

TestWindowBench::TestWindowBench(const bench::TestRow<TForm2>* rows, bench::InterferenceMeter& meter,
                                 bool set_up_toolkit)
    : rows_(rows), meter_(meter), set_up_toolkit_(set_up_toolkit) {}

TestWindowBench::~TestWindowBench() { close_test_window(); }

bool TestWindowBench::can_draw(std::string& why) { return open_x_display(why); }

bool TestWindowBench::open_test_window() {
  if (set_up_toolkit_) {
    // The same fonts, visual and event handling as the window program has.
    Application->Initialize();
    set_up_toolkit_ = false;
  }
  window_ = priprav_testovaci_okno(&watch_);
  Form2 = window_.get();
  // Show has waited for the window; a window manager may restack it once more as it takes it
  // to the front, or another window may have come over it meanwhile.
  SetForegroundWindow(window_->Handle());
  return watch_.AwaitWhollyOnScreen();
}

void TestWindowBench::close_test_window() {
  if (!window_) return;
  Form2 = nullptr;
  window_.reset();
}

bool TestWindowBench::watch_test_window() { return window_ && !watch_.Destroyed() && watch_.Begin(); }

bool TestWindowBench::test_window_stayed_visible() { return window_ && watch_.Stayed(); }

void TestWindowBench::process_test_window() {
  if (window_) window_->antifreeze->Process();
}

int32_t TestWindowBench::run_test(int row, bench::Pace& pace) {
  return bench::run_on_placed_stack(rows_[row].run, rows_[row].draws() ? window_.get() : nullptr, pace);
}

std::optional<int> TestWindowBench::x_server_pid() { return ::x_server_pid(); }

std::optional<int> TestWindowBench::compositor_pid() { return ::x_server_compositor_pid(); }

std::string TestWindowBench::x_server_name() { return ::x_server_name(); }

std::optional<bench::ScreenSize> TestWindowBench::screen() {
  const std::optional<::ScreenSize> s = full_screen_size();
  if (!s) return std::nullopt;
  return bench::ScreenSize{s->width, s->height, s->depth};
}

int32_t TestWindowBench::now_ms() { return TickClock::now(); }
