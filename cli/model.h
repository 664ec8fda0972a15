// What `zorvan run` and `zorvan report` hand to a reporter: one schema for both commands.
// Each prints modules, each with the seven texts that describe a computer and twelve
// figures under fixed keys: the ten tests (bench/tests.h) and the two scores.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "bench/bench_table.h"
#include "bench/outcome.h"
#include "bench/runner.h"
#include "bench/summary.h"
#include "db/history.h"
#include "db/module_texts.h"
#include "db/moduly.h"

namespace cli {

// Rates count operations per second; scores are points computed from them.
inline constexpr const char* kRateUnit = "operations per second";
inline constexpr const char* kScoreUnit = "points";

// One of the twelve figures of a module, in the order every format prints them.
struct Figure {
  const char* key;    // the test's key, or cpu_score / gfx_score
  const char* label;  // the window's name of the test in the reader's language, or the English name of the score
  result::Index index;
  bool is_score;
};

inline constexpr int kFigureCount = bench::kTestCount + 2;
std::array<Figure, kFigureCount> figures();

// Where a module keeps the rate of a test of bench::kTests.
result::Index result_slot(const bench::Test& test);

// A figure as it is written: rates are signed 32-bit numbers everywhere, scores unsigned sums.
int64_t figure_value(const modul& m, const Figure& f);

// One module as both commands describe it.
struct ModuleView {
  std::string file;                                 // the system's bytes; may be empty (a run that saves nothing)
  std::array<std::string, kModuleTextCount> texts;  // UTF-8, without the line end a loaded text keeps
  modul record{};                                   // the ten results and both scores
};

// The seven texts of a record in UTF-8, each without the line end the module reader keeps.
std::array<std::string, kModuleTextCount> texts_of_record(const modul& m);

// What a command prints before its modules.
struct Header {
  std::string version;
  std::string command;                 // "run" or "report"
  std::optional<std::string> started;  // ISO 8601 with offset, for a run
  bool relative = false;               // report -r: ratios to the first module
  // A run's X server process (Xvfb, Xorg, Xwayland, ...) and the processors' frequency scaling
  // ("schedutil, 400–4700 MHz"); empty when not known or not there.
  std::optional<std::string> x_server, cpu_scaling;
  // A run's: whether other programs' load could be measured here at all.
  std::optional<bool> interference_measurable;
  // A run's: the screen its drawing tests drew on; nothing without a display, or when it
  // ran none of them.
  std::optional<bench::ScreenSize> screen;
};

// A screen as X writes it, width x height x depth: "1280x1024x24".
std::string screen_text(const bench::ScreenSize& s);

// ---- zorvan run -------------------------------------------------------------------------

// One test of a run as the reporters print it (bench/summary.h); its status by the key name
// every format writes.
using bench::percent_rounded_down;
using bench::percent_rounded_up;
using bench::TestStatus;
using bench::TestSummary;
using bench::TryFigures;
const char* status_name(TestStatus s);

using bench::machine_unsteady_sentence;

// A score of a group that is not complete is no score.
struct ScoreFigures {
  std::optional<uint32_t> value;
  std::string reason;  // when there is no value
};

// The ratio of a figure to the first module's, nothing where that one is 0.
std::optional<double> ratio_of(const modul& m, const modul& base, const Figure& f);

}  // namespace cli
