// What `zorvan run` is asked to do: its help, its options, and the request they make, every
// option checked and the save folder tried before the first test.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "bench/tests.h"
#include "cli/args.h"
#include "cli/cli.h"
#include "db/machine.h"
#include "db/module_texts.h"

namespace cli {

// What the command line asks of a run, every option checked.
struct RunRequest {
  int repeat = 1;
  int retries = bench::kDefaultRetries;
  bool wait_for_quiet = true;  // before each try, as the window's run does
  bool chosen[bench::kTestCount] = {};
  std::optional<std::string> save;
  std::string texts[kModuleTextCount];  // the module's, in Windows-1250
  MachineDescription machine;           // as found on the machine, whatever the options say
};

// Built when asked for: it names the window's button as the reader's window shows it.
std::string run_help();
extern const std::vector<Option> kRunOptions;

// --repeat, --retries and --no-wait: how often each test runs, and when.
std::optional<Exit> read_repetitions(const Parsed& p, RunRequest& run);
std::optional<Exit> choose_tests(const Parsed& p, RunRequest& run);
// Everything is checked before the first test, so a mistake does not cost minutes of measuring.
std::optional<Exit> check_module(const Parsed& p, Io& io, RunRequest& run);

}  // namespace cli
