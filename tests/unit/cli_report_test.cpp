// `zorvan report`: modules read as the window reads them, every way a module cannot be read,
// files that do not look like modules, and the four formats under hostile texts and names.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>

#include "db/cp1250.h"
#include "db/module_file.h"
#include "tests/binary/html_markup.h"
#include "tests/unit/cli_fixture.h"

namespace {

using namespace cli_test;

// Every module the reader survives is reported in all formats, its texts in UTF-8 without
// their line ends, and nothing of it can break a record, drive the terminal or become markup.
TEST_F(Cli, ReportShowsHostileModulesSafelyInEveryFormat) {
  // An empty file is no module at all (ReportSaysWhyAModuleCannotBeRead).
  std::vector<ModuleCase> cases = module_cases();
  cases.erase(std::remove_if(cases.begin(), cases.end(), [](const ModuleCase& c) { return c.bytes.empty(); }),
              cases.end());
  std::vector<std::string> files;
  for (size_t i = 0; i < cases.size(); ++i) files.push_back(write("m" + std::to_string(i) + ".zvn", cases[i].bytes));

  std::vector<std::string> args = {"report", "--format", "csv"};
  args.insert(args.end(), files.begin(), files.end());
  const Result csv = call(args);
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_TRUE(no_raw_controls(csv.out));
  const auto rows = csv_rows(csv.out);
  ASSERT_EQ(rows.size(), cases.size() * 12);
  const auto& keys = kModuleTexts;
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    modul m{};
    for (int k = 0; k < 10; ++k) m.vysledek[kMeasuredResults[k]] = cases[i].results[k];
    spocitej_body_modulu(m);
    for (int f = 0; f < 12; ++f) {
      const auto& row = rows[i * 12 + f];
      EXPECT_EQ(row.at("file"), files[i]);
      for (int t = 0; t < 7; ++t) {
        std::string text = cases[i].texts[t];
        if (!text.empty() && text.back() == '\n') text.pop_back();
        EXPECT_EQ(row.at(keys[t].key), cli::printable(cli::spreadsheet_text(cp1250_to_utf8(text)))) << "text " << t;
      }
      const std::string expected = f < 10 ? std::to_string(static_cast<int32_t>(cases[i].results[f]))
                                          : std::to_string(m.vysledek[f == 10 ? result::kMarks : result::kMarksGfx]);
      EXPECT_EQ(row.at("test"), f < 10 ? table()[f].key : f == 10 ? "cpu_score" : "gfx_score");
      EXPECT_EQ(row.at("result"), expected);
    }
  }

