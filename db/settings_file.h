#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "db/moduly.h"
#include "db/safe_save.h"
#include "platform/vcl_types.h"

// Zorvan.cfg keeps the module paths of slots 1 to 6 and the bar colours of every slot (this
// computer first), one a line, colours as signed decimals.
struct SettingsRead {
  std::string paths[kSlotCount - 1];
  int paths_read;  // paths[paths_read..] were not in the file: leave those fields alone
  int32_t colours[kSlotCount];
  int colours_read;  // colours[colours_read..] were missing or unreadable (they hold 0)
};

// The bar colours of this computer and slots 1 to 6 before a settings file is read and
// after "Reset".
inline constexpr TColor kDefaultBarColours[kSlotCount] = {clRed, clWhite, clLime, clYellow, clBlue, clFuchsia, clAqua};

// Colours for any number of bars, as a report of many modules needs them: the seven defaults,
// then the other colours of the colour boxes in their list's order; then round again.
inline constexpr size_t kBarPaletteSize = 20;
std::array<TColor, kBarPaletteSize> bar_palette();

// The settings are private files (db/safe_save.h): read only from a folder that no other user
// controls. When the file cannot be opened, says why, and out is untouched.
FileResult read_settings(const char* path, SettingsRead& out);
void read_settings_stream(FILE* f, SettingsRead& out);

// Replaces the file safely, in a private folder only (db/safe_save.h); when it could not be
// saved, says why, and the previous file is untouched.
FileResult write_settings(const char* path, const std::string paths[kSlotCount - 1], const int32_t colours[kSlotCount]);
