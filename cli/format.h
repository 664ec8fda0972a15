// Text helpers of the command line's three output formats.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// One field of an RFC 4180 record: quoted when it holds a comma, quote, CR or LF.
std::string csv_field(std::string_view s);
// A JSON string literal with its quotes; control characters become \uXXXX escapes.
std::string json_string(std::string_view utf8);
// Control characters become '?', so a hostile module cannot drive the terminal.
std::string printable(std::string_view utf8);
// Number of UTF-8 characters (continuation bytes are not counted).
size_t utf8_length(std::string_view s);
// The first `n` UTF-8 characters.
std::string utf8_prefix(std::string_view s, size_t n);
// Pads with spaces to `width` characters; longer texts are cut and end in "…".
std::string column(std::string_view utf8, size_t width, bool right_aligned = false);

struct Spread {
  int32_t min, median, max;
};
// The median of an even count is the lower middle one, so the result is always a measured rate.
Spread spread_of(std::vector<int32_t> rates);

}  // namespace cli
