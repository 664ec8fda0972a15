#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// Opens a file for reading; a directory or anything else that is not a plain file
// counts as not openable, because reading it would fail later without a word.
FILE* open_for_reading(const char* path);

// Reads a text file the way the program's module and settings files were always read:
// CR LF and a lone LF are each one line-end character, delivered as LF; a lone CR is
// an ordinary character. Does not own the stream.
class TextReader {
 public:
  explicit TextReader(FILE* f) : f_(f) {}

  // Like fgets: at most size-1 characters, stops after a line end (stored as LF),
  // zero-terminates. At end of file with nothing read returns false and leaves buf
  // as it was. len, when given, receives the number of characters stored.
  bool read_line(char* buf, size_t size, size_t* len = nullptr);

  // Like scanf "%i": skips white space (line ends too), optional sign, then 0x/0X
  // hexadecimal, leading 0 octal or decimal. A value wider than 32 bits keeps its low
  // 32 bits. Without a number returns false and leaves it unread, so later reads fail too.
  bool read_int(int32_t& out);

 private:
  int get();
  void unget(int c);

  FILE* f_;
  int pushed_[4];
  int npushed_ = 0;
};

// Like atoi for a result line: leading white space, optional sign, decimal digits up to
// the first other character, 0 without digits; out-of-range values keep their low 32 bits.
int32_t decimal_to_int32(const char* s);

// Appends the bytes as they stand and a CR LF line end, as the files have always had.
void append_line(std::string& out, std::string_view line);
