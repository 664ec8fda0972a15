// The command line of the zorvan binary: `zorvan run`, `zorvan report`, --help and --version.
// Nothing here knows the toolkit; the program hands in the real tests and test window, the
// unit tests a scripted clock.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "bench/runner.h"

namespace cli {

// Exit statuses: 2 is a usage error, 1 a failure while doing what was asked.
constexpr int kExitOk = 0, kExitFailure = 1, kExitUsage = 2;

struct Io {
  std::ostream& out;
  std::ostream& err;
  bool out_is_terminal;
  // The tests, the test window and the measure of other programs' load.
  bench::Workbench& bench;
  // Where /proc, /sys and /etc are read for the machine description.
  std::string machine_root = "/";
};

int cli_main(int argc, char** argv, Io& io);

}  // namespace cli
