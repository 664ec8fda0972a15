// The countdown of `zorvan run` on a terminal: which test runs, where it stands in the run and how
// long it and the run have left.
#pragma once
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

#include "bench/mereni.h"
#include "bench/progress.h"
#include "bench/runner.h"

namespace cli {

// A time the run is expected to take, in the words of the command line: "45 s", "2 min 5 s".
inline std::string expected_time_text(int32_t ms) {
  const int seconds = bench::shown_seconds(ms);
  if (seconds < 60) return std::to_string(seconds) + " s";
  return std::to_string(seconds / 60) + " min" + (seconds % 60 ? " " + std::to_string(seconds % 60) + " s" : "");
}

// Prints which test runs, where it stands in the run, how long it has left and about how long the
// run has left, from a thread of its own, so the timed loop never waits for the terminal. Only
// ever on a terminal: "[3/10] addition try 2/3 [####......] 6 s left, run about 1 min 20 s".
class Countdown {
 public:
  // The first line is printed before the test starts, so which test runs is always shown.
  Countdown(std::ostream& out, bench::Workbench& bench, const std::string& title, const bench::Progress& progress)
      : out_(out), bench_(bench), title_(title), progress_(progress), start_(bench.now_ms()) {
    show();
    thread_ = std::thread([this] { loop(); });
  }
  ~Countdown() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
    out_ << "\r\033[K" << std::flush;  // the line goes; the terminal is as it was
  }

 private:
  void show() {
    // A character a second, so the bar is a count of seconds too.
    constexpr int kBarWidth = bench::kDelkaMereniMs / 1000;
    const int32_t elapsed = std::max(bench::uplynulo_ms(start_, bench_.now_ms()), 0);
    const int32_t left_ms = bench::kDelkaMereniMs - elapsed;
    const int filled =
        static_cast<int>(std::min<int64_t>(kBarWidth, int64_t{elapsed} * kBarWidth / bench::kDelkaMereniMs));
    out_ << "\r\033[K" << title_ << " [" << std::string(filled, '#') << std::string(kBarWidth - filled, '.') << "] ";
    if (left_ms > 0)
      out_ << (left_ms + 999) / 1000 << " s left";
    else
      out_ << "finishing";
    out_ << ", run about " << expected_time_text(progress_.left_ms(elapsed)) << std::flush;
  }

  void loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    // A few updates a second are enough for the eye and cost the measured loop nothing.
    while (!wake_.wait_for(lock, std::chrono::milliseconds(250), [this] { return stop_; })) show();
  }

  std::ostream& out_;
  bench::Workbench& bench_;
  std::string title_;
  bench::Progress progress_;
  int32_t start_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace cli
