/*
 * Reads and writes a module file line by line, with kModuleTexts and kMeasuredResults fixing the
 * order in both directions. Scores are not filled in on reading, so they need computing
 * afterwards.
 */
#include "db/module_file.h"

#include <cstring>

#include "db/module_texts.h"
#include "db/text_reader.h"

void read_module_stream(FILE* f, modul& m) {
  TextReader in(f);
  for (const ModuleText& t : kModuleTexts) {
    char* text = m.*t.field;
    // Cleared first so that a file ending early leaves no text of an earlier module.
    std::memset(text, 0, sizeof(m.*t.field));
    in.read_line(text, sizeof(m.*t.field));
  }
  for (result::Index r : kMeasuredResults) {
    char line[80];
    // The signed form matches write_module: a stored 4294967295 is written as -1 and read back to
    // the same bits.
    m.vysledek[r] = in.read_line(line, sizeof line) ? static_cast<uint32_t>(decimal_to_int32(line)) : 0;
  }
}

bool read_module(const char* path, modul& m) {
  FILE* f = open_for_reading(path);
  if (!f) return false;
  read_module_stream(f, m);
  std::fclose(f);
  return true;
}

// The text limits add up to 295, so the result is 295 + 7 * 2 + 10 * (11 + 2) = 439.
size_t largest_module_bytes() {
  constexpr size_t kLineEnd = 2, kLongestResult = sizeof "-2147483648" - 1;
  size_t bytes = 0;
  for (const ModuleText& t : kModuleTexts) bytes += static_cast<size_t>(t.limit) + kLineEnd;
  return bytes + kMeasuredResultCount * (kLongestResult + kLineEnd);
}

FileResult write_module(const char* path, const std::string texts[7], const modul& slot0) {
  std::string bytes;
  for (int i = 0; i < kModuleTextCount; ++i) append_line(bytes, texts[i]);
  for (result::Index r : kMeasuredResults) append_line(bytes, std::to_string(static_cast<int32_t>(slot0.vysledek[r])));
  return save_file_safely(path, bytes);
}
