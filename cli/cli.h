// The command line of the zorvan binary: `zorvan run`, `zorvan report`, --help and --version.
// Nothing here knows the toolkit; the program hands in the real tests and test window, the
// unit tests a scripted clock.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace cli {

// Exit statuses: 2 is a usage error, 1 a failure while doing what was asked.
constexpr int kExitOk = 0, kExitFailure = 1, kExitUsage = 2;

// What `run` needs from the machine.
class Bench {
 public:
  virtual ~Bench() = default;
  // False, with a one-line reason, when drawing tests cannot run here.
  virtual bool can_draw(std::string& why) = 0;
  // Runs row `row` of the test table once and returns its rate; drawing tests draw in the
  // test window, which the first of them opens. Nothing when a drawing test's window was
  // not wholly on screen for the whole measurement: then what it counted is no rate.
  virtual std::optional<int32_t> run(int row) = 0;
  // Closes the test window if one is open.
  virtual void done() = 0;
  // The X server's vendor string; empty without a display.
  virtual std::string x_server_vendor() = 0;
  // The millisecond clock the tests measure with; the countdown reads it from its own thread.
  virtual int32_t now_ms() = 0;
};

struct Io {
  std::ostream& out;
  std::ostream& err;
  bool out_is_terminal;
  Bench& bench;
  // Where /proc, /sys and /etc are read for the machine description.
  std::string machine_root = "/";
};

int cli_main(int argc, char** argv, Io& io);

}  // namespace cli
