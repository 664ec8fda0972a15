// The command line of the zorvan binary: `zorvan run`, `zorvan report`, --help and --version.
// Nothing here knows the toolkit; the program hands in the real tests and test window, the
// unit tests a scripted clock.
#pragma once
#include <cstdlib>
#include <ctime>
#include <functional>
#include <iosfwd>
#include <string>

#include "bench/runner.h"
#include "cli/args.h"
#include "cli/format.h"
#include "db/history.h"

namespace cli {

struct Io {
  std::ostream& out;  // data only: the chosen format and nothing else
  std::ostream& err;  // errors, warnings and, on a terminal, the countdown
  bool err_is_terminal;
  // The tests, the test window and the measure of other programs' load.
  bench::Workbench& bench;
  // Where /proc, /sys and /etc are read for the machine description.
  std::string machine_root = "/";
  // What `zorvan report -` reads, and where `zorvan history --forget` reads its answer.
  int stdin_fd = 0;
  bool in_is_terminal = false;
  // This computer's record (db/history.h), from the environment.
  std::string history_file = history::this_users_file();
  // How long a FIFO named as a module may stay silent before the report gives it up.
  int fifo_quiet_limit_ms = 30000;
  // The start time of a run.
  std::function<std::time_t()> wall_clock = [] { return std::time(nullptr); };
  // How wide a text report may be: COLUMNS, else the terminal's width, else 80.
  std::function<size_t()> columns = [] { return output_columns(std::getenv("COLUMNS"), 1); };
  // Whether the output may hold characters beyond ASCII for a run's pace.
  bool utf8 = utf8_locale(std::getenv);
};

int cli_main(int argc, char** argv, Io& io);

}  // namespace cli
