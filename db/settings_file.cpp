/*
 * Loads and stores settings as plain lines of text, paths first and then colours, and builds the
 * palette for the bars. Values are known by position alone, so writer and reader must keep the
 * same order. Both open the file under the private-file rules.
 */
#include "db/settings_file.h"

#include <cerrno>

#include <unistd.h>

#include "db/text_reader.h"

namespace {

constexpr FileRules kPrivate{true};

}  // namespace

std::array<TColor, kBarPaletteSize> bar_palette() {
  std::array<TColor, kBarPaletteSize> palette{};
  size_t n = 0;
  for (TColor c : kDefaultBarColours) palette[n++] = c;
  for (const ColorBoxEntry& e : kColorBoxColors) {
    // Only the n filled entries are compared: the unfilled ones are zero and would make a zero
    // colour look taken.
    bool taken = false;
    for (size_t i = 0; i < n; ++i) taken = taken || palette[i] == e.value;
    if (!taken && n < palette.size()) palette[n++] = e.value;
  }
  return palette;
}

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
    // The count tells a stored 0 from a colour that was never read.
    if (!in.read_int(c)) break;
    ++out.colours_read;
  }
}

FileResult read_settings(const char* path, SettingsRead& out) {
  FileResult why;
  const int fd = open_saved_file(path, kPrivate, why);
  if (fd < 0) return why;
  FILE* f = fdopen(fd, "rb");
  if (!f) {
    // errno is taken before close can overwrite it. The descriptor is still ours here; after a
    // successful fdopen, fclose closes it.
    why = {FileProblem::kSystem, errno};
    close(fd);
    return why;
  }
  read_settings_stream(f, out);
  std::fclose(f);
  return {};
}

FileResult write_settings(const char* path, const std::string paths[kSlotCount - 1],
                          const int32_t colours[kSlotCount]) {
  std::string bytes;
  for (int i = 0; i < kSlotCount - 1; ++i) append_line(bytes, paths[i]);
  for (int i = 0; i < kSlotCount; ++i) append_line(bytes, std::to_string(colours[i]));
  return save_file_safely(path, bytes, kPrivate);
}