  args[2] = "json";
  const Result json = call(args);
  EXPECT_EQ(json.status, 0);
  EXPECT_TRUE(valid_json(json.out));
  EXPECT_TRUE(no_raw_controls(json.out));
  EXPECT_NE(json.out.find(R"("nickname":"ab","name":"˙\u0001")"), std::string::npos) << "NUL ends a text";
  EXPECT_NE(json.out.find(R"(čěřšž","name":"")"), std::string::npos);
  EXPECT_NE(json.out.find(R"("nickname":"a\rb","name":"c\r\r","email":"d")"), std::string::npos);

  args[2] = "html";
  const Result html = call(args);
  EXPECT_EQ(html.status, 0);
  EXPECT_TRUE(no_raw_controls(html.out));

  // Text side by side on a wide terminal, one module a line on a narrow one.
  args.erase(args.begin() + 1, args.begin() + 3);
  columns = 1000;
  const Result text = call(args);
  EXPECT_EQ(text.status, 0);
  EXPECT_TRUE(no_raw_controls(text.out));
  // The head, the files, seven texts and twelve figures, then a blank line and the note on the
  // screen the drawing tests depend on.
  EXPECT_EQ(std::count(text.out.begin(), text.out.end(), '\n'), 1 + 1 + 7 + 12 + 2);
  EXPECT_NE(text.err.find("does not look like a module"), std::string::npos) << "the shapes are warned of";
  EXPECT_TRUE(no_raw_controls(text.err)) << "warnings quote lines printably";
  columns = 80;
  const Result narrow = call(args);
  EXPECT_TRUE(no_raw_controls(narrow.out));
  std::istringstream lines(narrow.out);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(utf8_length(line), 80u) << line;
}

// Each failure names the path as given and the reason; the modules that could be read are
// still shown, and the exit status is 1.
TEST_F(Cli, ReportSaysWhyAModuleCannotBeRead) {
  const std::string good = write("good.zvn", join(module_lines()));
  const std::string plain = write("plain.txt", "x");
  std::filesystem::create_directory(path("folder.zvn"));
  const std::string fifo = path("silent.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Nobody ever writes to the FIFO: it is given up after the quiet limit, whatever the load.
  fifo_quiet_limit_ms = 50;
  const struct {
    std::string path, reason;
  } cases[] = {
      {path("missing.zvn"), "No such file or directory"},
      {path("folder.zvn"), "Is a directory"},
      {plain + "/m.zvn", "Not a directory"},
      {"/dev/null", "a character device, not a module file"},
      {fifo, "nothing came to read in 0.05 s; is any program writing to it?"},
      {write("empty.zvn", ""), "empty, not a module file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const Result r = call({"report", "--format", "json", c.path, good});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "zorvan: " + c.path + ": " + c.reason + "\n");
    EXPECT_TRUE(valid_json(r.out));
    EXPECT_NE(r.out.find("\"file\":" + cli::json_string(good)), std::string::npos) << r.out;
  }
  const Result none = call({"report", path("missing.zvn")});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "");
}

// `-` is standard input, read to its end; a pipe named through /dev/fd reads like a file.
TEST_F(Cli, ReportReadsStandardInputAndPipes) {
  auto pipe_with = [](const std::string& bytes) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    EXPECT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fds[1]);
    return fds[0];
  };
  const std::string a = write("a.zvn", join(module_lines()));
  const std::string other = join(with_first_line("Standardní vstup"), "\n");
  const int in = pipe_with(utf8_to_cp1250(other));
  const Result r = call({"report", "--format", "csv", a, "-"}, false, in);
  close(in);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const auto rows = csv_rows(r.out);
  ASSERT_EQ(rows.size(), 24u);
  EXPECT_EQ(rows[12].at("file"), "-");
  EXPECT_EQ(rows[12].at("nickname"), "Standardní vstup");
  EXPECT_EQ(rows[12].at("result"), "1200");

  const int piped = pipe_with(join(module_lines()));
  const std::string named = "/dev/fd/" + std::to_string(piped);
  const Result p = call({"report", named});
  close(piped);
  EXPECT_EQ(p.status, 0) << p.err;
  EXPECT_NE(row_of(p.out, "nickname").find("Pepa"), std::string::npos) << p.out;

  // Nothing at all on standard input, as from a failed `ssh host cat`, is no module either.
  const int nothing = pipe_with("");
  const Result empty = call({"report", "-", a}, false, nothing);
  close(nothing);
  EXPECT_EQ(empty.status, 1);
  EXPECT_EQ(empty.err, "zorvan: -: empty, not a module file\n");
  EXPECT_NE(row_of(empty.out, "nickname").find("Pepa"), std::string::npos) << "the other module is still shown";

  const Result closed = call({"report", "-"}, false, -1);
  EXPECT_EQ(closed.status, 1);
  EXPECT_EQ(closed.err, "zorvan: -: Bad file descriptor\n");
}

