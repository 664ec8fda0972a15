// The command line in the reader's language: the tests' names in every format and the HTML
// report follow the catalogue, while keys, numbers and everything a script reads stay as they are.
#include <gtest/gtest.h>

#include <unistd.h>

#include "tests/binary/html_markup.h"
#include "tests/support/catalogue.h"
#include "tests/support/english.h"
#include "tests/unit/cli_fixture.h"

namespace {

using namespace cli_test;

// What the reader sees of one language, and must not see of the other.
struct Language {
  bool english;
  std::vector<std::string> run_csv, page, help;
};

const Language kLanguages[] = {
    {false,
     {",quicksort,Třídění pole - Quicksort,operations per second,", ",rotation,Rotace,"},
     {"<html lang=\"cs\">", "<title>Zorvan Benchmark: porovnání počítačů</title>", "Počet počítačů: 3. Testy měří",
      "Procenta jsou vůči prvnímu počítači (Alfa).",
      "<a href=\"#souhrn\">Souhrn</a><a href=\"#cpu_score\">Procesor</a>", "<h2>Grafická karta <small>(body)</small>",
      "<h2>Třídění pole - Quicksort <small>(operací za sekundu)</small>", "<h2>Souhrn <small>(body a pořadí)</small>",
      "<th class=\"n\">č.</th><th>Přezdívka <span class=\"f\">a soubor",
      "<th class=\"n\">pořadí</th><th class=\"n\">Grafika</th>", "<td class=\"n\">1.</td>",
      ">21000 (2100,0\u00A0%)</div>", "<span class=\"f\">standardní vstup</span>", "<summary><h2>Počítače</h2>"},
     {"as 'Uložit modul...' does;"}},
    {true,
     {",quicksort,Array sort - Quicksort,operations per second,", ",rotation,Rotation,"},
     {"<html lang=\"en\">", "<title>Zorvan Benchmark: computers compared</title>", "Computers: 3. The tests measure",
      "Percentages are relative to the first computer (Alfa).",
      "<a href=\"#souhrn\">Summary</a><a href=\"#cpu_score\">Processor</a>",
      "<h2>Graphics card <small>(points)</small>", "<h2>Array sort - Quicksort <small>(operations per second)</small>",
      "<h2>Summary <small>(points and ranks)</small>",
      "<th class=\"n\">No.</th><th>Nickname <span class=\"f\">and file",
      "<th class=\"n\">rank</th><th class=\"n\">Graphics</th>", "<td class=\"n\">1</td>",
      ">21000 (2100.0\u00A0%)</div>", "<span class=\"f\">standard input</span>", "<summary><h2>Computers</h2>"},
     {"as 'Save module...' does;"}},
};

TEST_F(Cli, RunLabelsTheHtmlReportAndTheHelpSpeakTheReadersLanguage) {
  std::vector<std::string> rates = kNumberLines;
  rates[0] = "1000";
  const std::string first = module("alfa.zvn", {"Alfa", "", "", "CPU", "GPU", "RAM", "OS"}, rates);
  rates[0] = "21000";
  const std::string second = module("beta.zvn", {"Beta", "", "", "CPU", "GPU", "RAM", "OS"}, rates);
  std::vector<std::string> pages, markups;
  for (const Language& l : kLanguages) {
    SCOPED_TRACE(l.english ? "English" : "Czech");
    std::optional<EnglishTexts> english;
    if (l.english) english.emplace();
    const Result run = call({"run", "--format", "csv"});
    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    const std::string piped = join(module_lines());
    ASSERT_EQ(static_cast<ssize_t>(piped.size()), ::write(fds[1], piped.data(), piped.size()));
    close(fds[1]);
    const Result page = call({"report", "-r", "--format", "html", first, second, "-"}, false, fds[0]);
    close(fds[0]);
    const Result help = call({"run", "--help"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(page.status, 0) << page.err;
    markups.push_back(page.out);
    for (const Language& other : kLanguages) {
      const bool own = &other == &l;
      for (const auto& [texts, out] :
           {std::pair{&other.run_csv, &run.out}, std::pair{&other.page, &page.out}, std::pair{&other.help, &help.out}})
        for (const std::string& t : *texts) EXPECT_EQ(contains(*out, t), own) << t;
    }
  }
  EXPECT_EQ(markup_of(markups[0]), markup_of(markups[1])) << "the English page has the Czech page's markup";
}

// Each Czech test name replaced by its English one (padded as the text report pads it) turns the
// Czech output into the English one: keys, numbers and every other byte stay.
TEST_F(Cli, EnglishChangesOnlyTheTestNames) {
  const std::string a = module("a.zvn", kTextLines, kNumberLines);
  std::vector<std::string> rates = kNumberLines;
  rates[2] = "-2147483648";
  const std::string b = module("b.zvn", {"B", "", "", "C", "G", "M", "O"}, rates);
  std::vector<std::pair<std::string, std::string>> names;
  {
    EnglishTexts english;
    for (const bench::Test& t : bench::kTests) names.push_back({t.label, tr(t.label)});
  }
  EXPECT_EQ(names[0].second, "Array sort - Quicksort");
  for (const char* format : {"text", "csv", "json"})
    for (const std::vector<std::string>& args : {std::vector<std::string>{"run", "--format", format},
                                                 std::vector<std::string>{"report", "-r", "--format", format, a, b}}) {
      SCOPED_TRACE(args[0] + " " + format);
      const Result czech = call(args);
      Result english;
      {
        EnglishTexts catalogue;
        english = call(args);
      }
      ASSERT_EQ(czech.status, 0) << czech.err;
      EXPECT_EQ(english.status, 0);
      EXPECT_EQ(english.err, czech.err);
      std::string expected = czech.out;
      for (const auto& [cs, en] : names) {
        const bool padded = std::string(format) == "text";
        const std::string from = padded ? cli::column(cs, 26) : cs, to = padded ? cli::column(en, 26) : en;
        for (size_t at = expected.find(from); at != std::string::npos; at = expected.find(from, at + to.size()))
          expected.replace(at, from.size(), to);
      }
      EXPECT_EQ(english.out, expected);
      if (args[0] == "run") {
        EXPECT_NE(expected, czech.out) << "the run names its tests";
      }
    }
}

// A catalogue is somebody else's text, as a module is: whatever its translations hold, the page
// keeps its markup (a script in the language code, a refresh after the title), a sentence that
// repeats a name twenty thousand times stays small, CSV guards a label that would be a formula,
// and no control character reaches a terminal or a document raw.
TEST_F(Cli, ATranslationIsForeignTextInEveryFormat) {
  const std::string a = module("alfa.zvn", {"Alfa", "", "", "CPU", "GPU", "RAM", "OS"}, kNumberLines);
  const Result czech = call({"report", "-r", "--format", "html", a, a});
  std::string names;
  for (int i = 0; i < 20000; ++i) names += "{name}";
  ASSERT_TRUE(translation::use_compiled_catalogue(compiled_catalogue({
      {"cs", "en\"><script>document.title='planted'</script>"},
      {"Zorvan Benchmark: porovnání počítačů",
       "</title><meta http-equiv=\"refresh\" content=\"0;url=http://example.org/\"><title>"},
      {"Procenta jsou vůči prvnímu počítači ({name}).", names},
      {"Třídění pole - Quicksort", "=HYPERLINK(\"http://example.org\")\x1b]0;planted\x07"},
      {"Rotace", "@SUM(1)\r\nrotation"},
  })));
  const Result page = call({"report", "-r", "--format", "html", a, a});
  const Result csv = call({"report", "--format", "csv", a});
  const Result run_csv = call({"run", "quicksort", "--format", "csv"});
  const Result text = call({"report", a});
  const Result run_text = call({"run", "quicksort", "rotation"});
  const Result json = call({"run", "quicksort", "rotation", "--format", "json"});
  translation::use_czech();

  ASSERT_EQ(page.status, 0) << page.err;
  EXPECT_EQ(markup_of(czech.out), markup_of(page.out)) << "the translations added markup";
  EXPECT_TRUE(contains(page.out, "<html lang=\"en&quot;&gt;&lt;script&gt;")) << page.out.substr(0, 200);
  // The sentence at its bound, and the other translations' few hundred bytes.
  EXPECT_LT(page.out.size(), czech.out.size() + kMaxFilledBytes + 1024);
  for (const Result* r : {&csv, &run_csv}) {
    const std::vector<std::vector<std::string>> records = parse_csv(r->out);
    ASSERT_GT(records.size(), 1u);
    const size_t label = std::find(records[0].begin(), records[0].end(), "label") - records[0].begin();
    EXPECT_EQ("'=HYPERLINK(\"http://example.org\")?]0;planted?", records[1][label]);
  }
  for (const Result* r : {&csv, &run_csv, &text, &run_text, &json})
    EXPECT_EQ(std::string::npos, r->out.find_first_of("\x1b\x07")) << r->out;
  EXPECT_TRUE(valid_json(json.out)) << json.out;
  EXPECT_TRUE(contains(json.out, "\"label\":\"@SUM(1)\\r\\nrotation\"")) << json.out;
}

}  // namespace
