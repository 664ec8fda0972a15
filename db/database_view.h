// What the tab "Databáze" shows, worked out from the result table: the scores and names of its
// seven rows, the maxima of its bars, and the six lines of the group "Informace o modulu". The
// window only puts these values on its controls.
#pragma once
#include <array>
#include <string>

#include "db/module_texts.h"
#include "db/moduly.h"
#include "platform/vcl_types.h"

// Row 0 is this computer, rows 1 to 6 the slots of the same number.
struct DatabaseRow {
  std::string name;              // UTF-8; rows 1 to 6 only: row 0 keeps "Tento počítač"
  std::string marks, marks_gfx;  // the scores as signed decimals
  int progress, progress_gfx;    // the scores as the bars take them
};

struct DatabaseView {
  DatabaseRow rows[kSlotCount];
  int max_marks, max_marks_gfx;  // the bars' maxima
};

// Scores, maxima and names worked out from the table, which stays as it is.
DatabaseView compute_database_view();

// How well two colours read on each other: the contrast ratio of their relative luminance as
// the Web Content Accessibility Guidelines define it, from 1 (the same) to 21 (black on white).
double contrast_ratio(TColor a, TColor b);
// The colour of a score over the filled part of a bar: black or white, whichever reads better
// on the bar's colour. Over any colour the better of the two has a ratio of at least 4.5.
TColor score_colour_over(TColor bar);

// What a row of the database, or of a report, is called: its nickname, or "Modul n" without one.
std::string module_name(const std::string& nickname, int number);

// The window's message when a module file cannot be loaded into a slot, in the reader's language.
std::string module_not_opened(const std::string& path);

// The group "Informace o modulu" in the order its labels are written: jméno, e-mail, PC, GFX,
// OS, RAM; UTF-8.
constexpr int kInfoLineCount = 6;
using InfoLines = std::array<std::string, kInfoLineCount>;

// Slot n described by its texts, or "Modul není načten..." and five empty lines.
InfoLines module_info(int n);

// A computer described by its seven texts in kModuleTexts order, UTF-8: this computer by the
// module form as it stands, or a module of a report.
using ModuleFormTexts = std::array<std::string, kModuleTextCount>;
InfoLines module_info(const ModuleFormTexts& texts);
