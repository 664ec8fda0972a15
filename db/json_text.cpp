/*
 * Writes strings and numbers as JSON and parses JSON text into a tree of values. parse_json makes
 * one JsonReader per text; its methods call each other down the nesting and share the position i_,
 * which advances as characters are accepted, and depth_left_, which bounds the nesting. A failed
 * parse leaves both where they stood, so the failure is passed straight up, and the caller gets no
 * value rather than part of one.
 */
#include "db/json_text.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool is_control(unsigned char c) { return c < 0x20 || c == 0x7F; }

}  // namespace

std::string json_string(std::string_view utf8) {
  std::string j = "\"";
  for (size_t i = 0; i < utf8.size(); ++i) {
    const char ch = utf8[i];
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
      char esc[8];  // a C1 control
      std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned char>(utf8[++i]));
      j += esc;
      continue;
    }
    switch (c) {
      case '"':
        j += "\\\"";
        break;
      case '\\':
        j += "\\\\";
        break;
      case '\n':
        j += "\\n";
        break;
      case '\r':
        j += "\\r";
        break;
      case '\t':
        j += "\\t";
        break;
      default:
        if (is_control(c)) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04x", c);
          j += esc;
        } else {
          j += ch;
        }
    }
  }
  return j + "\"";
}

std::string exact_number(double v) {
  char buf[40];
  // Takes the fewest digits that read back as the same double: 12.5 gives 1e+01, then 12, then
  // 12.5. Seventeen digits are enough for any finite double.
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
}

// Gives null for anything but an object, so callers can look up first and check later. Of
// duplicate keys the first wins, though nested keeps them all.
const JsonValue* JsonValue::find(std::string_view key) const {
  if (type != Type::kObject) return nullptr;
  for (const auto& [name, value] : members)
    if (name == key) return &value;
  return nullptr;
}

namespace {

class JsonReader {
 public:
  JsonReader(std::string_view s, int max_depth) : s_(s), depth_left_(max_depth) {}

  std::optional<JsonValue> whole() {
    JsonValue v;
    space();
    if (!value(v)) return std::nullopt;
    space();
    if (i_ != s_.size()) return std::nullopt;
    return v;
  }

 private:
  void space() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
  }
  bool take(char c) {
    if (i_ >= s_.size() || s_[i_] != c) return false;
    ++i_;
    return true;
  }
  bool word(std::string_view w) {
    if (s_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }

  bool value(JsonValue& v) {
    if (i_ >= s_.size()) return false;
    switch (s_[i_]) {
      case '{':
        return nested(v, JsonValue::Type::kObject);
      case '[':
        return nested(v, JsonValue::Type::kArray);
      case '"':
        v.type = JsonValue::Type::kString;
        return string(v.text);
      case 't':
      case 'f':
        v.type = JsonValue::Type::kBool;
        v.boolean = s_[i_] == 't';
        return word(v.boolean ? "true" : "false");
      case 'n':
        return word("null");
      default:
        v.type = JsonValue::Type::kNumber;
        return number(v.number);
    }
  }

  bool nested(JsonValue& v, JsonValue::Type type) {
    // Each open object or array takes one level and gives it back at its end, so with a depth of 2
    // [[1],[2]] passes and [[[1]]] fails. The limit keeps deep input from using up the stack.
    if (--depth_left_ < 0) return false;
    v.type = type;
    const bool object = type == JsonValue::Type::kObject;
    ++i_;
    space();
    // An empty pair ends here. After a comma another item must follow, so [1,] fails when value
    // meets the bracket.
    if (take(object ? '}' : ']')) return ++depth_left_, true;
    for (;;) {
      space();
      JsonValue item;
      if (object) {
        std::string key;
        if (!string(key)) return false;
        space();
        if (!take(':')) return false;
        space();
        if (!value(item)) return false;
        v.members.emplace_back(std::move(key), std::move(item));
      } else {
        if (!value(item)) return false;
        v.items.push_back(std::move(item));
      }
      space();
      if (take(',')) continue;
      if (!take(object ? '}' : ']')) return false;
      ++depth_left_;
      return true;
    }
  }

  // Four hex digits of a \u escape.
  bool hex4(unsigned& out) {
    if (s_.size() - i_ < 4) return false;
    out = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = s_[i_++];
      out <<= 4;
      if (c >= '0' && c <= '9')
        out |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f')
        out |= static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        out |= static_cast<unsigned>(c - 'A' + 10);
      else
        return false;
    }
    return true;
  }

  // Expects at most 0x10FFFF and no surrogate, which string sees to. U+010D takes the second
  // branch and becomes C4 8D.
  static void append_utf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // Appends to out, which must come in empty. Bytes from 0x80 up pass without a check that they
  // are valid UTF-8.
  bool string(std::string& out) {
    if (!take('"')) return false;
    while (i_ < s_.size()) {
      const unsigned char c = static_cast<unsigned char>(s_[i_++]);
      if (c == '"') return true;
      if (c < 0x20) return false;
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      if (i_ >= s_.size()) return false;
      const char e = s_[i_++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          unsigned cp;
          if (!hex4(cp)) return false;
          // A pair of surrogates is one character; a lone one stands as U+FFFD.
          if (cp >= 0xD800 && cp < 0xDC00 && s_.substr(i_, 2) == "\\u") {
            const size_t at = i_;
            i_ += 2;
            unsigned low;
            if (!hex4(low)) return false;
            if (low >= 0xDC00 && low < 0xE000)
              cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            else
              i_ = at;
          }
          append_utf8(out, cp >= 0xD800 && cp < 0xE000 ? 0xFFFD : cp);
          break;
        }
        default:
          return false;
      }
    }
    return false;
  }

  // Walks the JSON grammar before calling strtod, which alone would also take forms such as inf or
  // 0x10.
  bool number(double& out) {
    const size_t start = i_;
    take('-');
    auto digits = [&] {
      const size_t from = i_;
      while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
      return i_ > from;
    };
    // A leading zero stands alone: of 012 only the 0 is taken, and the 1 then fails the caller's
    // next check.
    if (take('0')) {
    } else if (!digits()) {
      return false;
    }
    if (take('.') && !digits()) return false;
    if (take('e') || take('E')) {
      if (!take('+')) take('-');
      if (!digits()) return false;
    }
    // strtod needs a closing zero, which a view doesn't promise, hence the copy.
    out = std::strtod(std::string(s_.substr(start, i_ - start)).c_str(), nullptr);
    return true;
  }

  std::string_view s_;
  size_t i_ = 0;
  int depth_left_;
};

}  // namespace

// Strings are copied into the values, so the result doesn't depend on text afterwards.
std::optional<JsonValue> parse_json(std::string_view text, int max_depth) {
  return JsonReader(text, max_depth).whole();
}
