// A run ended by SIGINT or SIGTERM still leaves valid output: a thread of its own waits for the
// signal, completes what was printed (under the lock that every print of the run holds) and
// ends the program with the conventional status, 128 + the signal's number. The test window
// goes with the program's connection to the X server.
#pragma once
#include <functional>
#include <mutex>
#include <thread>

namespace cli {

// From the first line of main() until a command decides: SIGINT and SIGTERM wait, so that one
// that comes before a run's guard is there still reaches it. Every other command releases them
// and ends as any program does.
void hold_stop_signals();
void release_stop_signals();

class InterruptGuard {
 public:
  // From now on SIGINT and SIGTERM reach only the guard, which calls `on_signal` holding
  // output() and then exits; threads started later inherit that.
  explicit InterruptGuard(std::function<void(int signal)> on_signal);
  // The signals are delivered as before.
  ~InterruptGuard();
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;
  std::mutex& output() { return output_; }

 private:
  // Takes the signal that waits, calls on_signal_ holding output() and ends the program.
  void end_by_signal();
  std::function<void(int)> on_signal_;
  std::mutex output_;
  int signals_ = -1;  // the two signals, read as a file
  int over_ = -1;     // tells the watcher that the run is over
  std::thread watcher_;
};

}  // namespace cli
