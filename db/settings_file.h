#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/vcl_types.h"

// Zorvan.cfg keeps the six module paths of slots 1 to 6 and the seven bar colours
// (this computer first), one a line, colours as signed decimals.
struct SettingsRead {
  std::string paths[6];
  int paths_read;  // paths[paths_read..5] were not in the file: leave those fields alone
  int32_t colours[7];
  int colours_read;  // colours[colours_read..6] were missing or unreadable (they hold 0)
};

// The bar colours of this computer and slots 1 to 6 before a settings file is read and
// after "Reset".
inline constexpr TColor kDefaultBarColours[7] = {clRed, clWhite, clLime, clYellow, clBlue, clFuchsia, clAqua};

// False when the file cannot be opened; out is then untouched.
bool read_settings(const char* path, SettingsRead& out);
void read_settings_stream(FILE* f, SettingsRead& out);

// Replaces the file safely (db/safe_save.h): false when it could not be saved, and
// then the previous file is untouched.
bool write_settings(const char* path, const std::string paths[6], const int32_t colours[7]);
