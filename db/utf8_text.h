// UTF-8 text as the module form's fields count it, and text from elsewhere made valid.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Malformed UTF-8 becomes U+FFFD, one for each maximal ill-formed part; valid text is unchanged.
std::string valid_utf8(std::string_view bytes);
// Number of UTF-8 characters (continuation bytes are not counted).
size_t utf8_length(std::string_view s);
// The first `n` UTF-8 characters.
std::string utf8_prefix(std::string_view s, size_t n);
