#include <string>

#include "app/Zorvan.h"
#include "db/cp1250.h"
#include "db/moduly.h"
#include "db/moduly_ui.h"

namespace {

// Rows of the view: row 0 is this computer, rows 1 to 6 the module slots.
TLabel* TForm1::*const kNames[7] = {&TForm1::lbl_tento,  &TForm1::lbl_modul1, &TForm1::lbl_modul2,
                                    &TForm1::lbl_modul3, &TForm1::lbl_modul4, &TForm1::lbl_modul5,
                                    &TForm1::lbl_modul6};
TLabel* TForm1::*const kMarks[7] = {&TForm1::lbl_marks_tento,  &TForm1::lbl_marks_modul1, &TForm1::lbl_marks_modul2,
                                    &TForm1::lbl_marks_modul3, &TForm1::lbl_marks_modul4, &TForm1::lbl_marks_modul5,
                                    &TForm1::lbl_marks_modul6};
TLabel* TForm1::*const kMarksGfx[7] = {&TForm1::lbl_marks_tento_gfx,  &TForm1::lbl_marks_modul1_gfx,
                                       &TForm1::lbl_marks_modul2_gfx, &TForm1::lbl_marks_modul3_gfx,
                                       &TForm1::lbl_marks_modul4_gfx, &TForm1::lbl_marks_modul5_gfx,
                                       &TForm1::lbl_marks_modul6_gfx};
TCGauge* TForm1::*const kBars[7] = {&TForm1::cgg_tento,  &TForm1::cgg_modul1, &TForm1::cgg_modul2,
                                    &TForm1::cgg_modul3, &TForm1::cgg_modul4, &TForm1::cgg_modul5,
                                    &TForm1::cgg_modul6};
TCGauge* TForm1::*const kBarsGfx[7] = {&TForm1::cgg_tento_gfx,  &TForm1::cgg_modul1_gfx, &TForm1::cgg_modul2_gfx,
                                       &TForm1::cgg_modul3_gfx, &TForm1::cgg_modul4_gfx, &TForm1::cgg_modul5_gfx,
                                       &TForm1::cgg_modul6_gfx};
TColorBox* TForm1::*const kColours[7] = {&TForm1::clb_tento,  &TForm1::clb_modul1, &TForm1::clb_modul2,
                                         &TForm1::clb_modul3, &TForm1::clb_modul4, &TForm1::clb_modul5,
                                         &TForm1::clb_modul6};

// Scores become text as signed decimals.
std::string decimal(uint32_t v) { return std::to_string(static_cast<int32_t>(v)); }

// The record's texts are Windows-1250 bytes up to their terminating zero.
std::string text_of(const char (&field)[80]) {
  size_t n = 0;
  while (n < sizeof field && field[n]) ++n;
  return cp1250_to_utf8(std::string_view(field, n));
}

void update_info(TForm1* f) {
  for (TLabel* l : {f->lbl_info_jmeno, f->lbl_info_email, f->lbl_info_pc, f->lbl_info_gfxkarta, f->lbl_info_system,
                    f->lbl_info_pamet})
    l->Update();
}

}  // namespace

void TForm1::Vysledky(TObject*) {
  spocitej_body();
  for (int r = 0; r < 7; ++r) (this->*kMarks[r])->SetCaption(decimal(moduly[r].vysledek[result::kMarks]));
  for (int r = 0; r < 7; ++r) (this->*kMarksGfx[r])->SetCaption(decimal(moduly[r].vysledek[result::kMarksGfx]));
  for (int n = 1; n <= 6; ++n)
    (this->*kNames[n])
        ->SetCaption(moduly[n].prezdivka[0] ? text_of(moduly[n].prezdivka) : "Modul " + std::to_string(n));
  // Every maximum before any progress: a bar clamps its progress into the range it has at that moment.
  for (int r = 0; r < 7; ++r) (this->*kBars[r])->SetMaxValue(static_cast<int>(max_marks));
  for (int r = 0; r < 7; ++r) (this->*kBarsGfx[r])->SetMaxValue(static_cast<int>(max_marks_gfx));
  for (int r = 0; r < 7; ++r) (this->*kBars[r])->SetForeColor((this->*kColours[r])->Selected());
  for (int r = 0; r < 7; ++r) (this->*kBarsGfx[r])->SetForeColor((this->*kColours[r])->Selected());
  for (int r = 0; r < 7; ++r) (this->*kBars[r])->SetProgress(static_cast<int>(moduly[r].vysledek[result::kMarks]));
  for (int r = 0; r < 7; ++r) (this->*kBarsGfx[r])->SetProgress(static_cast<int>(moduly[r].vysledek[result::kMarksGfx]));
  for (int r = 0; r < 7; ++r) (this->*kMarks[r])->Update();
  for (int r = 0; r < 7; ++r) (this->*kMarksGfx[r])->Update();
}