// A file without a module's shape loads as the window would load it, with one warning that
// names the first line out of shape.
TEST_F(Cli, ReportWarnsOfFilesThatDoNotLookLikeModules) {
  std::vector<std::string> numbers_wrong = module_lines(), long_text = module_lines(), too_long = module_lines(),
                           unnamed = module_lines(), hostile_number = module_lines();
  numbers_wrong[9] = "150,000,000";
  long_text[3] = std::string(79, 'c');
  too_long[12] = "99999999999";
  unnamed[0] = "";
  hostile_number[7] = "\x1B]0;owned\x07";
  std::vector<std::string> extremes = module_lines();
  extremes[7] = "-2147483648";
  extremes[8] = "2147483647";
  const struct {
    std::string name, bytes;
    std::string warning;  // empty: none
  } cases[] = {
      {"a module", join(module_lines()), ""},
      {"LF line ends and blank lines after it", join(module_lines(), "\n") + "\n \r\n", ""},
      {"the largest and smallest 32-bit numbers", join(extremes), ""},
      {"five lines", join({"a", "b", "c", "d", "e"}), "line 6: missing, the file has 5 lines"},
      {"sixteen lines", join(module_lines()).substr(0, join(module_lines()).rfind("20000")),
       "line 17: missing, the file has 16 lines"},
      {"a password file",
       "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin\n"
       "bin:x:2:2\nsys:x:3:3\nsync:x:4:65534\ngames:x:5:60\nman:x:6:12\nlp:x:7:7:lp:/var/spool/lpd\n",
       "line 8: \"lp:x:7:7:lp:/var/spool/…\" is not a decimal number"},
      {"grouped digits", join(numbers_wrong), "line 10: \"150,000,000\" is not a decimal number"},
      {"a text of 79 characters", join(long_text), "line 4: longer than 78 characters, so the later lines move"},
      {"a number beyond 32 bits", join(too_long), "line 13: \"99999999999\" does not fit in 32 bits"},
      {"no nickname", join(unnamed), "line 1: no nickname"},
      {"escape sequences in a number", join(hostile_number), "line 8: \"?]0;owned?\" is not a decimal number"},
      {"an eighteenth line", join(module_lines()) + "extra\r\n", "line 18: more than 17 lines"},
      // Only its start is read; the window's reader reads no further than its seventeen lines either.
      {"a module followed by 70 KB of blank lines", join(module_lines()) + std::string(70000, '\n'),
       "longer than 65536 bytes, which no module is; only its start was read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = write("shape.zvn", c.bytes);
    const Result r = call({"report", "--format", "json", file});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              c.warning.empty() ? "" : "zorvan: " + file + ": does not look like a module (" + c.warning + ")\n");
    // Loaded all the same, as the window's reader loads it.
    modul window{};
    ASSERT_TRUE(read_module(file.c_str(), window));
    spocitej_body_modulu(window);
    const std::string first_result = "\"quicksort\":{\"label\":\"Třídění pole - Quicksort\",\"result\":" +
                                     std::to_string(static_cast<int32_t>(window.vysledek[result::kQuicksort])) + "}";
    EXPECT_NE(r.out.find(first_result), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"cpu_score\":{\"label\":\"processor score\",\"result\":" +
                         std::to_string(window.vysledek[result::kMarks]) + "}"),
              std::string::npos)
        << r.out;
  }
}

