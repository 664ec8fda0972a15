// What a test is, apart from how it runs: what the window, the command line and the reports
// call it and its group; a module keeps its rate at its row's place in kMeasuredResults (db/modul.h). The ten tests
// themselves are declared in bench/bench_table.h, each once with its timed function.
#pragma once

namespace bench {

constexpr int kTestCount = 10;
constexpr int kCpuTestCount = 4;  // rows 0..3; rows 4..9 draw

enum class Group { kProcessor, kDrawing };

struct Test {
  const char* key;     // the command line's name of the test
  // Czech, UTF-8; shown through tr() in the reader's language.
  const char* label;   // the check box caption and the reports' name of the test
  const char* status;  // the status text while the test runs (a drawing test's under the test window)
  Group group;
  constexpr bool draws() const { return group == Group::kDrawing; }  // needs the test window
};

}  // namespace bench