void zobraz_modul(TForm1* f, int n) {
  const modul& m = moduly[n];
  if (m.prezdivka[0]) {
    f->lbl_info_jmeno->SetCaption("Jméno: " + text_of(m.jmeno));
    f->lbl_info_email->SetCaption("Email: " + text_of(m.email));
    f->lbl_info_pc->SetCaption("PC: " + text_of(m.procesor));
    f->lbl_info_gfxkarta->SetCaption("GFX: " + text_of(m.gfxkarta));
    f->lbl_info_system->SetCaption("OS: " + text_of(m.system));
    f->lbl_info_pamet->SetCaption("RAM: " + text_of(m.pamet));
  } else {
    f->lbl_info_jmeno->SetCaption("Modul není načten...");
    for (TLabel* l : {f->lbl_info_email, f->lbl_info_pc, f->lbl_info_gfxkarta, f->lbl_info_system, f->lbl_info_pamet})
      l->SetCaption("");
  }
  update_info(f);
}

void TForm1::lbl_tentoMouseEnter(TObject*) {
  lbl_tento->SetFontColor(clBlue);
  lbl_info_jmeno->SetCaption("Jméno: " + edt_jmeno->Text());
  lbl_info_email->SetCaption("Email: " + edt_email->Text());
  lbl_info_pc->SetCaption("PC: " + edt_procesor->Text());
  lbl_info_gfxkarta->SetCaption("GFX: " + edt_gfxkarta->Text());
  lbl_info_system->SetCaption("OS: " + edt_system->Text());
  lbl_info_pamet->SetCaption("RAM: " + edt_pamet->Text());
  update_info(this);
}

void TForm1::lbl_tentoMouseLeave(TObject*) { lbl_tento->SetFontColor(clBlack); }

void TForm1::lbl_modul1MouseEnter(TObject*) { lbl_modul1->SetFontColor(clBlue); zobraz_modul(this, 1); }
void TForm1::lbl_modul2MouseEnter(TObject*) { lbl_modul2->SetFontColor(clBlue); zobraz_modul(this, 2); }
void TForm1::lbl_modul3MouseEnter(TObject*) { lbl_modul3->SetFontColor(clBlue); zobraz_modul(this, 3); }
void TForm1::lbl_modul4MouseEnter(TObject*) { lbl_modul4->SetFontColor(clBlue); zobraz_modul(this, 4); }
void TForm1::lbl_modul5MouseEnter(TObject*) { lbl_modul5->SetFontColor(clBlue); zobraz_modul(this, 5); }
void TForm1::lbl_modul6MouseEnter(TObject*) { lbl_modul6->SetFontColor(clBlue); zobraz_modul(this, 6); }
void TForm1::lbl_modul1MouseLeave(TObject*) { lbl_modul1->SetFontColor(clBlack); }
void TForm1::lbl_modul2MouseLeave(TObject*) { lbl_modul2->SetFontColor(clBlack); }
void TForm1::lbl_modul3MouseLeave(TObject*) { lbl_modul3->SetFontColor(clBlack); }
void TForm1::lbl_modul4MouseLeave(TObject*) { lbl_modul4->SetFontColor(clBlack); }
void TForm1::lbl_modul5MouseLeave(TObject*) { lbl_modul5->SetFontColor(clBlack); }
void TForm1::lbl_modul6MouseLeave(TObject*) { lbl_modul6->SetFontColor(clBlack); }
