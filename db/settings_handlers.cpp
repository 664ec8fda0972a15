#include <string>

#include "app/Zorvan.h"
#include "db/moduly.h"
#include "db/moduly_ui.h"
#include "db/settings_file.h"
#include "db/settings_place.h"

namespace {

// The settings file keeps six paths and seven colours, in this order.
TEdit* TForm1::*const kPathFields[6] = {&TForm1::edt_modul1, &TForm1::edt_modul2, &TForm1::edt_modul3,
                                        &TForm1::edt_modul4, &TForm1::edt_modul5, &TForm1::edt_modul6};
TColorBox* TForm1::*const kColourBoxes[7] = {&TForm1::clb_tento,  &TForm1::clb_modul1, &TForm1::clb_modul2,
                                             &TForm1::clb_modul3, &TForm1::clb_modul4, &TForm1::clb_modul5,
                                             &TForm1::clb_modul6};
const TColor kDefaultColours[7] = {clRed, clWhite, clLime, clYellow, clBlue, clFuchsia, clAqua};

// The settings path is built in the module open dialog, which keeps the
// settings folder as its starting folder afterwards.
SettingsPlace settings_place(TForm1* f) {
  SettingsPlace place = find_settings_place(ExtractFilePath(Application->ExeName()));
  f->opd_nahrat->InitialDir = place.folder;
  f->opd_nahrat->FileName = place.file;
  return place;
}

}  // namespace

void TForm1::FormCreate(TObject*) {
  SettingsRead s;
  if (read_settings(settings_place(this).file.c_str(), s)) {
    // What a short file does not reach stays as the form started.
    for (int i = 0; i < s.colours_read; ++i) (this->*kColourBoxes[i])->SetSelected(s.colours[i]);
    for (int n = 0; n < s.paths_read; ++n) (this->*kPathFields[n])->SetText(s.paths[n]);
    for (int n = 1; n <= 6; ++n) {
      std::string path = (this->*kPathFields[n - 1])->Text();
      if (!path.empty()) nacti_modul(n, path);
    }
  }
  Application->SetHintPause(100);
  Application->SetHintHidePause(10000);
  opd_nahrat->FileName = "";
}

void TForm1::btn_ulozitClick(TObject*) {
  std::string paths[6];
  int32_t colours[7];
  for (int n = 0; n < 6; ++n) paths[n] = (this->*kPathFields[n])->Text();
  for (int i = 0; i < 7; ++i) colours[i] = (this->*kColourBoxes[i])->Selected();
  const SettingsPlace place = settings_place(this);
  opd_nahrat->FileName = "";
  // A successful save stays silent; a failed one says so and leaves the previous file as it was.
  if (!make_settings_folder(place) || !write_settings(place.file.c_str(), paths, colours))
    ShowMessage("Chyba: Nelze uložit nastavení " + place.file);
}

void TForm1::btn_resetClick(TObject*) {
  for (int n = 1; n <= 6; ++n) vymaz_modul(n);
  for (TEdit* TForm1::*field : kPathFields) (this->*field)->SetText("");
  for (int i = 0; i < 7; ++i) (this->*kColourBoxes[i])->SetSelected(kDefaultColours[i]);
}
