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
  const std::vector<ModuleCase> cases = module_cases();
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
        EXPECT_EQ(row.at(keys[t].key), cli::printable(cp1250_to_utf8(text))) << "text " << t;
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

  args.erase(args.begin() + 1, args.begin() + 3);
  const Result text = call(args);
  EXPECT_EQ(text.status, 0);
  EXPECT_TRUE(no_raw_controls(text.out));
  EXPECT_EQ(std::count(text.out.begin(), text.out.end(), '\n'), 1 + 1 + 7 + 12);
  EXPECT_NE(text.err.find("does not look like a module"), std::string::npos) << "the shapes are warned of";
  EXPECT_TRUE(no_raw_controls(text.err)) << "warnings quote lines printably";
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
      {"empty", "", "line 1: missing, the file is empty"},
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
  const Result abs = call({"report", a, b, c});
  ASSERT_EQ(abs.status, 0);
  EXPECT_EQ(abs.out.substr(0, abs.out.find('\n')),
            "zorvan " + version() + " report; rates in operations per second, scores in points");
  // The file names stand in order over the columns of values.
  const std::string header =
      abs.out.substr(abs.out.find('\n') + 1, abs.out.find('\n', abs.out.find('\n') + 1) - abs.out.find('\n') - 1);
  const size_t at_a = header.find("/a.zvn"), at_b = header.find("/b.zvn"), at_c = header.find("/c.zvn");
  EXPECT_TRUE(at_a != std::string::npos && at_a < at_b && at_b < at_c && at_c != std::string::npos) << abs.out;
  EXPECT_EQ(
      row_of(abs.out, "quicksort"),
      "quicksort                                 3000                               1                            3000");

  const Result rel = call({"report", "-r", a, b, c});
  ASSERT_EQ(rel.status, 0);
  const std::string body = rel.out.substr(rel.out.find('\n', rel.out.find('\n') + 1) + 1);
  EXPECT_EQ(
      body,
      "nickname        Pepa                            Jiří                            x\n"
      "name                                            Jiří Čermák\n"
      "e-mail                                          jiri@example.cz\n"
      "processor       Athlon 1200                     Intel Core i5-8400 CPU @ 2.80…  c\n"
      "graphics card   GeForce2 MX                     Intel UHD 630                   g\n"
      "memory          256 MB                          16384 MB                        m\n"
      "system          Windows XP                      Debian GNU/Linux 12 (bookworm)  s\n"
      "quicksort                                 3000                        0.000333                            1.00\n"
      "transposition                             3400                           0.500                            1.00\n"
      "addition                             150000000                            2.00                            1.00\n"
      "multiplication                        90000000                           0.500                            1.00\n"
      "rectangles                               60000                            2.00                            1.00\n"
      "ellipses                                 30000                           0.500                            1.00\n"
      "pixels                                 2500000                            2.00                            1.00\n"
      "hlines                                   90000                            2.00                            1.00\n"
      "vlines                                       0                               -                               -\n"
      "rotation                                 20000                           0.500                            1.00\n"
      "cpu_score                                 3040                            1.19                            1.00\n"
      "gfx_score                                    0                               -                               "
      "-\n");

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
  EXPECT_EQ(call({"report", "--format", "csv", a, b}).out.find(",0.0003"), std::string::npos) << "no ratios without -r";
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
  for (const char* outside : {"<script", "src=", "href=", "url(", "@import", "http:", "https:"})
    EXPECT_FALSE(contains(h, outside)) << outside;
  // Two score charts, then the ten tests under the window's names.
  std::vector<std::string> headings;
  for (size_t at = h.find("<h2>"); at != std::string::npos; at = h.find("<h2>", at + 1)) {
    const size_t end = h.find(" <small>", at);
    if (end != std::string::npos && h.find('<', at + 4) == end + 1) headings.push_back(h.substr(at + 4, end - at - 4));
  }
  std::vector<std::string> expected = {"Procesor", "Grafická karta"};
  for (int i = 0; i < bench::kTestCount; ++i) expected.push_back(table()[i].label);
  EXPECT_EQ(headings, expected);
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
  EXPECT_TRUE(contains(chart,
                       "title=\"Jméno: Jméno&#10;Email: e@x.cz&#10;PC: CPU&#10;GFX: GPU&#10;OS: OS&#10;RAM: RAM\">"
                       "Stroj 0</div>"));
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

}  // namespace
