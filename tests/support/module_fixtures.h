// Module files of every shape the reader has to survive, with what it makes of each;
// shared by the reader's tests and the command line's report tests.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "db/moduly.h"

// Builds module file contents from lists of lines and pairs each with the seven texts and ten
// results the reader should produce. A case's bytes come from the line lists through the joining
// helper or are spelled out raw. The two extractors flatten a loaded modul into arrays laid out
// like a case's expectations, so a test can compare them directly. Texts come first and results
// second, both in file order.
inline std::string join(const std::vector<std::string>& lines, const char* end = "\r\n") {
  std::string s;
  for (const std::string& l : lines) s += l + end;
  return s;
}

// The order must match the text lines of the file, since the expected arrays are compared by
// position.
inline std::array<std::string, 7> texts_of(const modul& m) {
  return {m.prezdivka, m.jmeno, m.email, m.procesor, m.gfxkarta, m.pamet, m.system};
}

// The results in the order of a module file's lines, written out here so that a change of the
// program's own order shows.
inline const result::Index kFileOrder[10] = {
    result::kQuicksort, result::kTransposition, result::kAddition, result::kMultiplication, result::kRectangles,
    result::kEllipses,  result::kPixels,        result::kHlines,   result::kVlines,         result::kRotation};

// Position i is the i-th number line of the file, looked up through kFileOrder because vysledek is
// indexed by result::Index.
inline std::array<uint32_t, 10> results_of(const modul& m) {
  std::array<uint32_t, 10> out;
  for (int i = 0; i < 10; ++i) out[i] = m.vysledek[kFileOrder[i]];
  return out;
}

inline const std::vector<std::string> kTextLines = {"Pepa",        "",       "",          "Athlon 1200",
                                                    "GeForce2 MX", "256 MB", "Windows XP"};
// All ten values differ, so a result stored under the wrong index cannot pass unnoticed.
inline const std::vector<std::string> kNumberLines = {"1200",  "3400",    "150000000", "90000000", "60000",
                                                      "30000", "2500000", "90000",     "80000",    "20000"};
// A line that was read keeps "\n" but loses its CR, so a blank line gives "\n", while a field the
// file never reached stays "".
inline const std::array<std::string, 7> kTexts = {"Pepa\n",        "\n",       "\n",          "Athlon 1200\n",
                                                  "GeForce2 MX\n", "256 MB\n", "Windows XP\n"};
inline const std::array<uint32_t, 10> kResults = {1200,  3400,    150000000, 90000000, 60000,
                                                  30000, 2500000, 90000,     80000,    20000};

inline std::vector<std::string> module_lines() {
  std::vector<std::string> lines = kTextLines;
  lines.insert(lines.end(), kNumberLines.begin(), kNumberLines.end());
  return lines;
}

// Only the first line changes; the other sixteen stay, so any shift in later fields comes from its
// length.
inline std::vector<std::string> with_first_line(const std::string& first) {
  std::vector<std::string> lines = module_lines();
  lines[0] = first;
  return lines;
}

// texts follows the order of texts_of and results that of kFileOrder.
struct ModuleCase {
  std::string name;
  std::string bytes;
  std::array<std::string, 7> texts;
  std::array<uint32_t, 10> results;
};

inline std::vector<ModuleCase> module_cases() {
  const std::string s78(78, 'x'), s79(79, 'x'), s100(100, 'x');
  // After a first line too long for its field every later line moves one field down;
  // the system text then lands in result 1 and the last result line is never read.
  const std::array<std::string, 7> shifted_tail = {"", "", "\n", "\n", "Athlon 1200\n", "GeForce2 MX\n", "256 MB\n"};
  // "Windows XP" is not a number and gives the leading 0; 20000 is the line left over.
  const std::array<uint32_t, 10> shifted_results = {0,     1200,  3400,    150000000, 90000000,
                                                    60000, 30000, 2500000, 90000,     80000};
  // Works on a copy, so the two placeholders at the front of shifted_tail can be filled
  // differently for each case.
  auto shifted = [&](const std::string& first, const std::string& second) {
    std::array<std::string, 7> t = shifted_tail;
    t[0] = first;
    t[1] = second;
    return t;
  };
  const std::string czech = "Jiří Čermák, \xE8\xEC\xF8\x9A\x9E";  // the tail in Windows-1250 bytes

  // A field holds 79 characters including "\n": 78 plus the line end just fit, while 100 split
  // into 79 and 21. Numbers skip leading blanks and stop at the first other character, so "  42x"
  // gives 42, and text without digits gives 0. An empty {} for results means ten zeros. The junk
  // case passes length 14 because the literal contains NULs that would otherwise end it, and
  // splits "\x80" from "9" so that the 9 is not taken into the hex escape.
  return {
      {"complete CR LF file", join(module_lines()), kTexts, kResults},
      {"LF line ends", join(module_lines(), "\n"), kTexts, kResults},
      {"empty file", "", {"", "", "", "", "", "", ""}, {}},
      {"78 characters fit with their line end",
       join(with_first_line(s78)),
       {s78 + "\n", "\n", "\n", "Athlon 1200\n", "GeForce2 MX\n", "256 MB\n", "Windows XP\n"},
       kResults},
      {"79 characters leave the line end to the next field", join(with_first_line(s79)), shifted(s79, "\n"),
       shifted_results},
      {"100 characters spill 21 into the next field", join(with_first_line(s100)),
       shifted(s100.substr(0, 79), std::string(21, 'x') + "\n"), shifted_results},
      {"hand-edited numbers",
       join({"a", "b", "c", "d", "e", "f", "g", "abc", "  42x", "-7", "99999999999", "+5", "-2147483648", "4294967295",
             "\t12 34", "", "-"}),
       {"a\n", "b\n", "c\n", "d\n", "e\n", "f\n", "g\n"},
       {0, 42, static_cast<uint32_t>(-7), 1215752191u /* low 32 bits */, 5, 0x80000000u, 0xFFFFFFFFu, 12, 0, 0}},
      {"Czech text stays Windows-1250 bytes",
       join(with_first_line(czech)),
       {czech + "\n", "\n", "\n", "Athlon 1200\n", "GeForce2 MX\n", "256 MB\n", "Windows XP\n"},
       kResults},
      {"lone CR is an ordinary character",
       join({"a\rb", "c\r\r", "d"}, "\r\n") + "e\r",
       {"a\rb\n", "c\r\r\n", "d\n", "e\r", "", "", ""},
       {}},
      {"ends after the texts and two results",
       join({"P", "J", "E", "C", "G", "M", "S", "11"}) + "22",
       {"P\n", "J\n", "E\n", "C\n", "G\n", "M\n", "S\n"},
       {11, 22, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"binary junk with NUL bytes",
       std::string("ab\0cd\r\n\xFF\x01\0\r\n\0\n", 14) + "\x1A\x1A\n-\x80"
                                                         "9",
       {"ab", "\xFF\x01", "", "\x1A\x1A\n",
        "-\x80"
        "9",
        "", ""},
       {}},
      {"10 MB on a single line",
       std::string(10 << 20, 'q'),
       {std::string(79, 'q'), std::string(79, 'q'), std::string(79, 'q'), std::string(79, 'q'), std::string(79, 'q'),
        std::string(79, 'q'), std::string(79, 'q')},
       {}},
  };
}
