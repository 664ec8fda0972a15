#include "db/database_view.h"

#include <algorithm>
#include <cmath>

#include "db/cp1250.h"
#include "platform/translation.h"

namespace {

// Scores become text as signed decimals.
std::string decimal(uint32_t v) { return std::to_string(static_cast<int32_t>(v)); }

std::string utf8(const char (&field)[80]) { return cp1250_to_utf8(text_bytes(field)); }

// Each line of the group is a prefix and one text; this is the order the labels are written in.
// Only the name's prefix reads otherwise in English; every prefix is shown through tr().
struct InfoLine {
  const char* prefix;
  char (modul::*field)[80];
};
constexpr InfoLine kInfoLines[kInfoLineCount] = {
    {N_("Jméno: "), &modul::jmeno}, {"Email: ", &modul::email}, {"PC: ", &modul::procesor},
    {"GFX: ", &modul::gfxkarta},    {"OS: ", &modul::system},   {"RAM: ", &modul::pamet},
};

int text_index(char (modul::*field)[80]) {
  for (int i = 0; i < kModuleTextCount; ++i)
    if (kModuleTexts[i].field == field) return i;
  return 0;
}

}  // namespace

DatabaseView compute_database_view() {
  DatabaseView view;
  uint32_t most = 0, most_gfx = 0;
  for (int r = 0; r < kSlotCount; ++r) {
    modul scored = moduly[r];
    spocitej_body_modulu(scored);
    const uint32_t* v = scored.vysledek;
    DatabaseRow& row = view.rows[r];
    row.name = r == 0 ? std::string() : module_name(utf8(scored.prezdivka), r);
    row.marks = decimal(v[result::kMarks]);
    row.marks_gfx = decimal(v[result::kMarksGfx]);
    row.progress = static_cast<int>(v[result::kMarks]);
    row.progress_gfx = static_cast<int>(v[result::kMarksGfx]);
    most = std::max(most, v[result::kMarks]);
    most_gfx = std::max(most_gfx, v[result::kMarksGfx]);
  }
  view.max_marks = static_cast<int>(most);
  view.max_marks_gfx = static_cast<int>(most_gfx);
  return view;
}

namespace {

// WCAG 2: an sRGB channel made linear, and the luminance the eye gives the three.
double linear(uint32_t channel) {
  const double c = channel / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double relative_luminance(TColor c) {
  const uint32_t v = static_cast<uint32_t>(shown_colour(c));
  return 0.2126 * linear(v & 0xFF) + 0.7152 * linear((v >> 8) & 0xFF) + 0.0722 * linear((v >> 16) & 0xFF);
}

}  // namespace

double contrast_ratio(TColor a, TColor b) {
  const double la = relative_luminance(a), lb = relative_luminance(b);
  // The guidelines' 0.05 stands for the light a screen reflects.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TColor score_colour_over(TColor bar) {
  return contrast_ratio(bar, clWhite) > contrast_ratio(bar, clBlack) ? clWhite : clBlack;
}

std::string module_name(const std::string& nickname, int number) {
  if (!nickname.empty()) return nickname;
  // TRANSLATORS: a module without a nickname; {number} is its slot or its place in a report.
  return filled(tr("Modul {number}"), {{"{number}", std::to_string(number)}});
}

std::string module_not_opened(const std::string& path) {
  // TRANSLATORS: {path} is the module file's path.
  return filled(tr("Chyba: Nelze otevřít modul {path}"), {{"{path}", path}});
}

InfoLines module_info(int n) {
  InfoLines lines;
  const modul& m = moduly[n];
  if (!slot_loaded(m)) {
    lines[0] = tr("Modul není načten...");
    return lines;
  }
  for (int i = 0; i < kInfoLineCount; ++i) lines[i] = tr(kInfoLines[i].prefix) + utf8(m.*kInfoLines[i].field);
  return lines;
}

InfoLines module_info(const ModuleFormTexts& texts) {
  InfoLines lines;
  for (int i = 0; i < kInfoLineCount; ++i) lines[i] = tr(kInfoLines[i].prefix) + texts[text_index(kInfoLines[i].field)];
  return lines;
}
