// The tests of `zorvan run` as the window runs them: the tick count, and the drawing tests in
// a test window prepared as for a run in the window.
#pragma once
#include "cli/cli.h"

class TestWindowBench : public cli::Bench {
 public:
  ~TestWindowBench() override;
  bool can_draw(std::string& why) override;
  std::optional<int32_t> run(int row) override;
  void done() override;
  std::string x_server_vendor() override;
  int32_t now_ms() override;

 private:
  bool initialized_ = false;
};