// Three modules side by side, and again relative to the first: a figure of 0 in the first
// module has no ratio; the others keep full precision in CSV and JSON.
TEST_F(Cli, ReportComparesModulesSideBySide) {
  const std::string a =
      module("a.zvn", {"Pepa", "", "", "Athlon 1200", "GeForce2 MX", "256 MB", "Windows XP"},
             {"3000", "3400", "150000000", "90000000", "60000", "30000", "2500000", "90000", "0", "20000"});
  const std::string b =
      module("b.zvn",
             {"Ji\xF8\xED",
              "Ji\xF8\xED \xC8"
              "erm\xE1k",
              "jiri@example.cz", "Intel Core i5-8400 CPU @ 2.80GHz", "Intel UHD 630", "16384 MB",
              "Debian GNU/Linux 12 (bookworm)"},
             {"1", "1700", "300000000", "45000000", "120000", "15000", "5000000", "180000", "80000", "10000"});
  const std::string c =
      module("c.zvn", {"x", "", "", "c", "g", "m", "s"},
             {"3000", "3400", "150000000", "90000000", "60000", "30000", "2500000", "90000", "80000", "20000"});
  // At 80 columns the three fit side by side, their texts cut to the room there is, never a number.
  const Result abs = call({"report", a, b, c});
  ASSERT_EQ(abs.status, 0);
  EXPECT_EQ(abs.out.substr(0, abs.out.find('\n')),
            "zorvan " + version() + " report; rates in operations per second, scores in points");
  // The file names stand in order over the columns of values.
  const std::string header =
      abs.out.substr(abs.out.find('\n') + 1, abs.out.find('\n', abs.out.find('\n') + 1) - abs.out.find('\n') - 1);
  const size_t at_a = header.find("/a.zvn"), at_b = header.find("/b.zvn"), at_c = header.find("/c.zvn");
  EXPECT_TRUE(at_a != std::string::npos && at_a < at_b && at_b < at_c && at_c != std::string::npos) << abs.out;
  EXPECT_EQ(row_of(abs.out, "quicksort"),
            "quicksort                       3000                     1                  3000");

  // Under -r every figure has its ratio beside it, the first module's too; none where the first has 0.
  const Result rel = call({"report", "-r", a, b, c});
  ASSERT_EQ(rel.status, 0);
  EXPECT_EQ(rel.out.substr(rel.out.find(';', rel.out.find("points")) + 1, 50),
            "\nratios to the first module's figures in brackets\n")
      << "the first line is wrapped within 80 columns";
  const std::string body = rel.out.substr(rel.out.find('\n', rel.out.find("/a.zvn")) + 1);
  EXPECT_EQ(body,
            "nickname        Pepa                  Jiří                  x\n"
            "name                                  Jiří Čermák\n"
            "e-mail                                jiri@example.cz\n"
            "processor       Athlon 1200           Intel Core i5-8400 …  c\n"
            "graphics card   GeForce2 MX           Intel UHD 630         g\n"
            "memory          256 MB                16384 MB              m\n"
            "system          Windows XP            Debian GNU/Linux 12…  s\n"
            "quicksort                3000 (1.00)          1 (0.000333)           3000 (1.00)\n"
            "transposition            3400 (1.00)          1700 (0.500)           3400 (1.00)\n"
            "addition            150000000 (1.00)      300000000 (2.00)      150000000 (1.00)\n"
            "multiplication       90000000 (1.00)      45000000 (0.500)       90000000 (1.00)\n"
            "rectangles              60000 (1.00)         120000 (2.00)          60000 (1.00)\n"
            "ellipses                30000 (1.00)         15000 (0.500)          30000 (1.00)\n"
            "pixels                2500000 (1.00)        5000000 (2.00)        2500000 (1.00)\n"
            "hlines                  90000 (1.00)         180000 (2.00)          90000 (1.00)\n"
            "vlines                         0 (-)             80000 (-)             80000 (-)\n"
            "rotation                20000 (1.00)         10000 (0.500)          20000 (1.00)\n"
            "cpu_score                3040 (1.00)           3620 (1.19)           3040 (1.00)\n"
            "gfx_score                      0 (-)               905 (-)               530 (-)\n"
            "\n"
            "note: the drawing rates and graphics scores depend on the size of the screen\n"
            "they were measured on, which a module does not record\n");
  // One module is compared with nothing: no note.
  const std::string one = call({"report", a}).out;
  EXPECT_EQ(std::string::npos, one.find("note:")) << one;

  // JSON and CSV keep every figure and give each module's ratio beside it, the first one's too.
  const Result json = call({"report", "-r", "--format", "json", a, b});
  EXPECT_TRUE(valid_json(json.out)) << json.out;
  EXPECT_NE(json.out.find(R"("quicksort":{"label":"Třídění pole - Quicksort","result":3000,"ratio":1})"),
            std::string::npos)
      << json.out;
  EXPECT_NE(
      json.out.find(R"("quicksort":{"label":"Třídění pole - Quicksort","result":1,"ratio":0.0003333333333333333})"),
      std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find(R"("vlines":{"label":"Vertikály","result":80000,"ratio":null})"), std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find(R"("cpu_score":{"label":"processor score","result":3620,"ratio":1.1907894736842106})"),
            std::string::npos)
      << json.out;

  const auto rows = csv_rows(call({"report", "-r", "--format", "csv", a, b}).out);
  ASSERT_EQ(rows.size(), 24u);
  EXPECT_EQ(rows[12].at("result"), "1");
  EXPECT_EQ(rows[12].at("ratio"), "0.0003333333333333333");
  EXPECT_EQ(rows[20].at("ratio"), "") << "vlines of the first module is 0";
  EXPECT_EQ(std::stod(rows[22].at("ratio")), 3620.0 / 3040.0);
  // A module keeps no evidence of the run that measured it.
  for (const char* run_only : {"runs", "tries_not_counted", "measured", "steadiness", "machine_unsteady"})
    EXPECT_EQ(rows[0].at(run_only), "") << run_only;
  EXPECT_TRUE(ends_with(json.out, "}}}\n]}\n")) << "the document ends with its modules: " << json.out;
  EXPECT_EQ(call({"report", "--format", "csv", a, b}).out.find(",0.0003"), std::string::npos) << "no ratios without -r";
}

