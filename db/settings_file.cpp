#include "db/settings_file.h"

#include "db/safe_save.h"
#include "db/text_reader.h"

void read_settings_stream(FILE* f, SettingsRead& out) {
  TextReader in(f);
  out.paths_read = 0;
  out.colours_read = 0;
  for (std::string& p : out.paths) p.clear();
  for (int32_t& c : out.colours) c = 0;

  for (std::string& p : out.paths) {
    char buf[255];
    size_t len;
    if (!in.read_line(buf, sizeof buf, &len)) break;
    // The last character taken goes: the line end, or the 254th character of a long line.
    buf[len - 1] = '\0';
    p = buf;
    ++out.paths_read;
  }
  for (int32_t& c : out.colours) {
    if (!in.read_int(c)) break;
    ++out.colours_read;
  }
}

bool read_settings(const char* path, SettingsRead& out) {
  FILE* f = open_for_reading(path);
  if (!f) return false;
  read_settings_stream(f, out);
  std::fclose(f);
  return true;
}

bool write_settings(const char* path, const std::string paths[6], const int32_t colours[7]) {
  std::string bytes;
  for (int i = 0; i < 6; ++i) append_line(bytes, paths[i]);
  for (int i = 0; i < 7; ++i) append_line(bytes, std::to_string(colours[i]));
  return save_file_safely(path, bytes);
}
