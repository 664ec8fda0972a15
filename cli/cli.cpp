#include "cli/cli.h"

#include <ostream>

#include "cli/commands.h"
#include "cli/format.h"
#include "cli/interrupt.h"
#include "zorvan_version.h"

namespace cli {
namespace {

const char* const kHelp =
    "Usage: zorvan                     open the benchmark window\n"
    "       zorvan run [TESTS...] ...  run tests on this computer and print their rates\n"
    "       zorvan report MODULE...    show module files side by side, also as a web page\n"
    "       zorvan history             list or draw this computer's record of runs\n"
    "       zorvan --help | --version\n"
    "\n"
    "'zorvan run --help', 'zorvan report --help' and 'zorvan history --help' tell the\n"
    "options of each command.\n";

Exit dispatch(int argc, char** argv, Io& io) {
  const std::string first = argv[1];
  if (first == "run") return run_command(argc - 2, argv + 2, io);
  if (first == "report") return report_command(argc - 2, argv + 2, io);
  if (first == "history") return history_command(argc - 2, argv + 2, io);
  if (first == "--help" || first == "-h" || first == "help") {
    io.out << kHelp;
    return {};
  }
  if (first == "--version") {
    io.out << "zorvan " << kZorvanVersion << "\n";
    return {};
  }
  if (!first.empty() && first[0] == '-') return usage("unknown option '" + first + "' (see 'zorvan --help')");
  return usage("unknown command '" + first + "' (commands: run, report, history; see 'zorvan --help')");
}

}  // namespace

int cli_main(int argc, char** argv, Io& io) {
  // Only a run answers a signal with whole output; every other command ends as any program does.
  if (argc < 2 || std::string(argv[1]) != "run") release_stop_signals();
  const Exit e = argc < 2 ? usage("no command given (see 'zorvan --help')") : dispatch(argc, argv, io);
  io.out << std::flush;
  // A message may quote a path or an argument: no control character of theirs reaches the terminal.
  if (!e.message.empty()) io.err << "zorvan: " << printable(e.message) << "\n" << std::flush;
  return e.status;
}

}  // namespace cli