// A hundred modules on a terminal: no line wider than it, modules as rows once they do not fit
// side by side, every number whole (the 32-bit extremes too) and, under -r, with its ratio.
TEST_F(Cli, TextReportsKeepWithinTheTerminalsWidth) {
  constexpr int kModules = 100;
  std::vector<std::string> files;
  std::vector<std::array<int64_t, 10>> rates(kModules);
  for (int k = 0; k < kModules; ++k) {
    std::vector<std::string> lines;
    for (int i = 0; i < 10; ++i) {
      rates[k][i] = k == 7 && i == 3 ? INT32_MIN : k == 8 && i == 9 ? INT32_MAX : 1000 * (k + 1) + 7 * i;
      lines.push_back(std::to_string(rates[k][i]));
    }
    files.push_back(module("pc" + std::to_string(k) + ".zvn",
                           {"Stroj " + std::to_string(k + 1), "Jm\xE9no P\xF8\xEDjmen\xED", "stroj@example.cz",
                            "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz", "Mesa Intel(R) UHD Graphics 630",
                            std::to_string(256 * (k % 8 + 1)) + " MB", "Debian GNU/Linux 12 (bookworm)"},
                           lines));
  }
  const auto all = cli::figures();
  for (const bool relative : {false, true}) {
    for (const size_t width : {60u, 80u, 132u}) {
      SCOPED_TRACE(std::to_string(width) + " columns" + (relative ? ", -r" : ""));
      columns = width;
      std::vector<std::string> args = {"report"};
      if (relative) args.push_back("-r");
      args.insert(args.end(), files.begin(), files.end());
      const Result r = call(args);
      ASSERT_EQ(r.status, 0) << r.err;
      // Every line of module k starts with its number; together they hold each of its figures.
      std::vector<std::vector<std::string>> words(kModules);
      std::istringstream lines(r.out);
      for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(utf8_length(line), width) << line;
        std::istringstream w(line);
        std::string first;
        w >> first;
        if (first.empty() || first.find_first_not_of("0123456789") != std::string::npos) continue;
        const int k = std::stoi(first) - 1;
        ASSERT_TRUE(k >= 0 && k < kModules) << line;
        for (std::string word; w >> word;) words[k].push_back(word);
      }
      for (int k = 0; k < kModules; ++k) {
        modul m{};
        for (int i = 0; i < 10; ++i) m.vysledek[kMeasuredResults[i]] = static_cast<uint32_t>(rates[k][i]);
        spocitej_body_modulu(m);
        for (const cli::Figure& f : all) {
          const std::string value = std::to_string(cli::figure_value(m, f));
          const auto at = std::find(words[k].begin(), words[k].end(), value);
          ASSERT_NE(at, words[k].end()) << "module " << k + 1 << ", " << f.key << " " << value;
          if (relative) {
            ASSERT_TRUE(at + 1 != words[k].end() && (*(at + 1))[0] == '(') << f.key;
          }
        }
      }
    }
  }
  // Two modules fit side by side at 80 columns, the smallest number whole.
  columns = 80;
  const Result two = call({"report", files[7], files[8]});
  EXPECT_NE(row_of(two.out, "multiplication").find(" -2147483648 "), std::string::npos) << two.out;
  EXPECT_TRUE(ends_with(row_of(two.out, "rotation"), " 2147483647")) << two.out;
}

// Texts from other people's modules reach a spreadsheet as text: those that a spreadsheet would
// take for a formula get an apostrophe in front; numbers and the program's own texts stay as they are.
TEST_F(Cli, CsvGuardsTextsThatASpreadsheetWouldRun) {
  const std::string file =
      module("=cmd.zvn", {"=HYPERLINK(\"http://x\";\"y\")", "+1+2", "-1", "@SUM(1)", "\tTab", "\rCR", "Plain = text"},
             {"-5", "3400", "150000000", "90000000", "60000", "30000", "2500000", "90000", "80000", "20000"});
  const Result r = call({"report", "--format", "csv", file});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto rows = csv_rows(r.out);
  ASSERT_EQ(rows.size(), 12u);
  const std::map<std::string, std::string> expected = {{"nickname", "'=HYPERLINK(\"http://x\";\"y\")"},
                                                       {"name", "'+1+2"},
                                                       {"email", "'-1"},
                                                       {"cpu", "'@SUM(1)"},
                                                       {"gpu", "'?Tab"},
                                                       {"memory", "'?CR"},
                                                       {"os", "Plain = text"}};
  for (const auto& [key, text] : expected) EXPECT_EQ(text, rows[0].at(key)) << key;
  EXPECT_EQ("-5", rows[0].at("result")) << "numbers stay numbers";
  EXPECT_EQ(path("=cmd.zvn"), rows[0].at("file")) << "a path starts with /";
  EXPECT_EQ("quicksort", rows[0].at("test"));

  for (const auto& [text, guarded] : std::vector<std::pair<std::string, std::string>>{{"=1", "'=1"},
                                                                                      {"+", "'+"},
                                                                                      {"-", "'-"},
                                                                                      {"@", "'@"},
                                                                                      {"\t", "'\t"},
                                                                                      {"\r", "'\r"},
                                                                                      {"", ""},
                                                                                      {" =1", " =1"},
                                                                                      {"a=1", "a=1"},
                                                                                      {"'", "'"}})
    EXPECT_EQ(guarded, cli::spreadsheet_text(text)) << text;
}

