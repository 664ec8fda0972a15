// Modules: the tab "Vytvořit nový modul" and the load and remove buttons of the tab "Nastavení".
// The file format is db/module_file.h's, the slots db/moduly.h's.
#include <unistd.h>

#include <string>

#include "app/Zorvan.h"
#include "db/cp1250.h"
#include "db/machine.h"
#include "db/module_file.h"
#include "db/moduly.h"
#include "db/moduly_ui.h"
#include "db/settings_place.h"
#include "platform/translation.h"

namespace {

std::string full_path(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd)) return path;
  return std::string(cwd) + "/" + path;
}

}  // namespace

ModuleFormTexts TForm1::module_form_texts() const {
  ModuleFormTexts texts;
  for (int i = 0; i < kModuleTextCount; ++i) texts[i] = module_fields[i].Text();
  return texts;
}

void TForm1::describe_this_computer() {
  const MachineTexts detected = machine_texts(detect_machine(machine_root));
  for (int i = 0; i < kModuleTextCount; ++i) {
    if (!detected[i] || detected[i]->empty()) continue;
    ModuleField& field = module_fields[i];
    if (field.combo) field.combo->SetItems(detected_first(*detected[i], field.combo->Items()));
    // What stands in a field already is the user's.
    if (field.Text().empty()) field.SetText(*detected[i]);
  }
}

void TForm1::TabSheet2Show(TObject*) {
  if (all_results_present(moduly[0])) {
    btn_ulozitm->SetEnabled(true);
  } else {
    btn_ulozitm->SetEnabled(false);
    ShowMessage(tr("Pro uložení modulu je nutné spustit všechny testy."));
  }
}

void TForm1::btn_ulozitmClick(TObject*) {
  const ModuleFormTexts form = module_form_texts();
  for (int i = 0; i < kModuleTextCount; ++i) {
    if (!kModuleTexts[i].required || !form[i].empty()) continue;
    ShowMessage(tr(kModuleTexts[i].missing));
    module_fields[i].SetFocus();
    return;
  }

  if (!svd_ulozit->Execute()) return;
  const std::string path = full_path(svd_ulozit->FileName);
  std::string texts[kModuleTextCount];
  for (int i = 0; i < kModuleTextCount; ++i) texts[i] = utf8_to_cp1250(form[i]);
  if (!write_module(path.c_str(), texts, moduly[0]).ok()) {
    // Asking the user to send a file that was never written would report a failure as success.
    ShowMessage(filled(tr("Chyba: Nelze uložit modul {path}"), {{"{path}", path}}));
    return;
  }
  ShowMessage(filled(tr("Prosím pošlete soubor {path} na email autora: {email}. Děkuji."),
                     {{"{path}", path}, {"{email}", email_autora}}));
}

void TForm1::btn_vymazatClick(TObject*) {
  for (ModuleField& f : module_fields) f.SetText("");
}

void TForm1::nahrat(int n) {
  opd_nahrat->InitialDir = find_module_dialog_folder(ExtractFilePath(Application->ExeName()));
  if (!opd_nahrat->Execute()) return;
  nacti_modul(n, opd_nahrat->FileName);
  // The path stands in its field even when the file could not be opened.
  slot_rows[n].path->SetText(opd_nahrat->FileName);
}

void TForm1::smazat(int n) {
  vymaz_modul(n);
  slot_rows[n].path->SetText("");
}
