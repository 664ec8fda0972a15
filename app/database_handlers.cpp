// The tab "Databáze": what it shows is worked out in db/database_view.h; these handlers put it
// on the controls in the order the view is written.
#include "app/Zorvan.h"
#include "db/database_view.h"
#include "db/moduly_ui.h"

void TForm1::Vysledky(TObject*) {
  const DatabaseView view = compute_database_view();
  for (int r = 0; r < kSlotCount; ++r) database_rows[r].marks->SetCaption(view.rows[r].marks);
  for (int r = 0; r < kSlotCount; ++r) database_rows[r].marks_gfx->SetCaption(view.rows[r].marks_gfx);
  for (int n = 1; n < kSlotCount; ++n) database_rows[n].name->SetCaption(view.rows[n].name);
  // Every maximum before any progress: a bar clamps its progress into the range it has at that moment.
  for (const DatabaseRowControls& r : database_rows) r.bar->SetMaxValue(view.max_marks);
  for (const DatabaseRowControls& r : database_rows) r.bar_gfx->SetMaxValue(view.max_marks_gfx);
  for (int r = 0; r < kSlotCount; ++r) database_rows[r].bar->SetForeColor(slot_rows[r].colour->Selected());
  for (int r = 0; r < kSlotCount; ++r) database_rows[r].bar_gfx->SetForeColor(slot_rows[r].colour->Selected());
  // Each score reads on its bar's colour where it lies over the filled part.
  for (const DatabaseRowControls& r : database_rows)
    r.marks->SetColourOverBar(r.bar, score_colour_over(r.bar->ForeColor()));
  for (const DatabaseRowControls& r : database_rows)
    r.marks_gfx->SetColourOverBar(r.bar_gfx, score_colour_over(r.bar_gfx->ForeColor()));
  for (int r = 0; r < kSlotCount; ++r) database_rows[r].bar->SetProgress(view.rows[r].progress);
  for (int r = 0; r < kSlotCount; ++r) database_rows[r].bar_gfx->SetProgress(view.rows[r].progress_gfx);
  for (const DatabaseRowControls& r : database_rows) r.marks->Update();
  for (const DatabaseRowControls& r : database_rows) r.marks_gfx->Update();
}

InfoLabels TForm1::info_labels() const {
  return {lbl_info_jmeno, lbl_info_email, lbl_info_pc, lbl_info_gfxkarta, lbl_info_system, lbl_info_pamet};
}

// "Tento počítač" is described by the module form as it stands, not by slot 0.
void TForm1::lbl_tentoMouseEnter(TObject*) {
  lbl_tento->SetFontColor(clBlue);
  show_module_info(info_labels(), module_info(module_form_texts()));
}

void TForm1::lbl_tentoMouseLeave(TObject*) { lbl_tento->SetFontColor(clBlack); }

void TForm1::module_entered(int n) {
  database_rows[n].name->SetFontColor(clBlue);
  zobraz_modul(info_labels(), n);
}

void TForm1::module_left(int n) { database_rows[n].name->SetFontColor(clBlack); }
