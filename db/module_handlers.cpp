/*
 * Runs the window's module controls: saving this computer's record to a file, and loading or
 * clearing slots 1 to 6. Saving passes from the required texts through the file dialog and the
 * conversion to Windows-1250 to write_module; an empty text, a cancelled dialog or a failed write
 * ends it. The load and clear buttons go through nahrat and smazat, which handle a slot together
 * with its path field. None of these handlers recomputes scores or maxima.
 */
#include <unistd.h>

#include <string>

#include "app/Zorvan.h"
#include "db/cp1250.h"
#include "db/module_file.h"
#include "db/moduly.h"
#include "db/moduly_ui.h"
#include "db/settings_place.h"

namespace {

// With /home/u as working directory, a.txt becomes /home/u/a.txt, so the messages name the file's
// full place. If the directory cannot be read, the path stays relative.
std::string full_path(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd)) return path;
  return std::string(cwd) + "/" + path;
}

}  // namespace

void nacti_modul(int n, const std::string& path) {
  if (!read_module(path.c_str(), moduly[n])) ShowMessage("Chyba: Nelze otevřít modul " + path);
}

void TForm1::TabSheet2Show(TObject*) {
  if (all_results_present(moduly[0])) {
    btn_ulozitm->SetEnabled(true);
  } else {
    // The button's state carries this rule, since btn_ulozitmClick itself checks only the texts.
    btn_ulozitm->SetEnabled(false);
    ShowMessage("Pro uložení modulu je nutné spustit všechny testy.");
  }
}

void TForm1::btn_ulozitmClick(TObject*) {
  struct Required {
    TControl* field;
    std::string text;
    const char* message;
  };
  // Checked in this order, and only the first empty field is reported. Full name and e-mail are
  // left out because they may stay empty.
  const Required required[] = {
      {edt_prezdivka, edt_prezdivka->Text(), "Vyplňte prosím svojí přezdívku."},
      {edt_procesor, edt_procesor->Text(), "Vyplňte prosím kolonku procesor."},
      {edt_gfxkarta, edt_gfxkarta->Text(), "Vyplňte prosím kolonku grafická karta."},
      {edt_pamet, edt_pamet->Text(), "Vyplňte prosím kolonku operační paměť."},
      {edt_system, edt_system->Text(), "Vyplňte prosím kolonku operační systém."},
  };
  for (const Required& r : required) {
    if (!r.text.empty()) continue;
    ShowMessage(r.message);
    // The table holds plain TControl pointers to fields of different kinds, so the cast that
    // matches gives the focus.
    if (auto* e = dynamic_cast<TEdit*>(r.field)) e->SetFocus();
    if (auto* c = dynamic_cast<TComboBox*>(r.field)) c->SetFocus();
    return;
  }

  if (!svd_ulozit->Execute()) return;
  const std::string path = full_path(svd_ulozit->FileName);
  // The file keeps the lines in this order: nickname, full name, e-mail, then the machine.
  const std::string texts[7] = {
      utf8_to_cp1250(edt_prezdivka->Text()), utf8_to_cp1250(edt_jmeno->Text()),
      utf8_to_cp1250(edt_email->Text()),     utf8_to_cp1250(edt_procesor->Text()),
      utf8_to_cp1250(edt_gfxkarta->Text()),  utf8_to_cp1250(edt_pamet->Text()),
      utf8_to_cp1250(edt_system->Text()),
  };
  if (!write_module(path.c_str(), texts, moduly[0])) {
    // Asking the user to send a file that was never written would report a failure as success.
    ShowMessage("Chyba: Nelze uložit modul " + path);
    return;
  }
  ShowMessage("Prosím pošlete soubor " + path + " na email autora: " + email_autora + ". Děkuji.");
}

// Clears only the boxes on the form; the results in slot 0 stay.
void TForm1::btn_vymazatClick(TObject*) {
  for (TEdit* e : {edt_prezdivka, edt_jmeno, edt_email, edt_procesor, edt_gfxkarta}) e->SetText("");
  edt_pamet->SetText("");
  edt_system->SetText("");
}

void TForm1::nahrat(int n, TEdit* path_field) {
  opd_nahrat->InitialDir = find_module_dialog_folder(ExtractFilePath(Application->ExeName()));
  // Cancelling keeps both the slot and its path field as they were.
  if (!opd_nahrat->Execute()) return;
  nacti_modul(n, opd_nahrat->FileName);
  // The path stands in its field even when the file could not be opened.
  path_field->SetText(opd_nahrat->FileName);
}

void TForm1::smazat(int n, TEdit* path_field) {
  vymaz_modul(n);
  path_field->SetText("");
}

// Each button is tied to its slot number here; slot 0, this computer's own, has no such button.
void TForm1::btn_nahrat1Click(TObject*) { nahrat(1, edt_modul1); }
void TForm1::btn_nahrat2Click(TObject*) { nahrat(2, edt_modul2); }
void TForm1::btn_nahrat3Click(TObject*) { nahrat(3, edt_modul3); }
void TForm1::btn_nahrat4Click(TObject*) { nahrat(4, edt_modul4); }
void TForm1::btn_nahrat5Click(TObject*) { nahrat(5, edt_modul5); }
void TForm1::btn_nahrat6Click(TObject*) { nahrat(6, edt_modul6); }
void TForm1::btn_smazat1Click(TObject*) { smazat(1, edt_modul1); }
void TForm1::btn_smazat2Click(TObject*) { smazat(2, edt_modul2); }
void TForm1::btn_smazat3Click(TObject*) { smazat(3, edt_modul3); }
void TForm1::btn_smazat4Click(TObject*) { smazat(4, edt_modul4); }
void TForm1::btn_smazat5Click(TObject*) { smazat(5, edt_modul5); }
void TForm1::btn_smazat6Click(TObject*) { smazat(6, edt_modul6); }
