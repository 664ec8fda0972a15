// The command line through its entry point: the real test table on a scripted clock and a
// recording window, captured streams, fixture trees for the machine description.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench/test_table.h"
#include "cli/cli.h"
#include "cli/format.h"
#include "cli/machine.h"
#include "db/cp1250.h"
#include "db/module_file.h"
#include "db/moduly.h"
#include "tests/support/recording_window.h"
#include "tests/support/fake_clock.h"
#include "tests/support/module_fixtures.h"
#include "tests/support/scripted_interference.h"
#include "tests/support/temp_folder.h"

namespace {

using Table = bench::TestDef<FakeClock, RecordingWindow>;
const Table* table() { return bench::test_table<FakeClock, RecordingWindow>(); }

// The line of the output (without its line end) whose first column is the word, padded with
// blanks; empty when there is none.
std::string row_of(const std::string& out, const std::string& word)
{
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(word + " ", 0) == 0)
            return line;
    return "";
}

bool ends_with(const std::string& s, const std::string& end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Runs the real rows on the scripted clock, each ending after a few checks and a measured
// interval of its own, so that every test gets a rate of its own; or hands out canned rates.
class ScriptedBench : public bench::Workbench {
 public:
  bool display = true;
  std::string vendor = "The X.Org Foundation";
  std::deque<int32_t> canned;      // used first when not empty
  std::set<std::string> off_screen;  // drawing tests whose window leaves the screen
  std::vector<std::string> ran;    // keys, in order
  std::vector<int32_t> returned;   // rates, in order
  int windows_opened = 0, windows_closed = 0;
  std::optional<int> server = 4321;
  ScriptedInterference load;

  bool can_draw(std::string& why) override {
    if (!display) why = "no X display: DISPLAY is not set";
    return display;
  }
  void open_test_window() override { ++windows_opened; }
  void close_test_window() override { ++windows_closed; }
  bool watch_test_window() override { return true; }
  bool test_window_stayed_visible() override { return !off_screen.count(ran.back()); }
  void process_test_window() override {}
  int32_t run_test(int row) override {
    EXPECT_TRUE(load.measuring()) << "a test runs inside its load measurement";
    ran.push_back(table()[row].key);
    int32_t rate;
    if (!canned.empty()) {
      rate = canned.front();
      canned.pop_front();
    } else {
      constexpr uint32_t kChecks = 199;  // two hundred steps of quicksort: enough for a rate above 0
      FakeClock::reset();
      FakeClock::jump_read = kChecks + 2;
      FakeClock::jump_to = 10000 + 1000 * row;
      RecordingWindow w(200, 100);
      rate = table()[row].run(table()[row].draws ? &w : nullptr);
    }
    returned.push_back(rate);
    return rate;
  }
  std::optional<int> x_server_pid() override { return server; }
  std::string x_server_vendor() override { return display ? vendor : ""; }
  int32_t now_ms() override { return 0; }
  bench::InterferenceMeter& interference() override { return load; }
};

struct Result {
  int status;
  std::string out, err;
};

class Cli : public TempFolderTest {
 protected:
  void SetUp() override {
    std::memset(moduly, 0, sizeof moduly);
    TempFolderTest::SetUp();
  }

  Result call(std::vector<std::string> args, bool terminal = false) {
    args.insert(args.begin(), "zorvan");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    std::ostringstream out, err;
    cli::Io io{out, err, terminal, bench, root_};
    const int status = cli::cli_main(static_cast<int>(argv.size()), argv.data(), io);
    return {status, out.str(), err.str()};
  }

  std::string write(const std::string& name, const std::string& bytes) const {
    const std::string p = path(name);
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  static std::string bytes_of(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  ScriptedBench bench;
  std::string root_ = "/nonexistent";
};

TEST_F(Cli, WrongCommandLinesSayWhatIsWrongInOneLineAndRunNothing) {
  const struct {
    std::vector<std::string> args;
    int status;
    const char* says;
  } cases[] = {
      {{}, 2, "no command"},
      {{"bench"}, 2, "unknown command 'bench'"},
      {{"--verbose"}, 2, "unknown option '--verbose'"},
      {{"run", "--fast"}, 2, "unknown option '--fast' for 'run'"},
      {{"run", "-r"}, 2, "unknown option '-r' for 'run'"},
      {{"run", "quicksort", "blit"}, 2, "unknown test 'blit'"},
      {{"run", "QuickSort"}, 2, "unknown test 'QuickSort'"},
      {{"run", "--repeat"}, 2, "--repeat needs a value"},
      {{"run", "--repeat", "0"}, 2, "from 1 to 100, not '0'"},
      {{"run", "--repeat", "101"}, 2, "not '101'"},
      {{"run", "--repeat=-1"}, 2, "not '-1'"},
      {{"run", "--repeat", "3x"}, 2, "not '3x'"},
      {{"run", "--repeat", "99999999999"}, 2, "not '99999999999'"},
      {{"run", "--format", "xml"}, 2, "text, csv or json, not 'xml'"},
      {{"run", "--help=yes"}, 2, "--help takes no value"},
      {{"run", "--nickname", "Pepa"}, 2, "use it with --save-module"},
      {{"run", "cpu", "--save-module", "m.zvn", "--nickname", "P"}, 2, "needs all ten tests"},
      {{"run", "--save-module", "m.zvn"}, 2, "needs --nickname"},
      {{"run", "--save-module", "m.zvn", "--nickname", ""}, 2, "needs --nickname"},
      {{"run", "--save-module", "m.zvn", "--nickname", "a\nb"}, 2, "--nickname must be one line"},
      {{"run", "--save-module", "m.zvn", "--nickname", "P", "--cpu", ""}, 2, "--cpu must not be empty"},
      {{"run", "--save-module", "m.zvn", "--nickname", "P", "--cpu", "c", "--gpu", "g", "--memory", "m"}, 1,
       "cannot find out the operating system of this computer; give it with --os"},
      {{"report"}, 2, "at least one module"},
      {{"report", "--format", "html", "a.zvn"}, 2, "not 'html'"},
      {{"report", "--rel"}, 2, "unknown option '--rel' for 'report'"},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    const Result r = call(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(r.err.rfind("zorvan: ", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(bench.ran.empty());
  }
}

TEST_F(Cli, HelpAndVersionPrintAndRunNothing) {
  const struct {
    std::vector<std::string> args;
    const char* starts;
  } cases[] = {
      {{"--help"}, "Usage: zorvan "},
      {{"-h"}, "Usage: zorvan "},
      {{"run", "--help"}, "Usage: zorvan run "},
      {{"run", "addition", "-h", "--repeat", "3"}, "Usage: zorvan run "},
      {{"report", "--help"}, "Usage: zorvan report "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const Result r = call(c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind(c.starts, 0), 0u) << r.out;
    EXPECT_EQ(r.err, "");
  }
  const Result v = call({"--version"});
  EXPECT_EQ(v.status, 0);
  // "zorvan" and a version of dotted numbers on one line.
  ASSERT_EQ(v.out.rfind("zorvan ", 0), 0u) << v.out;
  const std::string version = v.out.substr(7);
  ASSERT_GT(version.size(), 1u);
  EXPECT_EQ(version.find_first_not_of("0123456789."), version.size() - 1) << v.out;
  EXPECT_EQ(version.back(), '\n');
  EXPECT_TRUE(std::isdigit(version[0]) && version.find('.') != std::string::npos) << v.out;
  EXPECT_TRUE(bench.ran.empty());
}

// Each test's rate lands under its own key and in its own result: the rates of the scripted
// clock differ from test to test, so a row bound to another row's index shows up.
TEST_F(Cli, RunPrintsEachRateUnderItsKeyAndScoresThemAsTheWindowDoes) {
  const Result r = call({"run", "gfx", "transposition", "quicksort", "cpu", "--format", "csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(bench.ran.size(), 10u);
  std::istringstream lines(r.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "test,label,result,min,median,max,runs,skipped,interference\r");
  modul expected{};
  for (int i = 0; i < bench::kTestCount; ++i) {
    ASSERT_TRUE(std::getline(lines, line));
    const std::string rate = std::to_string(bench.returned[i]);
    EXPECT_EQ(bench.ran[i], table()[i].key) << "tests run in the window's order";
    EXPECT_EQ(line, std::string(table()[i].key) + "," + table()[i].label + "," + rate + "," + rate + "," + rate + "," +
                        rate + ",1,,0.0\r");
    EXPECT_GT(bench.returned[i], 0);
    expected.vysledek[kMeasuredResults[i]] = static_cast<uint32_t>(bench.returned[i]);
  }
  EXPECT_EQ(std::set<int32_t>(bench.returned.begin(), bench.returned.end()).size(), 10u) << "rates must differ";
  spocitej_body_modulu(expected);
  ASSERT_NE(expected.vysledek[result::kMarks], 0u);
  ASSERT_NE(expected.vysledek[result::kMarksGfx], 0u);
  std::getline(lines, line);
  EXPECT_EQ(line, "cpu_score,processor score," + std::to_string(expected.vysledek[result::kMarks]) + ",,,,,,\r");
  std::getline(lines, line);
  EXPECT_EQ(line, "gfx_score,graphics score," + std::to_string(expected.vysledek[result::kMarksGfx]) + ",,,,,,\r");
  EXPECT_FALSE(std::getline(lines, line));
  EXPECT_EQ(bench.windows_opened, 1);
  EXPECT_EQ(bench.windows_closed, 1);
  // The window's record of this computer is the window's business.
  for (uint32_t v : moduly[0].vysledek) EXPECT_EQ(v, 0u);
  // Each measurement knew whether it draws, and drawing ones knew the X server.
  ASSERT_EQ(bench.load.begun.size(), 10u);
  for (const bench::Subject& m : bench.load.begun) {
    EXPECT_EQ(m.draws, table()[m.row].draws);
    EXPECT_EQ(m.x_server_pid, m.draws ? std::optional<int>(4321) : std::nullopt);
  }
}

// The runs of addition spread widely, which is a warning; those of multiplication do not.
TEST_F(Cli, RepeatKeepsTheMedianAndShowsTheSpreadInEachFormat) {
  const struct {
    const char* format;
    std::string out;
  } cases[] = {
      {"text",
       "addition        Sčítání čísel                      200    0.3 %  (min 100, max 300, 3 runs)\n"
       "multiplication  Násobení čísel                    1000    1.0 %  (min 980, max 1010, 3 runs)\n"
       "processor score                           n/a (needs the four processor tests)\n"
       "graphics score                            n/a (needs the six drawing tests)\n"},
      {"csv",
       "test,label,result,min,median,max,runs,skipped,interference\r\n"
       "addition,Sčítání čísel,200,100,200,300,3,,0.3\r\n"
       "multiplication,Násobení čísel,1000,980,1000,1010,3,,1.0\r\n"
       "cpu_score,processor score,,,,,,,\r\n"
       "gfx_score,graphics score,,,,,,,\r\n"},
      {"json",
       "{\"tests\":[\n"
       "{\"test\":\"addition\",\"label\":\"Sčítání čísel\",\"result\":200,\"min\":100,\"median\":200,\"max\":300,"
       "\"runs\":[300,100,200],\"interference\":0.3},\n"
       "{\"test\":\"multiplication\",\"label\":\"Násobení čísel\",\"result\":1000,\"min\":980,\"median\":1000,"
       "\"max\":1010,\"runs\":[1010,980,1000],\"interference\":1.0}\n"
       "],\"scores\":{\"processor\":null,\"graphics\":null}}\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    bench.canned = {300, 100, 200, 1010, 980, 1000};
    // The figure shown is the largest of the runs behind the result, rounded up.
    bench.load.figures[2] = {ScriptedInterference::percent(0.21), ScriptedInterference::percent(0.0),
                             ScriptedInterference::percent(0.3)};
    bench.load.figures[3] = {ScriptedInterference::percent(1.0)};
    const Result r = call({"run", "multiplication", "addition", "--repeat", "3", "--format", c.format});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "zorvan: warning: the counted runs of addition differ by 100.0 % of their median (more than 5 %)\n");
  }
}

TEST(CliFormat, SpreadCsvAndJson) {
  const struct {
    std::vector<int32_t> rates;
    int32_t min, median, max;
  } spreads[] = {
      {{7}, 7, 7, 7}, {{4, 1, 3, 2}, 1, 2, 4}, {{5, 5, 1}, 1, 5, 5}, {{-3, 2147483647, 0}, -3, 0, 2147483647}};
  for (const auto& s : spreads) {
    const cli::Spread got = cli::spread_of(s.rates);
    EXPECT_EQ(got.min, s.min);
    EXPECT_EQ(got.median, s.median);
    EXPECT_EQ(got.max, s.max);
  }
  const struct {
    std::string in, csv, json;
  } texts[] = {
      {"plain", "plain", "\"plain\""},
      {"a,b", "\"a,b\"", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\"", "\"say \\\"hi\\\"\""},
      {"two\r\nlines\n", "\"two\r\nlines\n\"", "\"two\\r\\nlines\\n\""},
      {std::string("nul\0\x1A\x7F\t\\", 8), std::string("nul\0\x1A\x7F\t\\", 8), "\"nul\\u0000\\u001a\\u007f\\t\\\\\""},
      {"Jiří Čermák", "Jiří Čermák", "\"Jiří Čermák\""},
  };
  for (const auto& t : texts) {
    EXPECT_EQ(cli::csv_field(t.in), t.csv);
    EXPECT_EQ(cli::json_string(t.in), t.json);
  }
  EXPECT_EQ(cli::utf8_prefix("Čůčkovaťěšíčžýáéúů", 4), "Čůčk");
  EXPECT_EQ(cli::column("Příliš žluťoučký kůň", 8), "Příliš …");
  EXPECT_EQ(cli::column("kůň", 5, true), "  kůň");
}

// A drawing test whose window left the screen measured nothing: it shows no rate, stores
// none, and a module cannot be saved from it.
TEST_F(Cli, ATestWhoseWindowLeftTheScreenShowsNoRateAndSavesNoModule) {
  bench.off_screen = {"ellipses"};
  const Result r = call({"run", "rectangles", "ellipses", "--repeat", "3"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(bench.ran, (std::vector<std::string>{"rectangles", "rectangles", "rectangles", "ellipses", "ellipses",
                                                 "ellipses"}));
  const std::string ellipses = row_of(r.out, "ellipses");
  EXPECT_NE(ellipses.find(" Elipsy "), std::string::npos) << r.out;
  EXPECT_NE(ellipses.find(" n/a "), std::string::npos) << r.out;
  EXPECT_TRUE(ends_with(ellipses, " 0.0 %  not counted: the test window was not wholly visible"))
      << r.out;
  EXPECT_NE(r.out.find("graphics score                            n/a"), std::string::npos) << r.out;

  const Result save = call({"run", "--save-module", path("m.zvn"), "--nickname", "P", "--cpu", "c", "--gpu", "g",
                            "--memory", "m", "--os", "o"});
  EXPECT_EQ(save.status, 1);
  EXPECT_EQ(save.err, "zorvan: module not saved: not counted: ellipses (the test window was not wholly visible)\n");
  EXPECT_FALSE(std::filesystem::exists(path("m.zvn")));
}

// Each test's interference stands beside its rate; above 5 % the rate is not shown or stored
// and the figure is named; a figure that could not be read leaves the rate counted.
TEST_F(Cli, InterferenceIsShownAndATestAboveTheLimitIsNotCounted) {
  using I = ScriptedInterference;
  const struct {
    const char* format;
    std::vector<std::string> lines;
  } cases[] = {
      {"text",
       {"quicksort       Třídění pole - Quicksort          1000    5.0 %\n",
        "transposition   Transponování matice              2000        -\n",
        "addition        Sčítání čísel                      n/a   37.0 %  not counted: other programs took 37.0 % of its "
        "time, more than 5 %\n",
        "multiplication  Násobení čísel                     n/a    5.1 %  not counted: other programs took 5.1 % of its "
        "time, more than 5 %\n",
        "rectangles      Obdélníky                         5000    0.4 %  (the X server not measured)\n",
        "processor score                           n/a (needs the four processor tests)\n"}},
      {"csv",
       {"quicksort,Třídění pole - Quicksort,1000,1000,1000,1000,1,,5.0\r\n",
        "transposition,Transponování matice,2000,2000,2000,2000,1,,\r\n",
        "addition,Sčítání čísel,,,,,0,\"not counted: other programs took 37.0 % of its time, more than 5 %\",37.0\r\n",
        "rectangles,Obdélníky,5000,5000,5000,5000,1,,0.4\r\n"}},
      {"json",
       {"{\"test\":\"transposition\",\"label\":\"Transponování matice\",\"result\":2000,\"min\":2000,\"median\":2000,"
        "\"max\":2000,\"runs\":[2000],\"interference\":null}",
        "{\"test\":\"addition\",\"label\":\"Sčítání čísel\",\"skipped\":\"not counted: other programs took 37.0 % of its "
        "time, more than 5 %\",\"interference\":37.0}",
        "\"runs\":[5000],\"interference\":0.4,\"x_server_measured\":false}"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    bench.canned = {1000, 2000, 3000, 4000, 5000};
    bench.load.figures[0] = {I::percent(5.0)};
    bench.load.figures[1] = {std::nullopt};
    bench.load.figures[2] = {I::percent(36.91)};
    bench.load.figures[3] = {I::percent(5.01)};
    bench.load.figures[4] = {I::percent(0.4, false)};
    const Result r = call({"run", "cpu", "rectangles", "--format", c.format});
    EXPECT_EQ(r.status, 0);
    for (const std::string& l : c.lines) EXPECT_NE(r.out.find(l), std::string::npos) << l << "\n" << r.out;
    EXPECT_EQ(r.err, "");
  }
}

// With --repeat the result is the median of the counted runs; a module is saved only when
// every test counted.
TEST_F(Cli, RepeatCountsOnlyUndisturbedRunsAndSaveNeedsEveryTestCounted) {
  using I = ScriptedInterference;
  bench.canned = {100, 900, 110};
  bench.load.figures[2] = {I::percent(0), I::percent(40), I::percent(1)};
  const Result r = call({"run", "addition", "--repeat", "3"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1),
            "addition        Sčítání čísel                      100    1.0 %  (min 100, max 110, 2 runs; 1 more not "
            "counted)\n");
  EXPECT_EQ(r.err, "zorvan: warning: the counted runs of addition differ by 10.0 % of their median (more than 5 %)\n");

  const std::string file = write("old.zvn", "the module saved before\r\n");
  bench.canned = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  bench.load.figures[2] = {I::percent(37)};
  bench.off_screen = {"pixels"};
  const Result save = call({"run", "--save-module", file, "--nickname", "P", "--cpu", "c", "--gpu", "g", "--memory",
                            "m", "--os", "o"});
  EXPECT_EQ(save.status, 1);
  EXPECT_EQ(save.err,
            "zorvan: module not saved: not counted: addition (other programs took 37.0 % of its time, more than 5 %), "
            "pixels (the test window was not wholly visible)\n");
  EXPECT_EQ(bytes_of(file), "the module saved before\r\n");
}

TEST_F(Cli, WithoutADisplayDrawingTestsAreSkippedWithTheReason) {
  bench.display = false;
  const Result all = call({"run"});
  EXPECT_EQ(all.status, 0);
  EXPECT_EQ(bench.ran, (std::vector<std::string>{"quicksort", "transposition", "addition", "multiplication"}));
  for (int i = bench::kCpuTestCount; i < bench::kTestCount; ++i) {
    const std::string key = table()[i].key;
    EXPECT_TRUE(ends_with(row_of(all.out, key), " skipped: no X display: DISPLAY is not set")) << key << "\n" << all.out;
  }
  EXPECT_NE(all.out.find("graphics score                            n/a"), std::string::npos) << all.out;

  bench.ran.clear();
  const Result json = call({"run", "rectangles", "addition", "--format", "json"});
  EXPECT_EQ(json.status, 0);
  EXPECT_NE(json.out.find("{\"test\":\"rectangles\",\"label\":\"Obdélníky\",\"skipped\":\"no X display: DISPLAY is not "
                          "set\",\"interference\":null}"),
            std::string::npos)
      << json.out;

  const Result none = call({"run", "gfx"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "zorvan: no test could run\n");
  EXPECT_EQ(bench.ran, std::vector<std::string>{"addition"});

  const Result save = call({"run", "--save-module", path("m.zvn"), "--nickname", "P"});
  EXPECT_EQ(save.status, 1);
  EXPECT_EQ(save.err, "zorvan: cannot save a module without the drawing tests: no X display: DISPLAY is not set\n");
  EXPECT_FALSE(std::filesystem::exists(path("m.zvn")));
}

// A machine described by files under a folder of the test's own.
struct MachineTree {
  std::string name;
  std::vector<std::pair<std::string, std::string>> files;
  std::string x_vendor;
  cli::MachineDescription expected;
};

std::vector<MachineTree> machine_trees() {
  const std::string cpuinfo =
      "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM) i5-8400   CPU @ 2.80GHz\n\n"
      "processor\t: 1\nmodel name\t: Something Else\n";
  const std::string meminfo = "MemFree:         1000 kB\nMemTotal:       16303764 kB\n";
  const std::string os = "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n";
  return {
      {"a desktop with an Intel card",
       {{"proc/cpuinfo", cpuinfo},
        {"proc/meminfo", meminfo},
        {"etc/os-release", os},
        {"sys/class/drm/card0-HDMI-A-1/status", "connected\n"},
        {"sys/class/drm/card1/device/uevent", "DRIVER=nouveau\nPCI_ID=10DE:1C82\n"},
        {"sys/class/drm/card0/device/uevent", "DRIVER=i915\nPCI_CLASS=30000\nPCI_ID=8086:3E92\n"},
        {"sys/class/drm/renderD128/device/uevent", "DRIVER=virtio\n"}},
       "The X.Org Foundation",
       {"Intel(R) Core(TM) i5-8400 CPU @ 2.80GHz", "Intel 8086:3E92 (i915), The X.Org Foundation", "15921 MB",
        "Debian GNU/Linux 12 (bookworm)"}},
      {"no DRM device, os-release only under usr/lib, unquoted",
       {{"proc/cpuinfo", "model name:AMD EPYC\n"},
        {"proc/meminfo", "MemTotal: 1023 kB\n"},
        {"usr/lib/os-release", "PRETTY_NAME=Arch\\ Linux\nPRETTY_NAME_X=\"no\"\n"}},
       "Xvfb vendor",
       {"AMD EPYC", "Xvfb vendor", "0 MB", "Arch\\ Linux"}},
      {"quoting, an unknown vendor and no X server",
       {{"proc/cpuinfo", "model names\t: not this\nmodel name\t:\n"},
        {"proc/meminfo", "MemTotal: lots\n"},
        {"etc/os-release", "PRETTY_NAME='Fedora \"39\"'\n"},
        {"sys/class/drm/card3/device/uevent", "PCI_ID=ABCD:0001\n"}},
       "",
       {"", "ABCD:0001", "", "Fedora \"39\""}},
      {"an empty machine", {}, "", {"", "", "", ""}},
  };
}

TEST_F(Cli, MachineDescriptionIsReadFromItsRootFolder) {
  const std::vector<MachineTree> trees = machine_trees();
  for (size_t i = 0; i < trees.size(); ++i) {
    const MachineTree& t = trees[i];
    SCOPED_TRACE(t.name);
    const std::string root = path("machine" + std::to_string(i));
    for (const auto& [file, bytes] : t.files) write(root.substr(dir_.size() + 1) + "/" + file, bytes);
    const cli::MachineDescription m = cli::detect_machine(root, t.x_vendor);
    EXPECT_EQ(m.cpu, t.expected.cpu);
    EXPECT_EQ(m.gpu, t.expected.gpu);
    EXPECT_EQ(m.memory, t.expected.memory);
    EXPECT_EQ(m.os, t.expected.os);
  }
}


// The file holds what the window's boxes would: each text cut to its box's length in
// characters, then Windows-1250 with '?' for what it cannot hold; absent fields come from
// the machine; then the ten rates.
TEST_F(Cli, SaveModuleWritesTheWindowsBytes) {
  root_ = path("machine");
  write("machine/proc/cpuinfo", "model name\t: Pentium\xE2\x84\xA2 4 \xE2\x86\x92 Prescott, a very long processor name\n");
  write("machine/proc/meminfo", "MemTotal:       524288 kB\n");
  write("machine/etc/os-release", "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
  const std::string file = path("Moje PC.zvn");
  bench.canned = {1200, 3400, 150000000, -5, 60000, 30000, 2500000, 90000, 80000, 20000};
  const Result r = call({"run", "--save-module", file, "--nickname", "Jiří Čermák z Brna nad Svitavou", "--email",
                         "jiri@example.cz", "--gpu", "GeForce2 MX", "--os=" + std::string(80, 'o'), "--format", "csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "Saved " + file + "; please send it to moduly@zorvan.example. Thank you.\n");
  EXPECT_EQ(bytes_of(file), join({"Ji\xF8\xED \xC8" "erm\xE1k z Brna n", "", "jiri@example.cz",
                                  "Pentium\x99 4 ? Prescott, a very long proce", "GeForce2 MX", "512 MB",
                                  std::string(75, 'o'), "1200", "3400", "150000000", "-5", "60000", "30000",
                                  "2500000", "90000", "80000", "20000"}));

  // The window's writer, given the same texts and results, writes the same bytes.
  modul loaded{};
  ASSERT_TRUE(read_module(file.c_str(), loaded));
  const std::string texts[7] = {"Ji\xF8\xED \xC8" "erm\xE1k z Brna n", "", "jiri@example.cz",
                                "Pentium\x99 4 ? Prescott, a very long proce", "GeForce2 MX", "512 MB",
                                std::string(75, 'o')};
  ASSERT_TRUE(write_module(path("window.zvn").c_str(), texts, loaded));
  EXPECT_EQ(bytes_of(path("window.zvn")), bytes_of(file));
}

TEST_F(Cli, SaveModuleRefusesIncompleteResultsAndKeepsTheOldFile) {
  const std::string file = write("old.zvn", "the module saved before\r\n");
  bench.canned = {1200, 3400, 150000000, 90000000, 60000, 0, 2500000, 90000, 80000, 20000};
  const Result r = call({"run", "--save-module", file, "--nickname", "P", "--cpu", "c", "--gpu", "g", "--memory", "m",
                         "--os", "o"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "zorvan: module not saved: every one of the ten tests needs a non-zero result\n");
  EXPECT_NE(r.out.find("graphics score                            n/a"), std::string::npos) << r.out;
  EXPECT_EQ(bytes_of(file), "the module saved before\r\n");

  bench.canned = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  const Result unwritable = call({"run", "--save-module", path("no/such/folder/m.zvn"), "--nickname", "P", "--cpu", "c",
                                  "--gpu", "g", "--memory", "m", "--os", "o"});
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_EQ(unwritable.err, "zorvan: cannot write the module " + path("no/such/folder/m.zvn") + "\n");
}


// RFC 4180 records: quoted fields may hold commas, quotes and line ends.
std::vector<std::vector<std::string>> parse_csv(const std::string& s) {
  std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
  bool quoted = false;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    std::string& field = records.back().back();
    if (quoted) {
      if (c == '"' && i + 1 < s.size() && s[i + 1] == '"') field += s[++i];
      else if (c == '"') quoted = false;
      else field += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      records.back().emplace_back();
    } else if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
      ++i;
      records.emplace_back(1);
    } else {
      field += c;
    }
  }
  records.pop_back();  // after the last record's line end
  return records;
}

bool only_printable_lines(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == '\n' || static_cast<unsigned char>(c) >= 0x20; }) &&
         s.find('\x7F') == std::string::npos;
}

// Every module the reader survives is reported in all three formats, its texts in UTF-8
// without their line ends, and nothing of it can break a record or drive the terminal.
TEST_F(Cli, ReportShowsHostileModulesSafelyInEveryFormat) {
  const std::vector<ModuleCase> cases = module_cases();
  std::vector<std::string> files;
  for (size_t i = 0; i < cases.size(); ++i) files.push_back(write("m" + std::to_string(i) + ".zvn", cases[i].bytes));

  std::vector<std::string> args = {"report", "--format", "csv"};
  args.insert(args.end(), files.begin(), files.end());
  const Result csv = call(args);
  ASSERT_EQ(csv.status, 0) << csv.err;
  const auto records = parse_csv(csv.out);
  ASSERT_EQ(records.size(), cases.size() + 1);
  EXPECT_EQ(records[0][0], "file");
  EXPECT_EQ(records[0][8], "quicksort");
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const auto& rec = records[i + 1];
    ASSERT_EQ(rec.size(), 1u + 7 + 12);
    EXPECT_EQ(rec[0], files[i]);
    for (int t = 0; t < 7; ++t) {
      std::string text = cases[i].texts[t];
      if (!text.empty() && text.back() == '\n') text.pop_back();
      EXPECT_EQ(rec[1 + t], cp1250_to_utf8(text)) << "text " << t;
    }
    modul m{};
    for (int k = 0; k < 10; ++k) {
      EXPECT_EQ(rec[8 + k], std::to_string(static_cast<int32_t>(cases[i].results[k]))) << table()[k].key;
      m.vysledek[kMeasuredResults[k]] = cases[i].results[k];
    }
    spocitej_body_modulu(m);
    EXPECT_EQ(rec[18], std::to_string(static_cast<int32_t>(m.vysledek[result::kMarks])));
    EXPECT_EQ(rec[19], std::to_string(static_cast<int32_t>(m.vysledek[result::kMarksGfx])));
  }

  args[2] = "json";
  const Result json = call(args);
  EXPECT_EQ(json.status, 0);
  EXPECT_TRUE(only_printable_lines(json.out));
  EXPECT_NE(json.out.find(R"("nickname":"ab","name":"˙\u0001")"), std::string::npos) << "NUL ends a text";
  EXPECT_NE(json.out.find(R"(čěřšž","name":"")"), std::string::npos);
  EXPECT_NE(json.out.find(R"("nickname":"a\rb","name":"c\r\r","email":"d")"), std::string::npos);

  args.erase(args.begin() + 1, args.begin() + 3);
  const Result text = call(args);
  EXPECT_EQ(text.status, 0);
  EXPECT_TRUE(only_printable_lines(text.out));
  EXPECT_EQ(std::count(text.out.begin(), text.out.end(), '\n'), 1 + 7 + 12);
}

TEST_F(Cli, ReportNamesModulesThatCannotBeOpenedAndShowsTheOthers) {
  const std::string good = write("good.zvn", join(module_lines()));
  std::filesystem::create_directory(path("folder.zvn"));
  const Result r = call({"report", "--format", "csv", path("missing.zvn"), good, path("folder.zvn")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "zorvan: cannot open the module " + path("missing.zvn") + "\nzorvan: cannot open the module " +
                       path("folder.zvn") + "\n");
  const auto records = parse_csv(r.out);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1][0], good);

  const Result none = call({"report", path("missing.zvn")});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "");
}

// Three modules side by side, and again relative to the first: a rate of 0 in the first
// module has no ratio, every other ratio has two decimals.
TEST_F(Cli, ReportComparesModulesSideBySide) {
  auto module = [&](const std::string& name, const std::vector<std::string>& texts, const std::vector<std::string>& rates) {
    std::vector<std::string> lines = texts;
    lines.insert(lines.end(), rates.begin(), rates.end());
    return write(name, join(lines));
  };
  const std::string a = module("a.zvn", {"Pepa", "", "", "Athlon 1200", "GeForce2 MX", "256 MB", "Windows XP"},
                               {"1200", "3400", "150000000", "90000000", "60000", "30000", "2500000", "90000", "0", "20000"});
  const std::string b = module("b.zvn", {"Ji\xF8\xED", "Ji\xF8\xED \xC8" "erm\xE1k", "jiri@example.cz",
                                          "Intel Core i5-8400 CPU @ 2.80GHz", "Intel UHD 630", "16384 MB",
                                          "Debian GNU/Linux 12 (bookworm)"},
                               {"2400", "1700", "300000000", "45000000", "120000", "15000", "5000000", "180000", "80000", "10000"});
  const std::string c = module("c.zvn", {"x", "", "", "c", "g", "m", "s"},
                               {"1200", "3400", "150000000", "90000000", "60000", "30000", "2500000", "90000", "80000", "20000"});
  const Result abs = call({"report", a, b, c});
  ASSERT_EQ(abs.status, 0);
  // The header names the three files in order, over the columns of values.
  const std::string header = abs.out.substr(0, abs.out.find('\n'));
  EXPECT_EQ(header[0], ' ') << abs.out;
  const size_t at_a = header.find("/a.zvn"), at_b = header.find("/b.zvn"), at_c = header.find("/c.zvn");
  EXPECT_TRUE(at_a != std::string::npos && at_a < at_b && at_b < at_c && at_c != std::string::npos) << abs.out;
  EXPECT_TRUE(ends_with(header, "/c.zvn")) << abs.out;
  EXPECT_NE(abs.out.find("\nquicksort                                 1200                            2400                            1200\n"),
            std::string::npos)
      << abs.out;
  const Result rel = call({"report", "-r", a, b, c});
  ASSERT_EQ(rel.status, 0);
  EXPECT_EQ(rel.out.substr(rel.out.find('\n') + 1),
            "nickname        Pepa                            Jiří                            x\n"
            "name                                            Jiří Čermák\n"
            "e-mail                                          jiri@example.cz\n"
            "processor       Athlon 1200                     Intel Core i5-8400 CPU @ 2.80…  c\n"
            "graphics card   GeForce2 MX                     Intel UHD 630                   g\n"
            "memory          256 MB                          16384 MB                        m\n"
            "system          Windows XP                      Debian GNU/Linux 12 (bookworm)  s\n"
            "quicksort                                 1200                            2.00                            1.00\n"
            "transposition                             3400                            0.50                            1.00\n"
            "addition                             150000000                            2.00                            1.00\n"
            "multiplication                        90000000                            0.50                            1.00\n"
            "rectangles                               60000                            2.00                            1.00\n"
            "ellipses                                 30000                            0.50                            1.00\n"
            "pixels                                 2500000                            2.00                            1.00\n"
            "hlines                                   90000                            2.00                            1.00\n"
            "vlines                                       0                               -                               -\n"
            "rotation                                 20000                            0.50                            1.00\n"
            "cpu_score                                 2860                            1.35                            1.00\n"
            "gfx_score                                    0                               -                               -\n");

  // JSON keeps the figures and gives every module's ratios, the first one's too.
  const Result json = call({"report", "-r", "--format", "json", a, b});
  EXPECT_NE(json.out.find(R"("relative":{"quicksort":1.00,"transposition":1.00,)"), std::string::npos) << json.out;
  EXPECT_NE(json.out.find(R"("results":{"quicksort":2400,)"), std::string::npos) << json.out;
  EXPECT_NE(json.out.find(R"("relative":{"quicksort":2.00,"transposition":0.50,)"), std::string::npos) << json.out;
  EXPECT_EQ(std::count(json.out.begin(), json.out.end(), '\n'), 4) << json.out;
  EXPECT_NE(json.out.find(R"("vlines":null,"rotation":0.50,"cpu_score":1.35,"gfx_score":null})"), std::string::npos) << json.out;
}


// On a terminal a countdown line stands while a test runs and is wiped before its result;
// piped output has neither carriage returns nor escapes.
TEST_F(Cli, CountdownOnlyOnATerminal) {
  bench.canned = {123, 456};
  const Result tty = call({"run", "addition", "--repeat", "2"}, true);
  EXPECT_EQ(tty.status, 0);
  EXPECT_NE(tty.out.find("\r\033[Kaddition (1/2) ["), std::string::npos) << tty.out;
  EXPECT_NE(tty.out.find("\r\033[Kaddition (2/2) ["), std::string::npos) << tty.out;
  EXPECT_NE(tty.out.find("] 10 s left"), std::string::npos) << tty.out;
  EXPECT_NE(tty.out.find("\r\033[Kaddition        Sčítání čísel                      123    0.0 %  (min 123, max 456, 2 runs)\n"),
            std::string::npos)
      << tty.out;

  bench.canned = {123, 456};
  const Result piped = call({"run", "addition", "--repeat", "2"});
  EXPECT_EQ(piped.out.find_first_of("\r\033"), std::string::npos) << piped.out;
}

}  // namespace
