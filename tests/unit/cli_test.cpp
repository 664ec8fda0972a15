// The command line's words and `zorvan run`: the real test table on a scripted clock.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <limits>

#include "cli/interrupt.h"
#include "db/cp1250.h"
#include "db/module_file.h"
#include "tests/support/privileges.h"
#include "tests/unit/cli_fixture.h"

namespace {

using namespace cli_test;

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
      {{"run", "bl\x1B[5mink"}, 2, "unknown test 'bl?[5mink'"},
      {{"run", "--repeat"}, 2, "--repeat needs a value"},
      {{"run", "--repeat", "0"}, 2, "from 1 to 100, not '0'"},
      {{"run", "--repeat", "101"}, 2, "not '101'"},
      {{"run", "--repeat=-1"}, 2, "not '-1'"},
      {{"run", "--repeat", "3x"}, 2, "not '3x'"},
      {{"run", "--repeat", "99999999999"}, 2, "not '99999999999'"},
      {{"run", "--retries", "10"}, 2, "--retries must be a whole number from 0 to 9, not '10'"},
      {{"run", "--retries", "x"}, 2, "not 'x'"},
      {{"run", "--retries=-1"}, 2, "not '-1'"},
      {{"run", "--format", "xml"}, 2, "text, csv or json, not 'xml'"},
      {{"run", "--format", "html"}, 2, "--format html is for 'zorvan report'"},
      {{"run", "--help=yes"}, 2, "--help takes no value"},
      {{"run", "--nickname", "Pepa"}, 2, "use it with --save-module"},
      {{"run", "cpu", "--save-module", "m.zvn", "--nickname", "P"}, 2, "needs all ten tests"},
      {{"run", "--save-module", "m.zvn"}, 2, "needs --nickname"},
      {{"run", "--save-module", "m.zvn", "--nickname", ""}, 2, "needs --nickname"},
      {{"run", "--save-module", "", "--nickname", "P"}, 2, "--save-module needs a file name"},
      {{"run", "--save-module", "m.zvn", "--nickname", "a\nb"}, 2, "--nickname must be one line"},
      {{"run", "--save-module", "m.zvn", "--nickname", "P", "--cpu", ""}, 2, "--cpu must not be empty"},
      {{"run", "--save-module", "m.zvn", "--nickname", "P", "--cpu", "c", "--gpu", "g", "--memory", "m"},
       1,
       "cannot find out the operating system of this computer; give it with --os"},
      {{"run", "--save-module", "m.zvn", "--nickname", "P", "--cpu", "c"},
       1,
       "cannot find out the graphics card of this computer; give it with --gpu"},
      {{"report"}, 2, "at least one module"},
      {{"report", "--format", "xml", "a.zvn"}, 2, "text, csv, json or html, not 'xml'"},
      {{"report", "--rel"}, 2, "unknown option '--rel' for 'report'"},
      {{"report", "-", "a.zvn", "-"}, 2, "standard input ('-') can be read only once"},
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
    EXPECT_TRUE(no_raw_controls(r.err)) << "an argument quoted in a message is made printable";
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

// The save of --save-module is tried before the first test with the save's own checks: a save
// that cannot happen costs no minutes of measuring, and the error names the file and the reason.
TEST_F(Cli, RunTriesTheSaveBeforeMeasuring) {
  const std::string file = write("plain.txt", "x");
  std::filesystem::create_directory(path("folder.zvn"));
  ASSERT_EQ(0, symlink("loop.zvn", path("loop.zvn").c_str()));
  const std::string too_long = path(std::string(256, 'n'));
  const struct {
    std::string save;
    std::string reason;
  } cases[] = {
      {path("missing/dir/a.zvn"), "No such file or directory"},
      {file + "/a.zvn", "Not a directory"},
      {path("folder.zvn"), "Is a directory"},
      {path("loop.zvn"), "Too many levels of symbolic links"},
      {too_long, "File name too long"},
      {"/dev/null", "not a plain file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.save);
    const Result r = call({"run", "--save-module", c.save, "--nickname", "P", "--cpu", "c", "--gpu", "g", "--memory",
                           "m", "--os", "o", "--format", "json"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "zorvan: " + c.save + ": " + c.reason + "\n");
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(bench.ran.empty());
  }
  // A folder that takes the file keeps nothing of the trial; the longest name a folder holds saves.
  for (const std::string& name : {std::string("m.zvn"), std::string(255, 'm')}) {
    bench.canned = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const std::string saved_as = path("folder.zvn/" + name);
    const Result saved = call({"run", "--save-module", saved_as, "--nickname", "P", "--cpu", "c", "--gpu", "g",
                               "--memory", "m", "--os", "o"});
    ASSERT_EQ(saved.status, 0) << saved.err;
    EXPECT_EQ(saved.err, "Saved " + saved_as + "; please send it to moduly@zorvan.example. Thank you.\n");
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(path("folder.zvn"))) left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{name});
    std::filesystem::remove(saved_as);
  }
  // What takes the file's place while the tests run stops the save, and the save's reason is told.
  bench.canned = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  const std::string taken = path("taken.zvn");
  bench.while_running = [&] { std::filesystem::create_directory(taken); };
  bench.ran.clear();
  const Result late = call(
      {"run", "--save-module", taken, "--nickname", "P", "--cpu", "c", "--gpu", "g", "--memory", "m", "--os", "o"});
  EXPECT_EQ(late.status, 1);
  EXPECT_EQ(late.err, "zorvan: " + taken + ": Is a directory; the module was not saved\n");
  EXPECT_EQ(bench.ran.size(), 10u);
}

// A disk without room for the module is found before measuring: the trial writes as many bytes
// as the largest module takes. A file size limit stands in for a full disk (EFBIG where a full
// disk gives ENOSPC); with exactly that much room the largest module saves.
TEST_F(Cli, RunFindsADiskWithoutRoomForTheModuleBeforeMeasuring) {
  const std::string file = path("m.zvn");
  const std::vector<std::string> longest = {"--nickname", std::string(20, 'n'), "--name",   std::string(50, 'j'),
                                            "--email",    std::string(50, 'e'), "--cpu",    std::string(40, 'c'),
                                            "--gpu",      std::string(40, 'g'), "--memory", std::string(20, 'm'),
                                            "--os",       std::string(75, 'o')};
  for (const rlim_t room : {largest_module_bytes() - 1, largest_module_bytes()}) {
    SCOPED_TRACE(room);
    const pid_t pid = fork();
    if (pid == 0) {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{room, room};
      setrlimit(RLIMIT_FSIZE, &limit);
      bench.canned = std::deque<int32_t>(bench::kTestCount, std::numeric_limits<int32_t>::min());
      std::vector<std::string> args = {"run", "--save-module", file};
      args.insert(args.end(), longest.begin(), longest.end());
      const Result r = call(args);
      std::ofstream(path("err")) << r.err;
      _exit(r.status == 0 ? 0 : bench.ran.empty() ? 1 : 2);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (room < largest_module_bytes()) {
      EXPECT_EQ(1, WEXITSTATUS(status)) << "not refused before measuring";
      EXPECT_EQ("zorvan: " + file + ": File too large\n", bytes_of(path("err")));
      EXPECT_FALSE(std::filesystem::exists(file));
    } else {
      EXPECT_EQ(0, WEXITSTATUS(status)) << bytes_of(path("err"));
      EXPECT_EQ(largest_module_bytes(), std::filesystem::file_size(file));
    }
  }
}

// Another user's link in a shared sticky folder is refused before measuring, as the save would
// refuse it, and the file it names stays as it was.
TEST_F(Cli, RunRefusesAnotherUsersLinkBeforeMeasuringAsTwoUsers) {
  SKIP_UNLESS_ROOT();
  const std::string own = write("own.zvn", "the module saved before\r\n");
  ASSERT_EQ(0, mkdir(path("shared").c_str(), 01777));
  ASSERT_EQ(0, chmod(path("shared").c_str(), 01777));
  const std::string link = path("shared/m.zvn");
  ASSERT_EQ(0, symlink(own.c_str(), link.c_str()));
  ASSERT_EQ(0, lchown(link.c_str(), 65534, 65534));
  const Result r =
      call({"run", "--save-module", link, "--nickname", "P", "--cpu", "c", "--gpu", "g", "--memory", "m", "--os", "o"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "zorvan: " + link +
                       ": a link that another user made in a folder that everybody may write (such as /tmp); it is not "
                       "followed\n");
  EXPECT_TRUE(bench.ran.empty());
  EXPECT_EQ(bytes_of(own), "the module saved before\r\n");
}

// Root writes whatever the permission bits say; the test command runs this again as nobody.
TEST_F(Cli, UnprivilegedReadOnlySaveFolderIsNamedBeforeMeasuring) {
  if (geteuid() == 0) GTEST_SKIP() << "needs an unprivileged user; the test command runs it as nobody";
  const std::string ro = path("ro");
  ASSERT_EQ(mkdir(ro.c_str(), 0500), 0);
  const Result r = call({"run", "--save-module", ro + "/a.zvn", "--nickname", "P", "--cpu", "c", "--gpu", "g",
                         "--memory", "m", "--os", "o"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "zorvan: " + ro + "/a.zvn: Permission denied\n");
  EXPECT_TRUE(bench.ran.empty());

  // An unreadable module is named with its reason too.
  const std::string locked = write("locked.zvn", join(module_lines()));
  ASSERT_EQ(chmod(locked.c_str(), 0), 0);
  const Result report = call({"report", locked});
  EXPECT_EQ(report.status, 1);
  EXPECT_EQ(report.err, "zorvan: " + locked + ": Permission denied\n");
}

// Each test's rate lands under its own key and in its own result: the rates of the scripted
// clock differ from test to test, so a row bound to another row's index shows up. Every record
// carries the version, the start time and the description the run would save.
TEST_F(Cli, RunPrintsEachRateUnderItsKeyAndScoresThemAsTheWindowDoes) {
  root_ = path("machine");
  write("machine/proc/cpuinfo", "model name\t: Pentium 4\n");
  write("machine/sys/devices/system/cpu/cpufreq/policy0/scaling_governor", "schedutil\n");
  write("machine/sys/devices/system/cpu/cpufreq/policy0/cpuinfo_min_freq", "400000\n");
  write("machine/sys/devices/system/cpu/cpufreq/policy0/cpuinfo_max_freq", "4700000\n");
  const Result r = call({"run", "gfx", "transposition", "quicksort", "cpu", "--format", "csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(bench.ran.size(), 10u);
  EXPECT_TRUE(ends_with(r.out.substr(0, r.out.find("\r\n")),
                        ",test,label,unit,result,min,median,max,runs,tries_not_counted,measured,steadiness,"
                        "interference,x_server_measured,status,reason,ratio,x_server,cpu_scaling,"
                        "interference_measurable,screen,machine_unsteady,note,best,kernel,from"));
  const auto rows = csv_rows(r.out);
  ASSERT_EQ(rows.size(), 12u);
  modul expected{};
  for (int i = 0; i < bench::kTestCount; ++i) {
    SCOPED_TRACE(table()[i].key);
    const auto& row = rows[i];
    const std::string rate = std::to_string(bench.returned[i]);
    EXPECT_EQ(bench.ran[i], table()[i].key) << "tests run in the window's order";
    EXPECT_EQ(row.at("test"), table()[i].key);
    EXPECT_EQ(row.at("label"), table()[i].label);
    EXPECT_EQ(row.at("unit"), "operations per second");
    for (const char* column : {"result", "min", "median", "max"}) EXPECT_EQ(row.at(column), rate) << column;
    EXPECT_EQ(row.at("runs"), "1");
    EXPECT_EQ(row.at("tries_not_counted"), "0");
    EXPECT_EQ(row.at("measured"), rate);
    EXPECT_EQ(row.at("interference"), "0.0");
    EXPECT_EQ(row.at("x_server_measured"), table()[i].draws() ? "true" : "");
    EXPECT_EQ(row.at("status"), "counted");
    EXPECT_EQ(row.at("version"), version());
    EXPECT_EQ(row.at("started"), cli::iso8601_local(kStart));
    EXPECT_EQ(row.at("cpu"), "Pentium 4");
    EXPECT_EQ(row.at("gpu"), "") << "no DRM device here, and the X server's vendor names no card";
    EXPECT_EQ(row.at("nickname"), "");
    EXPECT_EQ(row.at("file"), "");
    EXPECT_EQ(row.at("x_server"), "Xvfb");
    EXPECT_EQ(row.at("screen"), "1280x1024x24");
    EXPECT_EQ(row.at("cpu_scaling"),
              "schedutil, 400\u2013"
              "4700 MHz");
    EXPECT_GT(bench.returned[i], 0);
    expected.vysledek[kMeasuredResults[i]] = static_cast<uint32_t>(bench.returned[i]);
  }
  EXPECT_EQ(std::set<int32_t>(bench.returned.begin(), bench.returned.end()).size(), 10u) << "rates must differ";
  spocitej_body_modulu(expected);
  ASSERT_NE(expected.vysledek[result::kMarks], 0u);
  ASSERT_NE(expected.vysledek[result::kMarksGfx], 0u);
  EXPECT_EQ(rows[10].at("test"), "cpu_score");
  EXPECT_EQ(rows[10].at("unit"), "points");
  EXPECT_EQ(rows[10].at("result"), std::to_string(expected.vysledek[result::kMarks]));
  EXPECT_EQ(rows[11].at("test"), "gfx_score");
  EXPECT_EQ(rows[11].at("result"), std::to_string(expected.vysledek[result::kMarksGfx]));
  EXPECT_EQ(bench.windows_opened, 1);
  EXPECT_EQ(bench.windows_closed, 1);
  // The window's record of this computer is the window's business.
  for (uint32_t v : moduly[0].vysledek) EXPECT_EQ(v, 0u);
  // Each measurement knew whether it draws, and drawing ones knew the X server.
  ASSERT_EQ(bench.load.begun.size(), 10u);
  for (const bench::Subject& m : bench.load.begun) {
    EXPECT_EQ(m.draws, table()[m.row].draws());
    EXPECT_EQ(m.x_server_pid, m.draws ? std::optional<int>(4321) : std::nullopt);
  }
  // The X server, the screen the drawing tests drew on and the processors' scaling head the run
  // in text and JSON too.
  EXPECT_TRUE(
      contains(call({"run", "rectangles"}).out,
               "\nX server        Xvfb\nscreen          1280x1024, depth 24\nCPU scaling     schedutil, 400\u2013"
               "4700 MHz\n\n"));
  const std::string json = call({"run", "rectangles", "--format", "json"}).out;
  EXPECT_TRUE(contains(json,
                       "\"x_server\":\"Xvfb\",\"cpu_scaling\":\"schedutil, 400\u2013"
                       "4700 MHz\""));
  EXPECT_TRUE(contains(json, ",\"screen\":{\"width\":1280,\"height\":1024,\"depth\":24},")) << json;
  EXPECT_TRUE(valid_json(json)) << json;
}

// The runs of addition spread widely, which is a warning; those of multiplication do not.
// `runs` is a count of counted runs beside min, median and max in every format; beside them
// stand the measured rate of the middle run, the lowest steadiness of the counted runs, the
// pace of the last one and every try.
TEST_F(Cli, RepeatKeepsTheMedianAndShowsTheSpreadInEachFormat) {
  const std::string v = version(), started = cli::iso8601_local(kStart);
  const struct {
    const char* format;
    std::string out;
  } cases[] = {
      {"text", "zorvan " + v + " run, started " + started +
                   "; rates in operations per second, scores in points\n"
                   "processor       Athlon\n"
                   "\n"
                   "test            name                          result   measured  steady     load\n"
                   "addition        Sčítání čísel                    200        200  86.0 %    0.3 %  (min 100, max "
                   "300, 3 runs)\n"
                   "                █▇██\n"
                   "multiplication  Násobení čísel                  1000       1000 100.0 %    1.0 %  (min 980, max "
                   "1012, 3 runs)\n"
                   "                ████\n"
                   "processor score                          n/a (needs the four processor tests)\n"
                   "graphics score                           n/a (needs the six drawing tests)\n"},
      {"csv",
       "version,started,file,nickname,name,email,cpu,gpu,memory,os,test,label,unit,result,min,median,max,runs,"
       "tries_not_counted,measured,steadiness,interference,x_server_measured,status,reason,ratio,x_server,cpu_scaling,"
       "interference_measurable,screen,machine_unsteady,note,best,kernel,from\r\n" +
           v + "," + started +
           ",,,,,Athlon,,,,addition,Sčítání čísel,operations per second,200,100,200,300,3,0,200,86.0,"
           "0.3,,counted,,,,,true,,,,,,\r\n" +
           v + "," + started +
           ",,,,,Athlon,,,,multiplication,Násobení čísel,operations per second,1000,980,1000,"
           "1012,3,0,1000,100.0,1.0,,counted,,,,,true,,,,,,\r\n" +
           v + "," + started +
           ",,,,,Athlon,,,,cpu_score,processor score,points,,,,,,,,,,,,needs the four "
           "processor tests,,,,true,,,,,,\r\n" +
           v + "," + started +
           ",,,,,Athlon,,,,gfx_score,graphics score,points,,,,,,,,,,,,needs the six drawing "
           "tests,,,,true,,,,,,\r\n"},
      {"json",
       "{\"version\":\"" + v + "\",\"command\":\"run\",\"started\":\"" + started +
           "\",\"x_server\":null,\"cpu_scaling\":null,\"interference_measurable\":true,\"screen\":null,\"unit\":"
           "\"operations per "
           "second\",\"score_unit\":\"points\",\"modules\":[\n"
           "{\"file\":null,\"nickname\":\"\",\"name\":\"\",\"email\":\"\",\"cpu\":\"Athlon\",\"gpu\":\"\",\"memory\":"
           "\"\","
           "\"os\":\"\",\"results\":{\n"
           "\"addition\":{\"label\":\"Sčítání čísel\",\"result\":200,\"min\":100,\"median\":200,\"max\":300,\"runs\":3,"
           "\"tries_not_counted\":0,\"measured\":200,\"steadiness\":86.0,\"interference\":0.3,\"status\":\"counted\","
           "\"reason\":null,\"below_best\":null,\"note\":null,\"pace\":[200,172,200,200],\"tries\":["
           "{\"repetition\":1,\"try\":1,\"measured\":300,\"steadiness\":100.0,\"interference\":0.3,\"reason\":null},"
           "{\"repetition\":2,\"try\":1,\"measured\":100,\"steadiness\":100.0,\"interference\":0.0,\"reason\":null},"
           "{\"repetition\":3,\"try\":1,\"measured\":200,\"steadiness\":86.0,\"interference\":0.3,\"reason\":null}]},\n"
           "\"multiplication\":{\"label\":\"Násobení čísel\",\"result\":1000,\"min\":980,\"median\":1000,\"max\":1012,"
           "\"runs\":3,\"tries_not_counted\":0,\"measured\":1000,\"steadiness\":100.0,\"interference\":1.0,"
           "\"status\":\"counted\",\"reason\":null,\"below_best\":null,\"note\":null,\"pace\":[1000,1000,1000,1000],"
           "\"tries\":["
           "{\"repetition\":1,\"try\":1,\"measured\":1012,\"steadiness\":100.0,\"interference\":1.0,\"reason\":null},"
           "{\"repetition\":2,\"try\":1,\"measured\":980,\"steadiness\":100.0,\"interference\":0.0,\"reason\":null},"
           "{\"repetition\":3,\"try\":1,\"measured\":1000,\"steadiness\":100.0,\"interference\":0.0,\"reason\":null}]},"
           "\n"
           "\"cpu_score\":{\"label\":\"processor score\",\"result\":null,\"reason\":\"needs the four processor "
           "tests\"},\n"
           "\"gfx_score\":{\"label\":\"graphics score\",\"result\":null,\"reason\":\"needs the six drawing tests\"}}}\n"
           "],\"machine_unsteady\":null}\n"},
  };
  root_ = path("machine");
  write("machine/proc/cpuinfo", "model name\t: Athlon\n");
  bench.display = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    bench.canned = {300, 100, 200, 1012, 980, 1000};
    // A second of each, so that the lines stay short; the last run of addition steady enough.
    bench.paces = {pace_of(slices(4, 300)),  pace_of(slices(4, 100)), pace_of({200, 172, 200, 200}),
                   pace_of(slices(4, 1012)), pace_of(slices(4, 980)), pace_of(slices(4, 1000))};
    // The figure shown is the largest of the runs behind the result, rounded up.
    bench.load.figures[2] = {ScriptedInterference::percent(0.21), ScriptedInterference::percent(0.0),
                             ScriptedInterference::percent(0.3)};
    bench.load.figures[3] = {ScriptedInterference::percent(1.0)};
    const Result r = call({"run", "multiplication", "addition", "--repeat", "3", "--format", c.format});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err,
              "zorvan: warning: the counted runs of addition differ by 100.0 % of their median (more than 5 %)\n");
    if (std::string(c.format) == "json") {
      EXPECT_TRUE(valid_json(r.out));
    }
  }
}

// A drawing test whose window left the screen measured nothing: it shows no rate, stores
// none, and a module cannot be saved from it.
TEST_F(Cli, ATestWhoseWindowLeftTheScreenShowsNoRateAndSavesNoModule) {
  bench.off_screen = {"ellipses"};
  const Result r = call({"run", "rectangles", "ellipses", "--repeat", "3"});
  EXPECT_EQ(r.status, cli::kExitNotAllCounted);
  EXPECT_EQ(bench.ran,
            (std::vector<std::string>{"rectangles", "rectangles", "rectangles", "ellipses", "ellipses", "ellipses"}));
  const std::string ellipses = row_of(r.out, "ellipses");
  EXPECT_NE(ellipses.find(" Elipsy "), std::string::npos) << r.out;
  EXPECT_NE(ellipses.find(" n/a "), std::string::npos) << r.out;
  EXPECT_TRUE(ends_with(ellipses, " 0.0 %  not counted: the test window was not wholly visible")) << r.out;
  EXPECT_NE(r.out.find("graphics score                           n/a"), std::string::npos) << r.out;

  const Result save = call({"run", "--save-module", path("m.zvn"), "--nickname", "P", "--cpu", "c", "--gpu", "g",
                            "--memory", "m", "--os", "o"});
  EXPECT_EQ(save.status, 1);
  EXPECT_EQ(save.err, "zorvan: module not saved: not counted: ellipses (the test window was not wholly visible)\n");
  EXPECT_FALSE(std::filesystem::exists(path("m.zvn")));

  // A window that never came wholly on screen: no drawing test runs, each is named once.
  bench.ran.clear();
  bench.window_shows = false;
  const Result unshown = call({"run", "addition", "rectangles", "ellipses", "--repeat", "3"});
  EXPECT_EQ(bench.ran, (std::vector<std::string>{"addition", "addition", "addition"}));
  for (const char* key : {"rectangles", "ellipses"}) {
    const std::string row = row_of(unshown.out, key);
    EXPECT_NE(row.find(" n/a "), std::string::npos) << unshown.out;
    EXPECT_TRUE(
        ends_with(row, "not counted: the test window could not be shown wholly on screen; the test did not run"))
        << row;
  }
}

// A test that did not count says what took its time: other programs, the system's limit on
// this program's processor time, or another program on the same core.
TEST_F(Cli, TheReasonNamesWhatTookMostOfTheTime) {
  auto figure = [](double p, bench::Cause c) {
    bench::Interference i = ScriptedInterference::percent(p);
    i.cause = c;
    return i;
  };
  bench.canned = {1, 2, 3};
  bench.load.figures[0] = {figure(12, bench::Cause::kOtherPrograms)};
  bench.load.figures[1] = {figure(39.2, bench::Cause::kCpuLimit)};
  bench.load.figures[2] = {figure(8, bench::Cause::kSharedCore)};
  const auto rows =
      csv_rows(call({"run", "quicksort", "transposition", "addition", "--format", "csv", "--retries", "0"}).out);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].at("reason"), "other programs took 12.0 % of its time, more than 5 %");
  EXPECT_EQ(rows[1].at("reason"), "the system limited this program's processor time: 39.2 %, more than 5 %");
  EXPECT_EQ(rows[2].at("reason"), "another program shared this processor's core: 8.0 %, more than 5 %");
}

// Each test's interference stands beside its rate; above 5 % the rate is not shown or stored
// and the figure is named; a figure that could not be read leaves the rate counted.
TEST_F(Cli, InterferenceIsShownAndATestAboveTheLimitIsNotCounted) {
  using I = ScriptedInterference;
  const struct {
    const char* format;
    std::vector<std::string> parts;
  } cases[] = {
      {"text",
       {"\nquicksort       Třídění pole - Quicksort        1000       1000 100.0 %    5.0 %\n",
        "\ntransposition   Transponování matice            2000       2000 100.0 %        -\n",
        "\naddition        Sčítání čísel                    n/a       3000 100.0 %   37.0 %  not counted: other "
        "programs took 37.0 % of its time, more than 5 %\n",
        "\nmultiplication  Násobení čísel                   n/a       4000 100.0 %    5.1 %  not counted: other "
        "programs took 5.1 % of its time, more than 5 %\n",
        "\nrectangles      Obdélníky                       5000       5000 100.0 %    0.4 %  (the X server not "
        "measured)\n",
        "\nprocessor score                          n/a (not counted: addition, multiplication)\n"}},
      {"csv",
       {",quicksort,Třídění pole - Quicksort,operations per second,1000,1000,1000,1000,1,0,1000,100.0,5.0,,counted,,,"
        "Xvfb,,true,1280x1024x24,,,,,\r\n",
        ",transposition,Transponování matice,operations per "
        "second,2000,2000,2000,2000,1,0,2000,100.0,,,counted,,,Xvfb,,"
        "true,1280x1024x24,,,,,\r\n",
        ",addition,Sčítání čísel,operations per second,,,,,0,1,3000,100.0,37.0,,not counted,\"other programs took 37.0 "
        "% of its time, more than 5 %\",,Xvfb,,true,1280x1024x24,,,,,\r\n",
        ",rectangles,Obdélníky,operations per second,5000,5000,5000,5000,1,0,5000,100.0,0.4,false,counted,,,Xvfb,,"
        "true,1280x1024x24,,,,,\r\n"}},
      {"json",
       {"\"transposition\":{\"label\":\"Transponování matice\",\"result\":2000,\"min\":2000,\"median\":2000,"
        "\"max\":2000,\"runs\":1,\"tries_not_counted\":0,\"measured\":2000,\"steadiness\":100.0,\"interference\":null,"
        "\"status\":\"counted\",\"reason\":null,",
        "\"addition\":{\"label\":\"Sčítání čísel\",\"result\":null,\"min\":null,\"median\":null,\"max\":null,"
        "\"runs\":0,\"tries_not_counted\":1,\"measured\":3000,\"steadiness\":100.0,\"interference\":37.0,"
        "\"status\":\"not counted\",\"reason\":\"other programs took 37.0 % of its time, more than 5 %\",",
        "\"tries\":[{\"repetition\":1,\"try\":1,\"measured\":3000,\"steadiness\":100.0,\"interference\":37.0,"
        "\"reason\":\"other programs took 37.0 % of its time, more than 5 %\"}]}",
        "\"interference\":0.4,\"x_server_measured\":false,\"status\":\"counted\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    bench.canned = {1000, 2000, 3000, 4000, 5000};
    bench.load.figures[0] = {I::percent(5.0)};
    bench.load.figures[1] = {std::nullopt};
    bench.load.figures[2] = {I::percent(36.91)};
    bench.load.figures[3] = {I::percent(5.01)};
    bench.load.figures[4] = {I::percent(0.4, false)};
    const Result r = call({"run", "cpu", "rectangles", "--format", c.format, "--retries", "0"});
    EXPECT_EQ(r.status, cli::kExitNotAllCounted);
    for (const std::string& l : c.parts) EXPECT_NE(r.out.find(l), std::string::npos) << l << "\n" << r.out;
    EXPECT_EQ(r.err, "zorvan: 2 of 5 tests did not count\n");
  }
}

// With --repeat the result is the median of the counted runs; a module is saved only when
// every test counted.
TEST_F(Cli, RepeatCountsOnlyUndisturbedRunsAndSaveNeedsEveryTestCounted) {
  using I = ScriptedInterference;
  bench.canned = {100, 900, 110};
  bench.load.figures[2] = {I::percent(0), I::percent(40), I::percent(1)};
  const Result r = call({"run", "addition", "--repeat", "3", "--retries", "0"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(
      row_of(r.out, "addition"),
      "addition        Sčítání čísel                    100        110 100.0 %    1.0 %  (min 100, max 110, 2 runs; 1 "
      "try not counted)")
      << "the result is the median of the counted runs, the measured rate that of all";
  EXPECT_EQ(r.err, "zorvan: warning: the counted runs of addition differ by 10.0 % of their median (more than 5 %)\n");

  const std::string file = write("old.zvn", "the module saved before\r\n");
  bench.canned = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  bench.load.figures[2] = {I::percent(37)};
  bench.off_screen = {"pixels"};
  const Result save = call({"run", "--save-module", file, "--nickname", "P", "--cpu", "c", "--gpu", "g", "--memory",
                            "m", "--os", "o", "--retries", "0"});
  EXPECT_EQ(save.status, 1);
  EXPECT_EQ(save.err,
            "zorvan: module not saved: not counted: addition (other programs took 37.0 % of its time, more than 5 %), "
            "pixels (the test window was not wholly visible)\n");
  EXPECT_EQ(bytes_of(file), "the module saved before\r\n");
}

TEST_F(Cli, WithoutADisplayDrawingTestsAreSkippedWithTheReason) {
  bench.display = false;
  const Result all = call({"run"});
  EXPECT_EQ(all.status, cli::kExitNotAllCounted) << "a test asked for did not count";
  EXPECT_EQ(all.err, "zorvan: 6 of 10 tests did not count\n");
  EXPECT_EQ(bench.ran, (std::vector<std::string>{"quicksort", "transposition", "addition", "multiplication"}));
  for (int i = bench::kCpuTestCount; i < bench::kTestCount; ++i) {
    const std::string key = table()[i].key;
    EXPECT_TRUE(ends_with(row_of(all.out, key), " skipped: no X display: DISPLAY is not set")) << key << "\n"
                                                                                               << all.out;
  }
  EXPECT_NE(all.out.find("graphics score                           n/a"), std::string::npos) << all.out;

  bench.ran.clear();
  const Result json = call({"run", "rectangles", "addition", "--format", "json"});
  EXPECT_EQ(json.status, cli::kExitNotAllCounted);
  EXPECT_TRUE(valid_json(json.out)) << json.out;
  EXPECT_NE(
      json.out.find("\"rectangles\":{\"label\":\"Obdélníky\",\"result\":null,\"min\":null,\"median\":null,"
                    "\"max\":null,\"runs\":0,\"tries_not_counted\":0,\"measured\":null,\"steadiness\":null,"
                    "\"interference\":null,\"status\":\"skipped\",\"reason\":\"no X display: DISPLAY is not set\","
                    "\"below_best\":null,\"note\":null,\"pace\":[],\"tries\":[]}"),
      std::string::npos)
      << json.out;

  const Result none = call({"run", "gfx"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "zorvan: no test could run\n");
  EXPECT_EQ(bench.ran, std::vector<std::string>{"addition"});

  const Result save = call({"run", "--save-module", path("m.zvn"), "--nickname", "P", "--cpu", "c", "--gpu", "g",
                            "--memory", "m", "--os", "o"});
  EXPECT_EQ(save.status, 1);
  EXPECT_EQ(save.err, "zorvan: cannot save a module without the drawing tests: no X display: DISPLAY is not set\n");
  EXPECT_FALSE(std::filesystem::exists(path("m.zvn")));
}

// The file holds what the window's boxes would: each text cut to its box's length in
// characters, then Windows-1250 with '?' for what it cannot hold; absent fields come from
// the machine; then the ten rates.
TEST_F(Cli, SaveModuleWritesTheWindowsBytes) {
  root_ = path("machine");
  write("machine/proc/cpuinfo",
        "model name\t: Pentium\xE2\x84\xA2 4 \xE2\x86\x92 Prescott, a very long processor name\n");
  write("machine/proc/meminfo", "MemTotal:       524288 kB\n");
  write("machine/etc/os-release", "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
  const std::string file = path("Moje PC.zvn");
  bench.canned = {1200, 3400, 150000000, -5, 60000, 30000, 2500000, 90000, 80000, 20000};
  const Result r = call({"run", "--save-module", file, "--nickname", "Jiří Čermák z Brna nad Svitavou", "--email",
                         "jiri@example.cz", "--gpu", "GeForce2 MX", "--os=" + std::string(80, 'o'), "--format", "csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "Saved " + file + "; please send it to moduly@zorvan.example. Thank you.\n");
  EXPECT_EQ(bytes_of(file), join({"Ji\xF8\xED \xC8"
                                  "erm\xE1k z Brna n",
                                  "", "jiri@example.cz", "Pentium\x99 4 ? Prescott, a very long proce", "GeForce2 MX",
                                  "512 MB", std::string(75, 'o'), "1200", "3400", "150000000", "-5", "60000", "30000",
                                  "2500000", "90000", "80000", "20000"}));

  // The window's writer, given the same texts and results, writes the same bytes.
  modul loaded{};
  ASSERT_TRUE(read_module(file.c_str(), loaded));
  const std::string texts[7] = {
      "Ji\xF8\xED \xC8"
      "erm\xE1k z Brna n",
      "",
      "jiri@example.cz",
      "Pentium\x99 4 ? Prescott, a very long proce",
      "GeForce2 MX",
      "512 MB",
      std::string(75, 'o')};
  ASSERT_TRUE(write_module(path("window.zvn").c_str(), texts, loaded).ok());
  EXPECT_EQ(bytes_of(path("window.zvn")), bytes_of(file));
}

TEST_F(Cli, SaveModuleRefusesIncompleteResultsAndKeepsTheOldFile) {
  const std::string file = write("old.zvn", "the module saved before\r\n");
  bench.canned = {1200, 3400, 150000000, 90000000, 60000, 0, 2500000, 90000, 80000, 20000};
  const Result r =
      call({"run", "--save-module", file, "--nickname", "P", "--cpu", "c", "--gpu", "g", "--memory", "m", "--os", "o"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "zorvan: module not saved: every one of the ten tests needs a non-zero result\n");
  EXPECT_NE(r.out.find("graphics score                           n/a"), std::string::npos) << r.out;
  EXPECT_EQ(bytes_of(file), "the module saved before\r\n");
  // What it would have saved stands at the top of the output all the same.
  EXPECT_NE(r.out.find("\nnickname        P\nprocessor       c\ngraphics card   g\nmemory          m\n"
                       "system          o\nfile            " +
                       file + "\nX server        Xvfb\nscreen          1280x1024, depth 24\n\n"),
            std::string::npos)
      << r.out;
}

// A JSON array of `n` times the same number.
std::string numbers(int n, const std::string& number) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? "," : "") + number;
  return s;
}

// Every format carries the evidence of a test that counted on its second try and of one that
// never counted: the rate each measured, its steadiness, its pace and, in JSON, every try.
// The rate of the one that did not count is in no result and no score.
TEST_F(Cli, EveryFormatShowsWhatEachTestMeasuredCountedOrNot) {
  using I = ScriptedInterference;
  const std::string wandered = "its speed changed during the test: slowest quarter second at ";
  const std::string busy = "other programs took 37.0 % of its time, more than 5 %";
  const struct {
    const char* format;
    bool utf8;
    std::vector<std::string> parts;
  } cases[] = {
      {"text",
       true,
       {"\naddition        Sčítání čísel                   1000       1000 100.0 %    0.0 %  (min 1000, max 1000, 1 "
        "run; 1 try not counted)\n                ████████████████████████████████████████\n",
        "\nmultiplication  Násobení čísel                   n/a       2000   0.0 %   37.0 %  not counted: " + busy +
            "\n                ████████▇▇▇▇▇▇▇▇▅▅▅▅▅▅▅▅▃▃▃▃▃▃▃▃▁▁▁▁▁▁▁▁\n",
        "\nprocessor score                          n/a (not counted: multiplication)\n"}},
      {"text",
       false,
       {"\naddition        Sčítání čísel                   1000       1000 100.0 %    0.0 %  (min 1000, max 1000, 1 "
        "run; 1 try not counted)\n                ########################################\n",
        "\nmultiplication  Násobení čísel                   n/a       2000   0.0 %   37.0 %  not counted: " + busy +
            "\n                ########********========::::::::        \n"}},
      {"csv",
       true,
       {",addition,Sčítání čísel,operations per second,1000,1000,1000,1000,1,1,1000,100.0,0.0,,counted,,,",
        ",multiplication,Násobení čísel,operations per second,,,,,0,2,2000,0.0,37.0,,not counted,\"" + busy + "\",,",
        ",cpu_score,processor score,points,,,,,,,,,,,,not counted: multiplication,,"}},
      {"json",
       true,
       {"\"addition\":{\"label\":\"Sčítání čísel\",\"result\":1000,\"min\":1000,\"median\":1000,\"max\":1000,"
        "\"runs\":1,\"tries_not_counted\":1,\"measured\":1000,\"steadiness\":100.0,\"interference\":0.0,"
        "\"status\":\"counted\",\"reason\":null,\"below_best\":null,\"note\":null,\"pace\":[" +
            numbers(40, "1000") +
            "],\"tries\":[{\"repetition\":1,\"try\":1,\"measured\":800,\"steadiness\":60.0,\"interference\":0.0,"
            "\"reason\":\"" +
            wandered +
            "60.0 % of the fastest\"},{\"repetition\":1,\"try\":2,\"measured\":1000,\"steadiness\":100.0,"
            "\"interference\":0.0,\"reason\":null}]}",
        "\"multiplication\":{\"label\":\"Násobení čísel\",\"result\":null,\"min\":null,\"median\":null,\"max\":null,"
        "\"runs\":0,\"tries_not_counted\":2,\"measured\":2000,\"steadiness\":0.0,\"interference\":37.0,"
        "\"status\":\"not counted\",\"reason\":\"" +
            busy + "\",\"below_best\":null,\"note\":null,\"pace\":[" + numbers(8, "4000") + "," + numbers(8, "3000") +
            "," + numbers(8, "2000") + "," + numbers(8, "1000") + "," + numbers(8, "0") +
            "],\"tries\":[{\"repetition\":1,\"try\":1,\"measured\":3950,\"steadiness\":50.0,\"interference\":0.0,"
            "\"reason\":\"" +
            wandered +
            "50.0 % of the fastest\"},{\"repetition\":1,\"try\":2,\"measured\":2000,\"steadiness\":0.0,"
            "\"interference\":37.0,\"reason\":\"" +
            busy + "\"}]}",
        "\"cpu_score\":{\"label\":\"processor score\",\"result\":null,\"reason\":\"not counted: multiplication\"}",
        "],\"machine_unsteady\":null}\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.format) + (c.utf8 ? "" : " in ASCII"));
    utf8 = c.utf8;
    bench.canned = {100, 200, 800, 1000, 3950, 2000};
    bench.paces = {pace_of(slices(40, 100)),
                   pace_of(slices(40, 200)),
                   pace_of(slices(20, 1000) + slices(20, 600)),
                   pace_of(slices(40, 1000)),
                   pace_of(slices(39, 4000) + slices(1, 2000)),
                   pace_of(slices(8, 4000) + slices(8, 3000) + slices(8, 2000) + slices(8, 1000) + slices(8, 0))};
    bench.load.figures[3] = {I::percent(0), I::percent(37)};
    const Result r = call({"run", "cpu", "--retries", "1", "--format", c.format});
    EXPECT_EQ(r.status, cli::kExitNotAllCounted);
    EXPECT_EQ(r.err, "zorvan: 1 of 4 tests did not count\n") << "no machine-level finding: a steady try came between";
    for (const std::string& part : c.parts) EXPECT_TRUE(contains(r.out, part)) << part << "\n" << r.out;
    if (std::string(c.format) == "json") {
      EXPECT_TRUE(valid_json(r.out));
    }
  }
}

// Tries in a row that wandered: the machine cannot hold still. Its tests are not tried again, it
// is said once on stderr after the last test, with the largest change of the whole run, and in
// every format; the run exits 3.
TEST_F(Cli, AMachineThatCannotHoldStillIsSaidOnce) {
  const std::string finding =
      "this computer's speed changed by up to 50.0 % within seconds (a shared or virtual host, power saving or "
      "thermal limits); steady figures cannot be measured now";
  const struct {
    const char* format;
    bool terminal;
    std::vector<std::string> parts;
  } cases[] = {
      {"text",
       false,
       {"\ngraphics score                           n/a (needs the six drawing tests)\n" + finding + "\n"}},
      {"text", true, {"\n" + finding + "\n"}},
      {"csv", false, {",quicksort,", ",transposition,", ",addition,", ",cpu_score,", ",gfx_score,"}},
      {"json", false, {"\n],\"machine_unsteady\":50.0}\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.format) + (c.terminal ? " on a terminal" : ""));
    bench.ran.clear();
    bench.canned = {100, 80, 90, 300, 400};
    bench.paces = {pace_of(slices(20, 1000) + slices(20, 600)), pace_of(slices(20, 1000) + slices(20, 800)),
                   pace_of(slices(20, 1000) + slices(20, 700)), pace_of(slices(40, 300)),
                   pace_of(slices(20, 1000) + slices(20, 500))};
    const Result r = call({"run", "cpu", "--format", c.format}, c.terminal);
    EXPECT_EQ(r.status, cli::kExitNotAllCounted);
    EXPECT_EQ(bench.ran,
              (std::vector<std::string>{"quicksort", "quicksort", "transposition", "addition", "multiplication"}))
        << "after the finding no test is tried again";
    EXPECT_TRUE(ends_with(r.err, "zorvan: " + finding + "\nzorvan: 3 of 4 tests did not count\n")) << r.err;
    EXPECT_EQ(r.err.find(finding), r.err.rfind(finding)) << "said once: " << r.err;
    EXPECT_TRUE(ends_with(r.err, "zorvan: 3 of 4 tests did not count\n")) << r.err;
    for (const std::string& part : c.parts) EXPECT_TRUE(contains(r.out, part)) << part << "\n" << r.out;
    if (std::string(c.format) == "csv") {
      // Said at the run's end: the scores' records carry it.
      for (const auto& row : csv_rows(r.out))
        EXPECT_EQ(row.at("machine_unsteady"), row.at("test").find("score") != std::string::npos ? "50.0" : "")
            << row.at("test");
    }
    if (std::string(c.format) == "json") {
      EXPECT_TRUE(valid_json(r.out));
    }
  }
}

// On a terminal a countdown line stands on stderr while a test runs and is wiped after it;
// stdout holds the chosen format and nothing else, terminal or not.
TEST_F(Cli, CountdownGoesToATerminalOnStderrAndNeverIntoTheData) {
  for (const char* format : {"text", "csv", "json"}) {
    SCOPED_TRACE(format);
    bench.canned = {123, 456};
    const Result tty = call({"run", "addition", "--repeat", "2", "--format", format}, true);
    EXPECT_EQ(tty.status, 0);
    // The test's place in the run, its repetition, its seconds and the run's time left.
    EXPECT_NE(tty.err.find("\r\033[K[1/2] addition (1/2) [..........] 10 s left, run about 25 s"), std::string::npos)
        << tty.err;
    EXPECT_NE(tty.err.find("\r\033[K[2/2] addition (2/2) [..........] 10 s left, run about 10 s"), std::string::npos)
        << tty.err;
    EXPECT_TRUE(contains(tty.err, "run about 10 s\r\033[Kzorvan: warning: ")) << "the countdown leaves no line behind";
    EXPECT_TRUE(no_raw_controls(tty.out)) << tty.out;
    if (std::string(format) == "json") {
      EXPECT_TRUE(valid_json(tty.out)) << tty.out;
    }

    bench.canned = {123, 456};
    const Result piped = call({"run", "addition", "--repeat", "2", "--format", format});
    EXPECT_EQ(piped.out, tty.out);
    EXPECT_EQ(piped.err,
              "zorvan: warning: the counted runs of addition differ by 270.8 % of their median (more than 5 %)\n");
  }
}

}  // namespace

// A machine that never becomes quiet: the run waits its time for waiting once, then tries each
// later test on one sample, names every test with the reason and ends with its own status. On a
// terminal stderr says that it waits.
TEST_F(Cli, AMachineThatStaysBusyEndsTheRunNamingEveryTest) {
  using I = ScriptedInterference;
  bench.load.samples.assign(1000, I::percent(80));
  const Result r = call({"run", "cpu"}, true);
  EXPECT_EQ(r.status, cli::kExitNotAllCounted);
  EXPECT_TRUE(bench.ran.empty());
  for (const char* key : {"quicksort", "transposition", "addition", "multiplication"})
    EXPECT_TRUE(
        ends_with(row_of(r.out, key), "not counted: other programs kept the machine busy; the test did not run"))
        << r.out;
  EXPECT_NE(r.out.find("processor score                          n/a (not counted: quicksort, transposition, "
                       "addition, multiplication)"),
            std::string::npos)
      << r.out;
  EXPECT_TRUE(
      contains(r.err, "\r\033[Kquicksort: waiting for other programs to leave the processor, at most 30 s more"))
      << r.err;
  EXPECT_TRUE(ends_with(r.err, "\r\033[Kzorvan: 4 of 4 tests did not count\n")) << r.err;

  // Quiet again after a while: the test runs, and counts.
  bench.load.samples = {I::percent(80), I::percent(9)};
  const Result later = call({"run", "addition"});
  EXPECT_EQ(later.status, 0);
  EXPECT_EQ(bench.ran, std::vector<std::string>{"addition"});

  // Without the wait: every test runs at once, and the load during it decides.
  bench.ran.clear();
  bench.load.samples.assign(1000, I::percent(80));
  bench.load.figures[2] = {I::percent(80)};  // addition
  const Result at_once = call({"run", "cpu", "--no-wait", "--retries", "0"}, true);
  EXPECT_EQ(at_once.status, cli::kExitNotAllCounted);
  EXPECT_EQ(bench.ran, (std::vector<std::string>{"quicksort", "transposition", "addition", "multiplication"}));
  EXPECT_EQ(bench.load.samples.size(), 1000u) << "no sample of the load before a test";
  EXPECT_FALSE(contains(at_once.err, "waiting")) << at_once.err;
  EXPECT_TRUE(ends_with(at_once.err, "\r\033[Kzorvan: 1 of 4 tests did not count\n")) << at_once.err;
}

// A run that is interrupted leaves whole output: JSON closed with the tests so far, the module
// marked as interrupted; CSV whole records; text a last line that says so.
TEST(RunReporters, InterruptedRunLeavesWholeOutput) {
  cli::TestSummary t;
  t.test = &bench::kTests[2];
  t.result = t.min = t.median = t.max = 1234;
  t.runs = 1;
  t.measured = 1234;
  t.steadiness = 100;
  t.pace = {1234, 1234};
  const struct {
    cli::Format format;
    const char* ends;
  } cases[] = {
      {cli::Format::kJson,
       "\"result\":1234,\"min\":1234,\"median\":1234,\"max\":1234,\"runs\":1,\"tries_not_counted\":0,"
       "\"measured\":1234,\"steadiness\":100.0,\"interference\":null,\"status\":\"counted\",\"reason\":null,"
       "\"below_best\":null,\"note\":null,\"pace\":[1234,1234],\"tries\":[]}},\"interrupted\":true}\n],\"machine_"
       "unsteady\":null}\n"},
      {cli::Format::kCsv,
       ",addition,Sčítání čísel,operations per second,1234,1234,1234,1234,1,0,1234,100.0,,,counted,,,,,true,,,,,,\r\n"},
      {cli::Format::kText, "1234       1234 100.0 %        -\n                ██\ninterrupted\n"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    std::unique_ptr<cli::RunReporter> r = cli::make_run_reporter(c.format, out, true);
    r->run_started(cli::Header{"1.22", "run", "2026-12-15T10:17:00+00:00", false, std::nullopt, std::nullopt, true, std::nullopt},
                   cli::ModuleView{});
    r->test_done(t, std::nullopt);
    r->run_interrupted();
    EXPECT_TRUE(ends_with(out.str(), c.ends)) << out.str();
    if (c.format == cli::Format::kJson) {
      EXPECT_TRUE(valid_json(out.str())) << out.str();
    }
  }
  // Before the first byte: the document of the header alone.
  const struct {
    cli::Format format;
    const char* whole;
  } empty[] = {
      {cli::Format::kJson,
       "{\"version\":\"1.22\",\"command\":\"run\",\"screen\":null,\"unit\":\"operations per second\","
       "\"score_unit\":\"points\",\"modules\":[],\"interrupted\":true}\n"},
      {cli::Format::kText, "interrupted\n"},
  };
  for (const auto& c : empty) {
    std::ostringstream out;
    cli::make_run_reporter(c.format, out, true)
        ->run_interrupted_at_start(
            cli::Header{"1.22", "run", std::nullopt, false, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    EXPECT_EQ(c.whole, out.str());
  }
  std::ostringstream csv;
  cli::make_run_reporter(cli::Format::kCsv, csv, true)
      ->run_interrupted_at_start(
          cli::Header{"1.22", "run", std::nullopt, false, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
  const auto records = parse_csv(csv.str());
  ASSERT_EQ(1u, records.size()) << csv.str();
  EXPECT_EQ("version", records[0][0]);
}

// Writes straight to a file, and sends this process SIGINT once the trigger has been written, as
// a signal that comes at that very moment would.
class SignallingOutput : public std::streambuf {
 public:
  SignallingOutput(int fd, std::string trigger) : fd_(fd), trigger_(std::move(trigger)) {}

 protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (::write(fd_, s, static_cast<size_t>(n)) != n) return 0;
    written_.append(s, static_cast<size_t>(n));
    if (!sent_ && !trigger_.empty() && written_.find(trigger_) != std::string::npos) {
      sent_ = true;
      kill(getpid(), SIGINT);
    }
    return n;
  }
  int overflow(int c) override {
    const char ch = static_cast<char>(c);
    return c == EOF || xsputn(&ch, 1) == 1 ? c : EOF;
  }

 private:
  int fd_;
  std::string trigger_, written_;
  bool sent_ = false;
};

// SIGINT at any moment of a run: before it printed anything (the signal already waiting as the
// command starts), while the last test runs, just as the last test's record is written, and once
// the scores are out. Each leaves a whole document of its format and the status 130; a document
// is never closed twice, and a run whose scores are out is not marked interrupted.
TEST_F(Cli, ARunInterruptedAtAnyMomentLeavesAWholeDocumentAndStatus130) {
  const struct {
    const char* format;
    const char* last_record;
    const char* end;
  } formats[] = {{"json", "\"addition\":", "],\"machine_unsteady\":null}\n"},
                 {"csv", ",addition,", ",gfx_score,"},
                 {"text", "\naddition ", "graphics score"}};
  enum Moment { kAtStart, kDuringLastTest, kAtLastRecord, kAtEnd };
  for (const auto& f : formats)
    for (const Moment moment : {kAtStart, kDuringLastTest, kAtLastRecord, kAtEnd}) {
      SCOPED_TRACE(std::string(f.format) + " at moment " + std::to_string(moment));
      const std::string file = path("out");
      const pid_t pid = fork();
      if (pid == 0) {
        alarm(60);  // a run that the signal does not end fails instead of hanging
        const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        SignallingOutput buffer(fd, moment == kAtLastRecord ? f.last_record : moment == kAtEnd ? f.end : "");
        std::ostream out(&buffer);
        std::ostringstream err;
        if (moment == kAtStart) {
          cli::hold_stop_signals();
          kill(getpid(), SIGINT);
        }
        // The last test never ends: only the signal ends the run.
        if (moment == kDuringLastTest)
          bench.while_running = [this] {
            if (bench.ran.back() != "addition") return;
            kill(getpid(), SIGINT);
            for (;;) pause();
          };
        cli::Io io{out, err, false, bench, root_};
        io.history_file = history_file();
        io.wall_clock = [] { return kStart; };
        std::vector<std::string> args = {"zorvan", "run", "quicksort", "addition", "--format", f.format};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        _exit(cli::cli_main(static_cast<int>(argv.size()), argv.data(), io));
      }
      int status = 0;
      waitpid(pid, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << "status " << status;
      const std::string out = bytes_of(file);
      const std::string format = f.format;
      // The signal at the last record may find the scores printed already, or not yet: either is whole.
      const bool complete = contains(out, f.end) && !(format == "json" && contains(out, "interrupted"));
      if (moment != kAtLastRecord) {
        EXPECT_EQ(moment == kAtEnd, complete) << out;
      }
      EXPECT_EQ(moment != kDuringLastTest && moment != kAtStart, contains(out, f.last_record)) << out;
      EXPECT_EQ(moment != kAtStart, contains(out, "quicksort")) << "a signal before the run ends it before any test";
      if (format == "json") {
        EXPECT_TRUE(valid_json(out)) << out;
        EXPECT_NE(complete, contains(out, "\"interrupted\":true")) << out;
      } else if (format == "csv") {
        const auto records = parse_csv(out);
        ASSERT_FALSE(records.empty());
        EXPECT_EQ("version", records[0][0]);
        for (const auto& r : records) EXPECT_EQ(records[0].size(), r.size()) << "a record cut short";
      } else {
        EXPECT_NE(complete, ends_with(out, "interrupted\n")) << out;
      }
    }
}

// Where other programs' load cannot be measured at all, the run says so once, before the first
// test, and in its output; the tests count as they would have before the measure existed.
TEST_F(Cli, ALoadThatCannotBeMeasuredIsSaidOnce) {
  bench.load.can_measure = false;
  bench.load.figures[2] = {std::nullopt};
  bench.load.figures[3] = {std::nullopt};
  const Result text = call({"run", "addition", "multiplication"});
  EXPECT_EQ(text.status, 0);
  EXPECT_EQ(text.err,
            "zorvan: warning: the load of other programs cannot be measured here (/proc/thread-self/schedstat cannot "
            "be read); the tests count without that check\n");
  EXPECT_NE(text.out.find("\nload check      not possible here: /proc/thread-self/schedstat cannot be read\n"),
            std::string::npos)
      << text.out;
  EXPECT_TRUE(ends_with(row_of(text.out, "addition"), "    -")) << text.out;
  const Result json = call({"run", "addition", "--format", "json"});
  EXPECT_NE(json.out.find(",\"interference_measurable\":false,"), std::string::npos) << json.out;
  EXPECT_TRUE(valid_json(json.out));
  bench.load.can_measure = true;
  EXPECT_NE(call({"run", "addition", "--format", "json"}).out.find(",\"interference_measurable\":true,"),
            std::string::npos);
}
