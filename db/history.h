// This computer's record: every run, from the window and from `zorvan run`, as one line of JSON
// (JSON Lines) in $XDG_STATE_HOME/zorvan/history.jsonl, and the yardstick it gives a new result:
// the best counted result on record for this computer, and how far below it a result fell.
// The folder and the file follow the rule of private files (db/safe_save.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/machine.h"
#include "db/safe_save.h"

namespace history {

// The value of the key "zorvan_history" that every line of the record starts with: a line
// without it, or with another value, is not a run of this format and is skipped.
constexpr int kFormatVersion = 1;

// The record keeps the newest runs within both bounds: a run of all ten tests takes about
// 6.5 KiB (their paces most of it: a test takes 500-650 bytes, the run's facts 300), so 4 MiB
// hold some 600 of them, and 1000 runs of one test about 0.9 MiB. An append that goes beyond
// either rewrites the record without its oldest runs.
struct Bound {
  size_t runs = 1000;
  size_t bytes = 4 * 1024 * 1024;
};

// How long an append waits for another program's append or rewrite of the record.
constexpr int kLockWaitMs = 10000;

// A result counts as below this computer's best when it falls more than this share below it
// (docs/performance.md, "This computer's record").
constexpr double kMarginPercent = 5.0;

struct Screen {
  int width = 0, height = 0, depth = 0;
  bool operator==(const Screen& o) const { return width == o.width && height == o.height && depth == o.depth; }
};

// The computer a run measured: what the module form would describe (db/machine.h), the
// kernel's release, and the machine's id as a key of this program's own (a hash of
// /etc/machine-id, which its manual asks never to be shown as it is).
struct Computer {
  std::string machine, cpu, gpu, memory, os, kernel;
};

// One test of a run, after all its repetitions: its result when it counted, else why not; the
// evidence either way.
struct TestRecord {
  std::string test;  // the test's key (bench/tests.h)
  bool counted = false;
  int32_t result = 0, min = 0, max = 0;  // when counted: the median, least and most of the counted repetitions
  int runs = 0;                          // repetitions that counted
  int tries_not_counted = 0;
  std::optional<int32_t> measured;     // the rate by the measurement rule, counted or not
  std::optional<double> steadiness;    // percent
  std::optional<double> interference;  // percent
  std::vector<int64_t> pace;           // operations per second of each quarter second
  std::string reason;                  // why it did not count, in English; empty when counted
};

struct RunRecord {
  int64_t time = 0;  // when the run started, seconds since 1970 (UTC)
  std::string version;
  std::string from;  // "window" or "command line"
  Computer computer;
  std::string x_server;          // of a run with drawing tests
  std::optional<Screen> screen;  // likewise
  std::optional<double> machine_unsteady;
  std::vector<TestRecord> tests;
};

// The record's line of a run, with its line end; and a run read back from a line, nothing for a
// line of another format, a damaged one or one that breaks the record's bounds.
std::string line_of(const RunRecord& run);
std::optional<RunRecord> run_of_line(std::string_view line);

// Where the record lives: $XDG_STATE_HOME/zorvan/ when that is absolute, else
// ~/.local/state/zorvan/ (with its trailing '/'); empty without a home.
std::string folder_of(const char* xdg_state_home, const char* home);
std::string file_in(const std::string& folder);
// Both for this process, from its environment.
std::string this_users_file();

// This computer, from the description the module form starts with and the files under root.
Computer this_computer(const MachineDescription& machine, const std::string& root);

struct Record {
  std::vector<RunRecord> runs;  // oldest first
  int skipped = 0;              // whole lines that were no run of this format
  int first_skipped = 0;        // the line number of the first of them
};

// The runs on record; none, without a word, where there is no record yet. A last line without
// its line end is one being written or cut short, and is left out. Reads at most bound.bytes of
// the record's end.
FileResult read(const std::string& file, Record& out, const Bound& bound = {});
// Appends the run's line with one write, its folder made where missing, under the lock that
// every append and rewrite of the record takes; beyond a bound, the record is rewritten with
// its newest runs that keep within both, as a save replaces a file (db/safe_save.h).
FileResult append(const std::string& file, const RunRecord& run, const Bound& bound = {});
// Empties the record under the same lock.
FileResult forget(const std::string& file);

// The yardstick: the facts that make a run of a test one on the same computer, and the best
// counted result of a test on the same computer among `earlier` runs.
bool same_computer(const RunRecord& a, const RunRecord& b, bool draws);
struct Best {
  int32_t result = 0;
  int64_t time = 0;  // of the run that counted it
};
std::optional<Best> best_of(const std::vector<RunRecord>& earlier, const RunRecord& now, const std::string& test,
                            bool draws);

// A counted result more than kMarginPercent below the best before it: how far below, in percent.
struct BelowBest {
  double percent = 0;
  Best best;
};
std::optional<BelowBest> below_best(const std::vector<RunRecord>& earlier, const RunRecord& now,
                                    const std::string& test, bool draws, int32_t result);

}  // namespace history
