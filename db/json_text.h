// JSON text as the program writes it, in its command line's output and in the files it keeps.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A JSON string literal with its quotes; control characters become \uXXXX escapes. Give it
// valid UTF-8.
std::string json_string(std::string_view utf8);
// The shortest decimal that reads back as the same double: full precision without noise.
std::string exact_number(double v);

// One JSON value as read from a file the program keeps. Numbers are doubles: every figure the
// program writes is an integer below 2^53 or a percent.
struct JsonValue {
  enum class Type { kNull, kBool, kNumber, kString, kArray, kObject };
  Type type = Type::kNull;
  bool boolean = false;
  double number = 0;
  std::string text;                                        // a string, UTF-8 as it stood
  std::vector<JsonValue> items;                            // an array's
  std::vector<std::pair<std::string, JsonValue>> members;  // an object's, in order
  // The member of an object; null for another type or a missing key.
  const JsonValue* find(std::string_view key) const;
};

// The value that the whole text is (RFC 8259, white space around it allowed); nothing for
// anything else, or for arrays and objects nested deeper than max_depth, so that no line of a
// file can exhaust the stack.
std::optional<JsonValue> parse_json(std::string_view text, int max_depth = 16);
