// The result table's side that speaks to the user through the window's controls.
#pragma once

#include <array>
#include <string>

#include "db/database_view.h"

class TLabel;

// Loads a module file into slot n (1 to 6); shows its own message when the file cannot be opened.
void nacti_modul(int n, const std::string& path);

// The six labels of the group "Informace o modulu", in the order of InfoLines.
using InfoLabels = std::array<TLabel*, kInfoLineCount>;

// Writes the group and repaints it at once.
void show_module_info(const InfoLabels& group, const InfoLines& lines);

// Fills the group from slot n (1 to 6).
void zobraz_modul(const InfoLabels& group, int n);
