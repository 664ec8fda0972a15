#pragma once
#include <string>
#include <string_view>

// Module files and the record's texts are Windows-1250; the user interface is UTF-8.
// Characters the other side cannot hold, and malformed UTF-8, become '?'.
std::string utf8_to_cp1250(std::string_view utf8);
std::string cp1250_to_utf8(std::string_view bytes);
