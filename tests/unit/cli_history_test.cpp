// This computer's record through the command line: every run kept whatever counted, a counted
// result well below this computer's best noted in every format and still counted, a record that
// cannot be used costing one line and never the run, and `zorvan history` in every format.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/run_history.h"
#include "tests/support/files.h"
#include "tests/unit/cli_fixture.h"

namespace {

using cli_test::Cli;
using cli_test::contains;
using cli_test::csv_rows;
using cli_test::kStart;
using cli_test::Result;
using cli_test::row_of;

size_t lines_in(const std::string& s) { return static_cast<size_t>(std::count(s.begin(), s.end(), '\n')); }

size_t count_of(const std::string& s, const std::string& part) {
  size_t n = 0;
  for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) ++n;
  return n;
}

// Two runs of addition: the first counts 1000, the second 700 (30 % below it) and counts too, with
// the note; a third that does not count keeps its measured rate and reason. History lists all.
TEST_F(Cli, ACountedResultWellBelowThisComputersBestCountsWithTheNote) {
  const std::string note = "30.0 % below this computer's best of " + cli::date_text(kStart);
  bench.canned = {1000};
  ASSERT_EQ(0, call({"run", "addition"}).status);
  bench.canned = {700};
  Result r = call({"run", "addition"});
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_TRUE(contains(row_of(r.out, "addition"), "  note: " + note)) << r.out;
  bench.canned = {700};
  r = call({"run", "addition", "--format", "csv"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(note, csv_rows(r.out).at(0).at("note"));
  EXPECT_EQ("700", csv_rows(r.out).at(0).at("result"));
  bench.canned = {700};
  r = call({"run", "addition", "--format", "json"});
  EXPECT_TRUE(cli_test::valid_json(r.out)) << r.out;
  EXPECT_TRUE(contains(r.out, "\"result\":700,") && contains(r.out, ",\"below_best\":30.0,\"note\":\"" + note + "\""))
      << r.out;
  // Within the margin, or where nothing counted before: no note.
  bench.canned = {960};
  EXPECT_FALSE(contains(call({"run", "addition"}).out, "note:"));
  bench.canned = {500};
  bench.paces = {pace_of(slices(20, 1000) + slices(20, 200))};
  r = call({"run", "addition", "--retries", "0"});
  EXPECT_EQ(3, r.status);
  EXPECT_FALSE(contains(r.out, "note:")) << "a result that did not count is set beside nothing";

  r = call({"history", "--format", "json"});
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_TRUE(cli_test::valid_json(r.out)) << r.out;
  EXPECT_EQ(6u, count_of(r.out, "{\"started\":")) << r.out;
  EXPECT_TRUE(contains(r.out, "\"result\":1000,") && contains(r.out, "\"best\":true"));
  EXPECT_TRUE(contains(r.out, "\"result\":null,\"min\":null,\"median\":null,\"max\":null,\"runs\":0,") &&
              contains(r.out, "\"status\":\"not counted\",\"reason\":\"its speed changed during the test"))
      << r.out;
  const auto rows = csv_rows(call({"history", "--format", "csv"}).out);
  ASSERT_EQ(6u, rows.size());
  EXPECT_EQ("true", rows[0].at("best"));
  EXPECT_EQ(note, rows[1].at("note"));
  EXPECT_EQ("command line", rows[1].at("from"));
  EXPECT_EQ("", rows[5].at("result"));
  EXPECT_NE("", rows[5].at("measured"));
  const std::string text = call({"history"}).out;
  EXPECT_TRUE(contains(text, "6 runs on record in " + history_file())) << text;
  EXPECT_TRUE(contains(text, "this computer's best")) << text;
}

// The page draws one plot for each test on record, counted points filled and the others hollow,
// the best ringed; nothing in it runs or loads.
TEST_F(Cli, HistoryDrawsAPlotForEachTestOnRecord) {
  bench.canned = {1000, 5000};
  ASSERT_EQ(0, call({"run", "addition", "quicksort"}).status);
  bench.canned = {700};
  bench.paces = {pace_of(slices(20, 1000) + slices(20, 200))};
  call({"run", "addition", "--retries", "0"});
  const Result r = call({"history", "--format", "html"});
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_TRUE(contains(r.out, "default-src 'none'"));
  EXPECT_FALSE(contains(r.out, "<script"));
  EXPECT_TRUE(contains(r.out, "<section id=\"addition\">") && contains(r.out, "<section id=\"quicksort\">"));
  EXPECT_FALSE(contains(r.out, "<section id=\"multiplication\">"));
  // Besides the legend's (whose best is a counted point too): two counted, one not, two best.
  EXPECT_EQ(4u, count_of(r.out, "class=\"counted\""));
  EXPECT_EQ(2u, count_of(r.out, "class=\"not-counted\""));
  EXPECT_EQ(3u, count_of(r.out, "class=\"best\""));
}

// A record in a folder that others may write is not used: one line says so, the run measures
// and prints as ever, and the record stays as it was.
TEST_F(Cli, ARecordThatCannotBeUsedCostsOneLineAndNeverTheRunAsRootAndUnprivileged) {
  bench.canned = {1000};
  ASSERT_EQ(0, call({"run", "addition"}).status);
  const std::string before = read_file(history_file());
  ASSERT_EQ(0, chmod(path("state").c_str(), 0777));
  bench.canned = {500};
  const Result r = call({"run", "addition"});
  EXPECT_EQ(0, r.status);
  EXPECT_TRUE(contains(row_of(r.out, "addition"), " 500 ")) << r.out;
  EXPECT_FALSE(contains(r.out, "note:"));
  EXPECT_EQ(1u, lines_in(r.err)) << r.err;
  EXPECT_TRUE(contains(r.err, "zorvan: this computer's record is not kept: " + history_file())) << r.err;
  EXPECT_EQ(before, read_file(history_file()));
  EXPECT_EQ(1, call({"history"}).status);
}

// Lines that are no runs are skipped with one warning; a cut last line is left out silently.
TEST_F(Cli, HistorySkipsWhatIsNoRunWithOneWarning) {
  bench.canned = {1000};
  ASSERT_EQ(0, call({"run", "addition"}).status);
  const std::string line = read_file(history_file());
  write_file(history_file(), "{\"foreign\":1}\n" + line + "not json\n" + line + line.substr(0, 40));
  const Result r = call({"history", "--format", "csv"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(2u, csv_rows(r.out).size());
  EXPECT_EQ(
      "zorvan: " + history_file() + ": 2 lines that are no runs of this record were skipped (the first is line 1)\n",
      r.err);
}

// --forget asks on a terminal and empties only on yes; without a terminal it needs --yes.
TEST_F(Cli, ForgetAsksOrNeedsYes) {
  bench.canned = {1000};
  ASSERT_EQ(0, call({"run", "addition"}).status);
  const std::string kept = read_file(history_file());
  EXPECT_EQ(2, call({"history", "--forget"}).status);
  EXPECT_EQ(2, call({"history", "--yes"}).status);
  for (const char* answer : {"n\n", "", "y\n"}) {
    SCOPED_TRACE(answer);
    write("answer", answer);
    const int fd = open(path("answer").c_str(), O_RDONLY);
    const Result r = call({"history", "--forget"}, true, fd, true);
    close(fd);
    const bool yes = answer[0] == 'y';
    EXPECT_EQ(yes ? 0 : 1, r.status) << r.err;
    EXPECT_TRUE(contains(r.err, "Forget the 1 run on record in " + history_file() + "? [y/N] ")) << r.err;
    EXPECT_EQ(yes ? "" : kept, read_file(history_file()));
  }
  write_file(history_file(), kept);
  EXPECT_EQ(0, call({"history", "--forget", "--yes"}).status);
  EXPECT_EQ("", read_file(history_file()));
}

}  // namespace
