// The machine as a run sees it: the rows of a test table over TForm2, the test window prepared
// as priprav_testovaci_okno does, the X server, the tick count and a measure of other
// programs' load. The window's run and `zorvan run` both use it.
#pragma once
#include <memory>

#include "bench/Zorvan_test_okno.h"
#include "bench/bench_table.h"
#include "bench/runner.h"
#include "platform/on_screen_watch.h"

class TestWindowBench : public bench::Workbench {
 public:
  // The command line comes here before the toolkit is set up, the window program after.
  TestWindowBench(const bench::TestRow<TForm2>* rows, bench::InterferenceMeter& meter, bool set_up_toolkit);
  ~TestWindowBench() override;
  bool can_draw(std::string& why) override;
  bool open_test_window() override;
  void close_test_window() override;
  bool watch_test_window() override;
  bool test_window_stayed_visible() override;
  void process_test_window() override;
  int32_t run_test(int row, bench::Pace& pace) override;
  std::optional<int> x_server_pid() override;
  std::optional<int> compositor_pid() override;
  std::string x_server_name() override;
  std::optional<bench::ScreenSize> screen() override;
  int32_t now_ms() override;
  bench::InterferenceMeter& interference() override { return meter_; }

 private:
  const bench::TestRow<TForm2>* rows_;
  bench::InterferenceMeter& meter_;
  bool set_up_toolkit_;
  // Drawing into a partly covered window is cheaper: a test drawn while the window was not
  // wholly on screen is not counted.
  OnScreenWatch watch_;
  std::unique_ptr<TForm2> window_;  // the test window while it is open
};
