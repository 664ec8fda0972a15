// Text helpers of the command line's output formats. Module texts arrive as UTF-8 decoded
// from Windows-1250; file names arrive as the system's bytes, which need not be UTF-8.
#pragma once
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/json_text.h"
#include "db/utf8_text.h"

namespace cli {

using ::exact_number;
using ::json_string;

// C0 controls, DEL and the C1 controls (U+0080..U+009F) become '?', so no text can drive a
// terminal; other bytes, malformed UTF-8 included, stay as they are (a terminal shows those
// as it shows any file name).
std::string printable(std::string_view bytes);
// One field of an RFC 4180 record: quoted when it holds a comma, quote, CR or LF.
std::string csv_field(std::string_view s);
// A text from somebody else's file as a spreadsheet shows it, not as a formula it would run:
// one that begins with = + - @ TAB or CR gets an apostrophe in front, as spreadsheets take it.
std::string spreadsheet_text(std::string_view s);
// Text for an HTML element or a quoted attribute: & < > " ' as references, controls as '?'.
std::string html_text(std::string_view utf8);
// Pads with spaces to `width` characters; longer texts are cut and end in "…".
std::string column(std::string_view utf8, size_t width, bool right_aligned = false);

// The width of the output: COLUMNS when it is a positive number, else the width of the terminal
// that fd is, else 80.
size_t output_columns(const char* columns_variable, int fd);

// Whether the output's characters are UTF-8: the codeset of the locale that LC_ALL, else
// LC_CTYPE, else LANG names ("C.UTF-8", "cs_CZ.utf8"); anything else (C, POSIX, none,
// ISO-8859-2) may show only ASCII.
bool utf8_locale(const std::function<const char*(const char*)>& getenv);
// A series of rates as a line of one character each, from the lowest block to the full one in
// eight steps of an eighth of the largest rate; in ASCII, from a blank to '#'.
std::string sparkline(const std::vector<int64_t>& rates, bool utf8);

// For people: at least `min_decimals` decimals, and as many more as three significant
// digits need, so that a small ratio never reads as 0.
std::string readable_number(double v, int min_decimals);
// A count as an English sentence writes it: "four", "ten"; digits from 13 on.
std::string count_word(int n);
// The local time with its offset from UTC, 2026-12-15T11:17:00+01:00.
std::string iso8601_local(std::time_t t);

}  // namespace cli