// A run's texts that the program did not write are guarded too: the X server's process name (a
// server started through a link named "=1+1"), and the frequency governors the kernel names.
TEST_F(Cli, CsvGuardsTheRunsTextsFromOtherProgramsAndTheKernel) {
  bench.server_name = "=1+1";
  for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
           {"scaling_governor", "@gov"}, {"cpuinfo_min_freq", "400000"}, {"cpuinfo_max_freq", "4700000"}})
    write("root/sys/devices/system/cpu/cpufreq/policy0/" + name, value + "\n");
  root_ = path("root");
  const Result r = call({"run", "rectangles", "--format", "csv"});
  const auto rows = csv_rows(r.out);
  ASSERT_FALSE(rows.empty()) << r.out << r.err;
  EXPECT_EQ("'=1+1", rows[0].at("x_server"));
  EXPECT_EQ("'@gov, 400\u20134700 MHz", rows[0].at("cpu_scaling"));
}

// A file name that is not UTF-8 is written with U+FFFD where a script reads it, and as its
// bytes where a terminal shows it; control characters never pass.
TEST_F(Cli, FileNamesThatAreNotUtf8StayValidInEveryFormat) {
  const std::string name = path("caf\xE9\x1B[2J.zvn");
  std::ofstream(name, std::ios::binary) << join(module_lines());
  const Result json = call({"report", "--format", "json", name});
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_TRUE(valid_json(json.out)) << json.out;
  EXPECT_NE(json.out.find("caf\xEF\xBF\xBD\\u001b[2J.zvn"), std::string::npos) << json.out;
  const auto rows = csv_rows(call({"report", "--format", "csv", name}).out);
  ASSERT_FALSE(rows.empty());
  EXPECT_TRUE(ends_with(rows[0].at("file"), "caf\xEF\xBF\xBD?[2J.zvn"));
  const Result text = call({"report", name});
  EXPECT_NE(text.out.find("caf\xE9?[2J.zvn"), std::string::npos) << text.out;
  EXPECT_TRUE(no_raw_controls(text.out));
  const Result html = call({"report", "--format", "html", name});
  EXPECT_NE(html.out.find("caf\xEF\xBF\xBD?[2J.zvn"), std::string::npos);
}

