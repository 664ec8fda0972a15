// The settings file: read when the window is created, written by "Uložit nastavení", undone by
// "Reset". Where it lives is db/settings_place.h's, its lines db/settings_file.h's.
#include <string>

#include "app/Zorvan.h"
#include "db/moduly.h"
#include "db/moduly_ui.h"
#include "db/settings_file.h"
#include "db/settings_place.h"
#include "platform/translation.h"

namespace {

SettingsPlace settings_place() { return find_settings_place(ExtractFilePath(Application->ExeName())); }

// Another user could have put any file or link in such a folder, or anything in such a file, so
// nothing of it is read or written. True when the problem was one of these and has been shown.
bool shown_unsafe(const SettingsPlace& place, FileProblem problem) {
  if (problem == FileProblem::kUnsafeFolder)
    ShowMessage(filled(tr("Chyba: Nelze použít složku nastavení {path} – patří jinému uživateli nebo do ní mohou "
                          "zapisovat i ostatní."),
                       {{"{path}", place.folder}}));
  else if (problem == FileProblem::kUnsafeFile)
    ShowMessage(filled(tr("Chyba: Nelze použít soubor nastavení {path} – patří jinému uživateli nebo do něj mohou "
                          "zapisovat i ostatní."),
                       {{"{path}", place.file}}));
  return problem == FileProblem::kUnsafeFolder || problem == FileProblem::kUnsafeFile;
}

}  // namespace

void TForm1::FormCreate(TObject*) {
  const SettingsPlace place = settings_place();
  // The module dialog starts in the settings folder until a load button picks its own.
  opd_nahrat->InitialDir = place.folder;
  SettingsRead s;
  const FileResult read = read_settings(place.file.c_str(), s);
  shown_unsafe(place, read.problem);
  if (read.ok()) {
    // What a short file does not reach stays as the form started.
    for (int i = 0; i < s.colours_read; ++i) slot_rows[i].colour->SetSelected(s.colours[i]);
    for (int n = 1; n <= s.paths_read; ++n) slot_rows[n].path->SetText(s.paths[n - 1]);
    for (int n = 1; n < kSlotCount; ++n) {
      const std::string path = slot_rows[n].path->Text();
      if (!path.empty()) nacti_modul(n, path);
    }
  }
  describe_this_computer();
  Application->SetHintPause(100);
  Application->SetHintHidePause(10000);
  opd_nahrat->FileName = "";
}

void TForm1::btn_ulozitClick(TObject*) {
  std::string paths[kSlotCount - 1];
  int32_t colours[kSlotCount];
  for (int n = 1; n < kSlotCount; ++n) paths[n - 1] = slot_rows[n].path->Text();
  for (int i = 0; i < kSlotCount; ++i) colours[i] = slot_rows[i].colour->Selected();
  const SettingsPlace place = settings_place();
  opd_nahrat->InitialDir = place.folder;
  opd_nahrat->FileName = "";
  // A successful save stays silent; a failed one says so and leaves the previous file as it was.
  const FileResult made = make_settings_folder(place);
  const FileResult saved = made.ok() ? write_settings(place.file.c_str(), paths, colours) : made;
  if (!shown_unsafe(place, saved.problem) && !saved.ok())
    ShowMessage(filled(tr("Chyba: Nelze uložit nastavení {path}"), {{"{path}", place.file}}));
}

void TForm1::btn_resetClick(TObject*) {
  for (int n = 1; n < kSlotCount; ++n) vymaz_modul(n);
  for (int n = 1; n < kSlotCount; ++n) slot_rows[n].path->SetText("");
  for (int i = 0; i < kSlotCount; ++i) slot_rows[i].colour->SetSelected(kDefaultBarColours[i]);
}
