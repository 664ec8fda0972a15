// The run protocol that the window's "Spustit testy" and `zorvan run` share: which tests run in
// which order, the test window around the drawing tests, what is measured around each test,
// and whether its rate counts. No toolkit here: the machine comes in through Workbench, the
// window or the command line through RunHost.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bench/interference.h"
#include "bench/mereni.h"
#include "bench/progress.h"
#include "bench/steadiness.h"

namespace bench {

// Before every try of a test the machine must be this quiet over a sample of the load
// (InterferenceMeter::sample); an idle machine shows well below it (docs/performance.md).
constexpr double kQuietPercent = 2.0;
// The time a run waits for quiet, in all; once it is spent a test runs only when its first
// sample finds the machine quiet, so a machine that stays busy ends the run soon.
constexpr int32_t kQuietWaitBudgetMs = 30000;
// A disturbed test runs again, this many more times unless the run is told otherwise, while
// another try can help.
constexpr int kDefaultRetries = 2;
// A processor test whose thread was stopped for more than this share of its time is not
// counted: its thread never sleeps, so an idle machine shows well below it.
constexpr double kMaxStoppedPercent = 1.0;
// A run in which this many tries in a row did not run at a steady pace, with nothing else to
// blame, is on a machine that cannot hold still: its tests are tried no more.
constexpr int kUnsteadyTriesOfAWanderingMachine = 2;

// The screen the drawing tests draw on, which the test window covers whole: what they can do
// in ten seconds depends on its size.
struct ScreenSize {
  int width, height;  // pixels
  int depth;          // bits a pixel
};

// What a run needs from the machine: the tests themselves, the test window they draw on and
// the measure of other programs' load. The program's is over the test table and TForm2; tests
// script it.
class Workbench {
 public:
  virtual ~Workbench() = default;
  // False, with a one-line reason, when drawing tests cannot run here.
  virtual bool can_draw(std::string& why) = 0;
  // Creates the test window, shows it and brings it to the front; false when it did not come
  // wholly on screen within the time a window manager is given (then no drawing test runs).
  virtual bool open_test_window() = 0;
  // Destroys it.
  virtual void close_test_window() = 0;
  // Starts watching whether the test window stays wholly visible; false when it is not now
  // (or is gone), and then the test does not run.
  virtual bool watch_test_window() = 0;
  // Whether it stayed wholly visible since watch_test_window.
  virtual bool test_window_stayed_visible() = 0;
  // Lets the test window handle the messages waiting for it.
  virtual void process_test_window() = 0;
  // Calls the test function of the row and returns its rate, its pace in `pace`; drawing tests
  // draw in the open test window.
  virtual int32_t run_test(int row, Pace& pace) = 0;
  // The local X server's process, when it can be known.
  virtual std::optional<int> x_server_pid() = 0;
  // Under a Wayland session, the compositor that shows the X server's windows.
  virtual std::optional<int> compositor_pid() { return std::nullopt; }
  // The local X server's process name (Xvfb, Xorg, Xwayland, ...); empty when it is not known.
  virtual std::string x_server_name() { return ""; }
  // The screen the test window covers; nothing before the display is open or without one.
  virtual std::optional<ScreenSize> screen() { return std::nullopt; }
  // The millisecond clock the tests measure with; the run times its tries by it, and a countdown
  // may read it from another thread.
  virtual int32_t now_ms() = 0;
  virtual InterferenceMeter& interference() = 0;
};

enum class Verdict {
  kCounted,
  kWindowNotVisible,  // the test window was not wholly visible for the whole test
  kWindowNotShown,    // the test window never came wholly on screen: the test did not run
  kBusy,              // other programs took more than kMaxInterferencePercent of its time
  kStopped,           // a processor test's thread was stopped for more than kMaxStoppedPercent
  kUnsteady,          // its pace wandered: the slowest quarter second fell below the limit
  kNotQuiet,          // the machine did not become quiet before it: the test did not run
  kSkipped,           // a drawing test where nothing can be drawn
};

// One run of one test: its last try, with the tries before it.
struct Outcome {
  int row = 0;
  int repetition = 1;  // 1-based
  int tries = 1;       // how often it was run, the last one included
  Verdict verdict = Verdict::kCounted;
  int32_t rate = 0;  // 0 unless counted: a rate that does not count is never handed on
  // The rate by the measurement rule whether it counted or not, for the evidence only; 0 for
  // a test that did not run.
  int32_t measured = 0;
  // Nothing when not measured: a skipped test, a test window already off screen, or /proc
  // that cannot be read (then the test counts as it would have before the measure existed).
  std::optional<Interference> interference;
  Pace pace;                              // of the test that ran
  std::optional<Steadiness> steadiness;   // of its pace; nothing for a pace too short to judge
  std::string skipped;                    // why, for kSkipped
  std::vector<Outcome> earlier_tries;     // in order, each without tries of its own
  bool counted() const { return verdict == Verdict::kCounted; }
  // A test that could not start has one outcome, whatever the number of repetitions.
  bool started() const {
    return verdict != Verdict::kSkipped && verdict != Verdict::kWindowNotShown && verdict != Verdict::kNotQuiet;
  }
};

// The side of the run that the user sees: the window's controls or the command line's output.
class RunHost {
 public:
  virtual ~RunHost() = default;
  // Whether the row runs; asked at its turn, so a box unticked during the run takes effect.
  virtual bool wanted(int row) = 0;
  virtual int repetitions() { return 1; }
  // How many more tries a disturbed test gets.
  virtual int retries() { return kDefaultRetries; }
  // Whether a try waits for quiet first; without the wait it runs at once and is judged as any.
  virtual bool waits_for_quiet() { return true; }
  // The run ends after the test in progress, e.g. when the main window was closed.
  virtual bool stopped() { return false; }
  // Before each try of a test: which, where it stands in the run and what the rest will take.
  virtual void starting(const Progress& /*progress*/) {}
  // Before the test window opens and covers everything else: the drawing test that comes first.
  virtual void opening_test_window(const Progress& /*first*/) {}
  // The machine is busy and the run waits for quiet before the test, at most `left_ms` more.
  virtual void waiting(int /*row*/, int /*repetition*/, int32_t /*left_ms*/) {}
  virtual void finished(const Outcome& /*outcome*/) {}
  // Said once, at the end of a run in which tries in a row wandered with nothing else to blame
  // (from then on no test was tried again): the machine's speed changed by up to `percent`
  // within seconds.
  virtual void machine_unsteady(double /*percent*/) {}
  // After every test, and in place of a test that is not wanted: the user may act here.
  virtual void between_tests() {}
};

// Runs the processor tests in table order, then, when any drawing test is wanted, opens the
// test window, runs the drawing tests in it and closes it. Returns every outcome in order.
std::vector<Outcome> run_tests(Workbench& bench, RunHost& host);

}  // namespace bench
