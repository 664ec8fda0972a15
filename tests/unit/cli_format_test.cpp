// The text helpers every output format is written with.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_table.h"
#include "bench/outcome.h"
#include "bench/steadiness.h"
#include "bench/summary.h"
#include "cli/format.h"
#include "tests/support/scripted_pace.h"

namespace {

TEST(CliFormat, SpreadCsvAndJson) {
  const struct {
    std::vector<int32_t> rates;
    int32_t min, median, max;
  } spreads[] = {
      {{7}, 7, 7, 7}, {{4, 1, 3, 2}, 1, 2, 4}, {{5, 5, 1}, 1, 5, 5}, {{-3, 2147483647, 0}, -3, 0, 2147483647}};
  for (const auto& s : spreads) {
    const bench::Spread got = bench::spread_of(s.rates);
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
      {"csi \xC2\x9B"
       "2J",
       "csi \xC2\x9B"
       "2J",
       "\"csi \\u009b2J\""},
  };
  for (const auto& t : texts) {
    EXPECT_EQ(cli::csv_field(t.in), t.csv);
    EXPECT_EQ(cli::json_string(t.in), t.json);
  }
  EXPECT_EQ(utf8_prefix("Čůčkovaťěšíčžýáéúů", 4), "Čůčk");
  EXPECT_EQ(cli::column("Příliš žluťoučký kůň", 8), "Příliš …");
  EXPECT_EQ(cli::column("kůň", 5, true), "  kůň");
}

// Any bytes become valid UTF-8, one U+FFFD for each maximal ill-formed part; a terminal gets
// them without any control character.
TEST(CliFormat, BytesBecomeValidUtf8AndPrintableText) {
  const std::string r = "\xEF\xBF\xBD";
  const struct {
    std::string in, utf8, printable;
  } cases[] = {
      {"café", "café", "café"},
      {"caf\xE9", "caf" + r, "caf\xE9"},
      {"\xE2\x82", r, "\xE2\x82"},  // a cut three-byte sequence is one part
      {"\xF0\x9F\x98\x80!", "\xF0\x9F\x98\x80!", "\xF0\x9F\x98\x80!"},
      {"\xC0\xAF", r + r, "\xC0\xAF"},                          // an overlong slash
      {"\xED\xA0\x80", r + r + r, "\xED\xA0\x80"},              // a surrogate
      {"\xF4\x90\x80\x80", r + r + r + r, "\xF4\x90\x80\x80"},  // beyond U+10FFFF
      {"a\x1B[31mb\x07\x7F", "a\x1B[31mb\x07\x7F", "a?[31mb??"},
      {"\xC2\x9B"
       "31m\xC2\xA0",
       "\xC2\x9B"
       "31m\xC2\xA0",
       "?31m\xC2\xA0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(valid_utf8(c.in), c.utf8);
    EXPECT_EQ(cli::printable(c.in), c.printable);
  }
  EXPECT_EQ(cli::html_text("<a href=\"x\">Tom & 'Jerry'</a>\x1B"),
            "&lt;a href=&quot;x&quot;&gt;Tom &amp; &#39;Jerry&#39;&lt;/a&gt;?");
}

// Ratios keep full precision for scripts and three significant digits for people; a share
// above a limit never reads as the limit.
TEST(CliFormat, NumbersKeepTheirPrecision) {
  for (double v : {1.0, 0.5, 2.0, 1.0 / 3, 0.001, 1.0 / 3000, 1234567.125, 1e-9, 4294967295.0, -0.25}) {
    const std::string s = cli::exact_number(v);
    EXPECT_EQ(std::strtod(s.c_str(), nullptr), v) << s;
  }
  EXPECT_EQ(cli::exact_number(0.5), "0.5");
  EXPECT_EQ(cli::exact_number(1.0 / 3), "0.3333333333333333");
  const struct {
    double v;
    int decimals;
    const char* text;
  } readable[] = {{2, 2, "2.00"},         {0.5, 2, "0.500"}, {1.0 / 3, 2, "0.333"}, {0.001, 2, "0.00100"},
                  {1234.5, 2, "1234.50"}, {0, 2, "0.00"},    {100, 1, "100.0"},     {0.0123, 1, "0.0123"}};
  for (const auto& r : readable) EXPECT_EQ(cli::readable_number(r.v, r.decimals), r.text) << r.v;
  EXPECT_EQ(bench::percent_rounded_up(5.0), "5.0");
  EXPECT_EQ(bench::percent_rounded_up(5.01), "5.1");
  EXPECT_EQ(bench::percent_rounded_up(-0.0), "0.0");
}

// A pace drawn as a line: a character a slice, in eighths of the fastest slice, with blocks
// where the locale is UTF-8 and ASCII elsewhere.
TEST(CliFormat, APaceIsDrawnInBlocksOnUtf8AndInAsciiElsewhere) {
  const struct {
    std::vector<int64_t> rates;
    const char* blocks;
    const char* ascii;
  } lines[] = {
      {{800, 700, 600, 500, 400, 300, 200, 100, 0}, "██▇▆▅▄▃▂▁", "##*+=-:. "},
      {{100, 87, 88, 12, 13}, "█▇█▁▂", "#*# ."},
      {{5, 5, 5}, "███", "###"},
      {{0, 0}, "▁▁", "  "},
      {{}, "", ""},
  };
  for (const auto& l : lines) {
    EXPECT_EQ(cli::sparkline(l.rates, true), l.blocks);
    EXPECT_EQ(cli::sparkline(l.rates, false), l.ascii);
  }
  const struct {
    std::vector<std::pair<const char*, const char*>> environment;
    bool utf8;
  } locales[] = {
      {{{"LANG", "C.UTF-8"}}, true},
      {{{"LANG", "cs_CZ.utf8"}}, true},
      {{{"LANG", "en_US.UTF-8@euro"}}, true},
      {{{"LANG", "C"}}, false},
      {{{"LANG", "POSIX"}}, false},
      {{{"LANG", "cs_CZ.ISO-8859-2"}}, false},
      {{{"LANG", "UTF-8"}}, false},
      {{}, false},
      // LC_ALL over LC_CTYPE over LANG; an empty value counts as unset; LC_MESSAGES decides nothing.
      {{{"LANG", "C.UTF-8"}, {"LC_CTYPE", "C"}}, false},
      {{{"LANG", "C"}, {"LC_CTYPE", "C.UTF-8"}, {"LC_ALL", "POSIX"}}, false},
      {{{"LANG", "C"}, {"LC_ALL", "cs_CZ.UTF-8"}}, true},
      {{{"LANG", "C.UTF-8"}, {"LC_ALL", ""}}, true},
      {{{"LANG", "C"}, {"LC_MESSAGES", "C.UTF-8"}}, false},
  };
  for (const auto& l : locales) {
    auto getenv = [&](const char* name) -> const char* {
      for (const auto& [variable, value] : l.environment)
        if (std::string(variable) == name) return value;
      return nullptr;
    };
    std::string described;
    for (const auto& [variable, value] : l.environment) described += std::string(variable) + "=" + value + " ";
    EXPECT_EQ(cli::utf8_locale(getenv), l.utf8) << described;
  }
}

// The evidence of a test's repetitions and their tries: the measured rate is the middle one of
// the repetitions' last tries that ran, whether they counted or not, the steadiness that of the tries
// behind the result, the pace that of the last try that measured, and every try in order.
TEST(CliFormat, TheSummaryKeepsTheEvidenceOfEveryTry) {
  auto outcome = [](int repetition, int number, bench::Verdict verdict, int32_t measured, bench::Pace pace) {
    bench::Outcome o;
    o.row = 2;
    o.repetition = repetition;
    o.tries = number;
    o.verdict = verdict;
    o.measured = measured;
    if (verdict == bench::Verdict::kCounted) o.rate = measured;
    o.pace = pace;
    o.steadiness = bench::steadiness_of(pace);
    return o;
  };
  using V = bench::Verdict;
  const bench::Pace wandering = pace_of(slices(20, 1000) + slices(20, 600));
  const bench::Pace last = pace_of({400, 400, 300});
  const bench::Test& addition = bench::kTests[2];

  // Three repetitions: the first counted on its second try, the second did not count, the
  // third never started after a try whose pace wandered.
  std::vector<bench::Outcome> runs = {outcome(1, 2, V::kCounted, 950, pace_of(slices(39, 900) + slices(1, 880))),
                                      outcome(2, 1, V::kUnsteady, 800, wandering), outcome(3, 1, V::kNotQuiet, 0, {})};
  runs[0].earlier_tries = {outcome(1, 1, V::kUnsteady, 777, wandering)};
  runs[2].earlier_tries = {outcome(3, 1, V::kUnsteady, 333, last)};
  const bench::TestSummary t = bench::summarise(addition, runs);
  EXPECT_EQ(t.status, bench::TestStatus::kCounted);
  EXPECT_EQ(t.result, 950);
  EXPECT_EQ(t.runs, 1);
  EXPECT_EQ(t.tries_not_counted, 3) << "the tries that ran and did not count, of every repetition";
  EXPECT_EQ(t.measured, 800) << "the middle of the repetitions' last tries that measured: 950, 800 and 333";
  EXPECT_EQ(bench::summarise(addition, {runs[2]}).measured, 333)
      << "a repetition whose last try never started shows what its try before measured, as its pace does";
  ASSERT_TRUE(t.steadiness);
  EXPECT_NEAR(*t.steadiness, 100.0 * 880 / 900, 1e-9) << "of the counted run alone";
  EXPECT_EQ(t.pace, (std::vector<int64_t>{400, 400, 300})) << "the last try that measured";
  const struct {
    int repetition, number;
    std::optional<int32_t> measured;
    bool counted;
  } tries[] = {{1, 1, 777, false}, {1, 2, 950, true}, {2, 1, 800, false}, {3, 1, 333, false}};
  ASSERT_EQ(t.tries.size(), std::size(tries));
  for (size_t i = 0; i < t.tries.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t.tries[i].repetition, tries[i].repetition);
    EXPECT_EQ(t.tries[i].number, tries[i].number);
    EXPECT_EQ(t.tries[i].measured, tries[i].measured);
    EXPECT_EQ(t.tries[i].reason.empty(), tries[i].counted) << t.tries[i].reason;
  }
  EXPECT_EQ(t.tries[2].reason, "its speed changed during the test: slowest quarter second at 60.0 % of the fastest");

  // None counted: the steadiness of every repetition's last try, and no measured rate where
  // none measured.
  const bench::TestSummary none = bench::summarise(addition, {runs[1], outcome(2, 1, V::kUnsteady, 700, last)});
  EXPECT_EQ(none.status, bench::TestStatus::kNotCounted);
  EXPECT_EQ(none.measured, 700);
  EXPECT_NEAR(*none.steadiness, 60.0, 1e-9);
  const bench::TestSummary nothing = bench::summarise(addition, {outcome(1, 0, V::kNotQuiet, 0, {})});
  EXPECT_FALSE(nothing.measured);
  EXPECT_FALSE(nothing.steadiness);
  EXPECT_TRUE(nothing.pace.empty());
  EXPECT_TRUE(nothing.tries.empty());
}

// ISO 8601 with the offset of the local zone, in its extended form.
TEST(CliFormat, StartTimeCarriesItsOffset) {
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  const struct {
    const char* zone;
    const char* text;
  } zones[] = {{"UTC0", "2026-12-15T10:17:00+00:00"},
               {"CET-1", "2026-12-15T11:17:00+01:00"},
               {"NST+3:30", "2026-12-15T06:47:00-03:30"}};
  for (const auto& z : zones) {
    setenv("TZ", z.zone, 1);
    tzset();
    EXPECT_EQ(cli::iso8601_local(1797329820), z.text) << z.zone;
  }
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

// The width of a report: COLUMNS when it is a number, else the terminal's (a pipe has none), else 80.
TEST(CliFormat, TheOutputsWidthComesFromColumnsOrTheTerminal) {
  int fds[2];
  ASSERT_EQ(0, pipe(fds));
  const struct {
    const char* columns;
    size_t width;
  } cases[] = {{"100", 100}, {"40", 40}, {nullptr, 80}, {"", 80}, {"0", 80}, {"-5", 80}, {"12x", 80}, {"wide", 80}};
  for (const auto& c : cases)
    EXPECT_EQ(c.width, cli::output_columns(c.columns, fds[1])) << (c.columns ? c.columns : "unset");
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
