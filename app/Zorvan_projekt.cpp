// The program's entry point: with arguments the command line, without them the application
// object, the main window and the message loop.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "app/Zorvan.h"
#include "app/zorvan_icon.xpm"
#include "bench/Zorvan_test_okno.h"
#include "bench/bench_table.h"
#include "bench/interference.h"
#include "bench/window_bench.h"
#include "cli/cli.h"
#include "cli/interrupt.h"
#include "db/catalogue_place.h"
#include "platform/display.h"
#include "platform/tick_count.h"

int main(int argc, char** argv) {
  // A signal that comes while the command line starts waits for the command (cli/interrupt.h).
  if (argc > 1) cli::hold_stop_signals();
  if (const std::optional<std::string> why = use_environment_language(ExtractFilePath(Application->ExeName())))
    std::fprintf(stderr, "zorvan: %s\n", cli::printable(*why).c_str());
  if (argc > 1) {
    // What the standard library throws (memory running out) ends the command line in one
    // line, as the window shows it in a box.
    try {
      bench::ProcInterferenceMeter meter;
      TestWindowBench bench(bench::test_table<TickClock, TForm2>(), meter, true);
      cli::Io io{std::cout, std::cerr, isatty(STDERR_FILENO) == 1, bench};
      io.in_is_terminal = isatty(STDIN_FILENO) == 1;
      return cli::cli_main(argc, argv, io);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "zorvan: %s\n", e.what());
      return cli::kExitFailure;
    }
  }
  std::string why;
  if (!open_x_display(why)) {
    std::fprintf(stderr, "zorvan: %s\n", why.c_str());
    return cli::kExitFailure;
  }
  try {
    Application->Initialize();
    Application->Title = "Zorvan Benchmark";
    Application->SetIcon(zorvan_icon_xpm);
    // Each run makes a test window of its own (priprav_testovaci_okno) and destroys it.
    Application->CreateForm(Form1);
    Application->Run();
    Form1 = nullptr;
  } catch (const std::exception& e) {
    Application->ShowException(e);
  } catch (...) {
    Application->ShowException(std::runtime_error(""));
  }
  return 0;
}
