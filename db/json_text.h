// JSON text as the program writes it, in its command line's output and in the files it keeps.
#pragma once
#include <string>
#include <string_view>

// A JSON string literal with its quotes; control characters become \uXXXX escapes. Give it
// valid UTF-8.
std::string json_string(std::string_view utf8);
// The shortest decimal that reads back as the same double: full precision without noise.
std::string exact_number(double v);