// The page: Czech, self-contained, one chart per score and per test with bars scaled to each
// chart's largest value, the window's colours, the database tab's description on hover.
TEST_F(Cli, HtmlReportDrawsEveryFigureAsABarAndKeepsTextsAsText) {
  std::vector<std::string> files;
  for (int k = 0; k < 21; ++k) {
    std::vector<std::string> rates = kNumberLines;
    rates[0] = std::to_string(1000 * (k + 1));
    files.push_back(module("m" + std::to_string(k) + ".zvn",
                           {"Stroj " + std::to_string(k), "Jm\xE9no", "e@x.cz", "CPU", "GPU", "RAM", "OS"}, rates));
  }
  std::vector<std::string> args = {"report", "-r", "--format", "html"};
  args.insert(args.end(), files.begin(), files.end());
  const Result r = call(args);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string& h = r.out;
  EXPECT_EQ(h.rfind("<!DOCTYPE html>\n<html lang=\"cs\">", 0), 0u);
  EXPECT_TRUE(contains(h, "<meta charset=\"utf-8\">"));
  EXPECT_TRUE(contains(h, "content=\"default-src 'none'; style-src 'unsafe-inline'\""));
  for (const char* outside : {"<script", "src=", "url(", "@import", "http:", "https:"})
    EXPECT_FALSE(contains(h, outside)) << outside;
  // Links lead only within the page.
  for (size_t at = h.find("href="); at != std::string::npos; at = h.find("href=", at + 1))
    EXPECT_EQ(h.compare(at, 7, "href=\"#"), 0) << h.substr(at, 30);
  // The summary, two score charts, then the ten tests under the window's names.
  std::vector<std::string> headings;
  for (size_t at = h.find("<h2>"); at != std::string::npos; at = h.find("<h2>", at + 1)) {
    const size_t end = h.find(" <small>", at);
    if (end != std::string::npos && h.find('<', at + 4) == end + 1) headings.push_back(h.substr(at + 4, end - at - 4));
  }
  std::vector<std::string> expected = {"Souhrn", "Procesor", "Grafická karta"};
  for (int i = 0; i < bench::kTestCount; ++i) expected.push_back(table()[i].label);
  EXPECT_EQ(headings, expected);
  // The graphics scores' chart says, and only it, that the drawing results depend on the screen.
  const std::string screen_note =
      "<p class=\"note\">Výsledky grafických testů a body za grafiku závisejí na velikosti obrazovky, na které se "
      "měřily, a tu modul nezaznamenává.</p>";
  const size_t note = h.find(screen_note);
  EXPECT_EQ(h.rfind("<h2>", note), h.find("<h2>Grafická karta"));
  EXPECT_EQ(h.find(screen_note, note + 1), std::string::npos);
  EXPECT_FALSE(contains(call({"report", "--format", "html", files[0]}).out, screen_note))
      << "one module: no comparison";
  // Quicksort: 21 bars, the last one the longest; colours of the window, then the palette again.
  const size_t quicksort = h.find("<h2>Třídění pole - Quicksort");
  const std::string chart = h.substr(quicksort, h.find("</section>", quicksort) - quicksort);
  // Each bar's "width:W%;background:#RRGGBB".
  std::vector<std::pair<std::string, std::string>> bars;
  for (size_t at = chart.find("width:"); at != std::string::npos; at = chart.find("width:", at + 1)) {
    const size_t width = at + 6, percent = chart.find_first_not_of("0123456789.", width);
    const std::string rest = "%;background:#";
    if (percent == width || chart.compare(percent, rest.size(), rest) != 0) continue;
    bars.push_back({chart.substr(width, percent - width), chart.substr(percent + rest.size() - 1, 7)});
  }
  ASSERT_EQ(bars.size(), 21u);
  const char* colours[] = {"#ff0000", "#ffffff", "#00ff00", "#ffff00", "#0000ff", "#ff00ff", "#00ffff", "#000000"};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(bars[k].second, colours[k]) << k;
  EXPECT_EQ(bars[20].second, bars[0].second) << "the palette comes round after twenty";
  EXPECT_EQ(bars[20].first, "100.0000");
  EXPECT_EQ(bars[9].first, "47.6190");
  EXPECT_TRUE(contains(chart, ">21000 (2100,0\u00A0%)</div>")) << "with -r each bar has its share of the first";
  EXPECT_TRUE(
      contains(chart, "title=\"" + files[0] +
                          "&#10;Jméno: Jméno&#10;Email: e@x.cz&#10;PC: CPU&#10;GFX: GPU&#10;OS: OS&#10;RAM: RAM\">"
                          "<span class=\"k\">1</span><span>Stroj 0</span><span class=\"f\">m0.zvn</span></div>"));
  EXPECT_TRUE(contains(h, "Počet počítačů: 21."));

  // Hostile texts change no tag and no attribute: the page has the markup of plain texts.
  const std::vector<std::string> hostile = {"<script>alert(1)</script>", "\" onmouseover=\"x", "Tom & Jerry's <b>",
                                            "\x1B[31m\x07", "\x81\x83\x88\x90\x98 ' <img src=x>"};
  std::vector<std::string> plain_files, hostile_files;
  for (size_t k = 0; k < hostile.size(); ++k) {
    const std::string n = std::to_string(k);
    plain_files.push_back(module("p" + n + ".zvn", {"p", "p", "p", "p", "p", "p", "p"}, kNumberLines));
    hostile_files.push_back(module("h" + n + ".zvn", std::vector<std::string>(7, hostile[k]), kNumberLines));
  }
  std::vector<std::string> plain_args = {"report", "--format", "html"}, hostile_args = plain_args;
  plain_args.insert(plain_args.end(), plain_files.begin(), plain_files.end());
  hostile_args.insert(hostile_args.end(), hostile_files.begin(), hostile_files.end());
  const std::string plain_page = call(plain_args).out, hostile_page = call(hostile_args).out;
  EXPECT_EQ(markup_of(hostile_page), markup_of(plain_page));
  EXPECT_TRUE(no_raw_controls(hostile_page));
  EXPECT_TRUE(contains(hostile_page, "&lt;script&gt;alert(1)&lt;/script&gt;"));
  EXPECT_TRUE(contains(hostile_page, "Tom &amp; Jerry&#39;s &lt;b&gt;"));
}

