#include "cli/interrupt.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace cli {
namespace {

sigset_t stop_signals() {
  sigset_t s;
  sigemptyset(&s);
  sigaddset(&s, SIGINT);
  sigaddset(&s, SIGTERM);
  return s;
}

}  // namespace

void hold_stop_signals() {
  const sigset_t s = stop_signals();
  pthread_sigmask(SIG_BLOCK, &s, nullptr);
}

void release_stop_signals() {
  const sigset_t s = stop_signals();
  pthread_sigmask(SIG_UNBLOCK, &s, nullptr);
}

InterruptGuard::InterruptGuard(std::function<void(int)> on_signal) : on_signal_(std::move(on_signal)) {
  hold_stop_signals();
  const sigset_t s = stop_signals();
  signals_ = signalfd(-1, &s, SFD_CLOEXEC);
  over_ = eventfd(0, EFD_CLOEXEC);
  // Without the two descriptors nobody would read the signals: they act as usual.
  if (signals_ < 0 || over_ < 0) {
    release_stop_signals();
    return;
  }
  // A signal that came while the command started ends it here, before anything is printed or measured.
  pollfd waiting{signals_, POLLIN, 0};
  if (poll(&waiting, 1, 0) == 1) end_by_signal();
  watcher_ = std::thread([this] {
    pollfd fds[2] = {{signals_, POLLIN, 0}, {over_, POLLIN, 0}};
    while (poll(fds, 2, -1) < 0) {
    }
    if (fds[0].revents & POLLIN) end_by_signal();
  });
}

void InterruptGuard::end_by_signal() {
  signalfd_siginfo info;
  if (read(signals_, &info, sizeof info) != sizeof info) return;
  std::lock_guard<std::mutex> lock(output_);
  on_signal_(static_cast<int>(info.ssi_signo));
  _exit(128 + static_cast<int>(info.ssi_signo));
}

InterruptGuard::~InterruptGuard() {
  if (watcher_.joinable()) {
    // An eventfd takes a count of 1 unless it already holds almost 2^64.
    const uint64_t one = 1;
    while (write(over_, &one, sizeof one) < 0) {
    }
    watcher_.join();
  }
  if (signals_ >= 0) close(signals_);
  if (over_ >= 0) close(over_);
  release_stop_signals();
}

}  // namespace cli