// Every bar carries the module's number, nickname and a file name short enough to read and long
// enough to tell it from the others; a summary of both scores with their ranks comes first.
TEST_F(Cli, HtmlReportNamesEveryBarAndTellsSharedNicknamesApart) {
  auto with_scores = [&](const std::string& name, const std::string& nick, const std::string& quicksort) {
    std::vector<std::string> rates = kNumberLines;
    rates[0] = quicksort;
    return module(name, {nick, "", "", "CPU", "GPU", "RAM", "OS"}, rates);
  };
  const std::vector<std::string> files = {
      with_scores("a/m.zvn", "Pepa", "9000"),   with_scores("b/m.zvn", "Pepa", "5000"),
      with_scores("x/a/n.zvn", "Jana", "5000"), with_scores("y/a/n.zvn", "Jana", "1000"),
      with_scores("solo.zvn", "Pepa", "0"),
  };
  std::vector<std::string> args = {"report", "--format", "html"};
  args.insert(args.end(), files.begin(), files.end());
  args.push_back(files[0]);  // the same file twice: the same short name, another number
  args.push_back("-");
  const std::string stdin_module = join(module_lines());
  int fds[2];
  ASSERT_EQ(0, pipe(fds));
  ASSERT_EQ(static_cast<ssize_t>(stdin_module.size()), ::write(fds[1], stdin_module.data(), stdin_module.size()));
  close(fds[1]);
  const Result r = call(args, false, fds[0]);
  close(fds[0]);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string& h = r.out;

  const std::vector<std::pair<std::string, std::string>> named = {
      {"Pepa", "a/m.zvn"},  {"Pepa", "b/m.zvn"}, {"Jana", "x/a/n.zvn"},       {"Jana", "y/a/n.zvn"},
      {"Pepa", "solo.zvn"}, {"Pepa", "a/m.zvn"}, {"Pepa", "standardní vstup"}};
  const size_t chart = h.find("<section id=\"quicksort\">");
  ASSERT_NE(chart, std::string::npos);
  const std::string bars = h.substr(chart, h.find("</section>", chart) - chart);
  size_t at = 0;
  for (size_t k = 0; k < named.size(); ++k) {
    const std::string label = "<span class=\"k\">" + std::to_string(k + 1) + "</span><span>" + named[k].first +
                              "</span><span class=\"f\">" + named[k].second + "</span></div>";
    at = bars.find(label, at);
    EXPECT_NE(at, std::string::npos) << "bar " << k + 1 << ": " << label;
  }

  // The summary: number, nickname, each score and its rank (ties share it), the whole path below.
  const size_t summary = h.find("<section id=\"souhrn\">");
  ASSERT_LT(summary, chart);
  const std::string table = h.substr(summary, chart - summary);
  auto path_of_row = [&](int k) {
    const size_t at =
        table.find("</span>" + std::to_string(k) + "</td><td class=\"t\">" + named[k - 1].first + "</td>");
    if (at == std::string::npos) return std::string("(no row)");
    const std::string before = "<tr class=\"p\"><td></td><td class=\"t f\" colspan=\"5\">";
    const size_t path = table.find(before, at) + before.size();
    return table.substr(path, table.find("</td>", path) - path);
  };
  EXPECT_EQ(files[0], path_of_row(1));
  EXPECT_EQ(files[3], path_of_row(4));
  EXPECT_EQ("-", path_of_row(7));
  std::vector<std::string> cpu_ranks;
  for (size_t p = table.find("<tr><td class"); p != std::string::npos; p = table.find("<tr><td class", p + 1)) {
    std::vector<std::string> cells;
    for (size_t c = table.find("<td class=\"n\">", p); c < table.find("</tr>", p);
         c = table.find("<td class=\"n\">", c + 1)) {
      const size_t start = c + 14;
      cells.push_back(table.substr(start, table.find("</td>", start) - start));
    }
    ASSERT_EQ(cells.size(), 5u);  // the number, then both scores with their ranks
    cpu_ranks.push_back(cells[2]);
  }
  // Processor scores 3640, 3240, 3240, 2840, none (no quicksort), 3640, and 2860 of the fixture's module.
  EXPECT_EQ(cpu_ranks, (std::vector<std::string>{"1.", "3.", "3.", "6.", "–", "1.", "5."}));
}

}  // namespace
