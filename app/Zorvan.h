// The main window: five tabs of fixed controls and the handlers bound to them. The handlers
// live in app/ beside this file, one file for each part of the window (test_run.cpp,
// module_handlers.cpp, settings_handlers.cpp, database_handlers.cpp); what they compute is
// bench/'s and db/'s.
#pragma once

#include <string>

#include "db/database_view.h"
#include "db/module_texts.h"
#include "db/moduly.h"
#include "db/moduly_ui.h"
#include "platform/vcl.h"

class TForm2;
namespace bench {
template <class Window>
struct TestRow;
class InterferenceMeter;
}  // namespace bench

// Every control keeps the name the program has always given it; rows of like controls are
// structs, and the names of their controls refer to the structs' fields.
class TForm1 : public TForm {
 public:
  TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  TPageControl* PageControl1;
  TTabSheet* TabSheet1;
  TTabSheet* TabSheet2;
  TTabSheet* TabSheet3;
  TTabSheet* TabSheet4;
  TTabSheet* TabSheet5;

  // Tab "Testy"
  TLabel* lbl_zorvan;
  TLabel* lbl_verze;
  TGroupBox* grp_matika;
  TGroupBox* grp_grafika;
  TLabel* lbl_milisekundy;
  TLabel* Label2;
  TGroupBox* grp_informace;
  TLabel* lbl_informace;
  TButton* btn_spustit;
  TCheckBox* chk_quicksort;
  TCheckBox* chk_transpozice;
  TCheckBox* chk_scitani;
  TCheckBox* chk_nasobeni;
  TCheckBox* chk_obdelniky;
  TCheckBox* chk_elipsy;
  TCheckBox* chk_pixely;
  TCheckBox* chk_horizontaly;
  TCheckBox* chk_vertikaly;
  TCheckBox* chk_rotace;
  TLabel* lbl_quicksort;
  TLabel* lbl_transpozice;
  TLabel* lbl_scitani;
  TLabel* lbl_nasobeni;
  TLabel* lbl_obdelniky;
  TLabel* lbl_elipsy;
  TLabel* lbl_pixely;
  TLabel* lbl_horizont;
  TLabel* lbl_vertikal;
  TLabel* lbl_rotace;

  // Tab "Vytvořit nový modul": one field a text of the module, in the order of kModuleTexts
  // (db/module_texts.h), which gives each its limit and whether saving needs it.
  struct ModuleField {
    TLabel* caption = nullptr;
    TEdit* edit = nullptr;       // an edit box, or
    TComboBox* combo = nullptr;  // a combo box that also takes typed text
    std::string Text() const;
    void SetText(const std::string& text);
    void SetFocus();
  };
  ModuleField module_fields[kModuleTextCount];
  TGroupBox* grp_osoba;
  TLabel*& lbl_prezdivka = module_fields[0].caption;
  TEdit*& edt_prezdivka = module_fields[0].edit;
  TLabel*& lbl_email = module_fields[2].caption;
  TEdit*& edt_email = module_fields[2].edit;
  TLabel*& lbl_jmeno = module_fields[1].caption;
  TEdit*& edt_jmeno = module_fields[1].edit;
  TGroupBox* grp_pocitac;
  TLabel*& lbl_procesor = module_fields[3].caption;
  TEdit*& edt_procesor = module_fields[3].edit;
  TLabel*& lbl_gfxkarta = module_fields[4].caption;
  TEdit*& edt_gfxkarta = module_fields[4].edit;
  TLabel*& lbl_pamet = module_fields[5].caption;
  TComboBox*& edt_pamet = module_fields[5].combo;
  TLabel*& lbl_system = module_fields[6].caption;
  TComboBox*& edt_system = module_fields[6].combo;
  TButton* btn_ulozitm;
  TBitBtn* btn_vymazat;

  // Tab "Databáze": row 0 is this computer, rows 1 to 6 the slots of the same number.
  struct DatabaseRowControls {
    TLabel* name;
    TCGauge* bar;
    TLabel* marks;
    TCGauge* bar_gfx;
    TLabel* marks_gfx;
  };
  DatabaseRowControls database_rows[kSlotCount];
  TLabel* Label11;
  TLabel* Label9;
  TLabel* Label10;
  TBevel* Bevel1;
  TLabel*& lbl_tento = database_rows[0].name;
  TLabel*& lbl_modul1 = database_rows[1].name;
  TLabel*& lbl_modul2 = database_rows[2].name;
  TLabel*& lbl_modul3 = database_rows[3].name;
  TLabel*& lbl_modul4 = database_rows[4].name;
  TLabel*& lbl_modul5 = database_rows[5].name;
  TLabel*& lbl_modul6 = database_rows[6].name;
  TCGauge*& cgg_tento = database_rows[0].bar;
  TCGauge*& cgg_modul1 = database_rows[1].bar;
  TCGauge*& cgg_modul2 = database_rows[2].bar;
  TCGauge*& cgg_modul3 = database_rows[3].bar;
  TCGauge*& cgg_modul4 = database_rows[4].bar;
  TCGauge*& cgg_modul5 = database_rows[5].bar;
  TCGauge*& cgg_modul6 = database_rows[6].bar;
  TLabel*& lbl_marks_tento = database_rows[0].marks;
  TLabel*& lbl_marks_modul1 = database_rows[1].marks;
  TLabel*& lbl_marks_modul2 = database_rows[2].marks;
  TLabel*& lbl_marks_modul3 = database_rows[3].marks;
  TLabel*& lbl_marks_modul4 = database_rows[4].marks;
  TLabel*& lbl_marks_modul5 = database_rows[5].marks;
  TLabel*& lbl_marks_modul6 = database_rows[6].marks;
  TCGauge*& cgg_tento_gfx = database_rows[0].bar_gfx;
  TCGauge*& cgg_modul1_gfx = database_rows[1].bar_gfx;
  TCGauge*& cgg_modul2_gfx = database_rows[2].bar_gfx;
  TCGauge*& cgg_modul3_gfx = database_rows[3].bar_gfx;
  TCGauge*& cgg_modul4_gfx = database_rows[4].bar_gfx;
  TCGauge*& cgg_modul5_gfx = database_rows[5].bar_gfx;
  TCGauge*& cgg_modul6_gfx = database_rows[6].bar_gfx;
  TLabel*& lbl_marks_tento_gfx = database_rows[0].marks_gfx;
  TLabel*& lbl_marks_modul1_gfx = database_rows[1].marks_gfx;
  TLabel*& lbl_marks_modul2_gfx = database_rows[2].marks_gfx;
  TLabel*& lbl_marks_modul3_gfx = database_rows[3].marks_gfx;
  TLabel*& lbl_marks_modul4_gfx = database_rows[4].marks_gfx;
  TLabel*& lbl_marks_modul5_gfx = database_rows[5].marks_gfx;
  TLabel*& lbl_marks_modul6_gfx = database_rows[6].marks_gfx;
  TGroupBox* grp_modul;
  TLabel* lbl_info_jmeno;
  TLabel* lbl_info_email;
  TLabel* lbl_info_pc;
  TLabel* lbl_info_gfxkarta;
  TLabel* lbl_info_pamet;
  TLabel* lbl_info_system;

  // Tab "Nastavení": the row of slot N (1 to 6); slot 0, this computer, has its colour box only.
  struct SlotControls {
    TBitBtn* smazat = nullptr;
    TButton* nahrat = nullptr;
    TEdit* path = nullptr;
    TColorBox* colour = nullptr;
  };
  SlotControls slot_rows[kSlotCount];
  TGroupBox* GroupBox3;
  TLabel* lbl_nastaveni;
  TColorBox*& clb_tento = slot_rows[0].colour;
  TBitBtn*& btn_smazat1 = slot_rows[1].smazat;
  TBitBtn*& btn_smazat2 = slot_rows[2].smazat;
  TBitBtn*& btn_smazat3 = slot_rows[3].smazat;
  TBitBtn*& btn_smazat4 = slot_rows[4].smazat;
  TBitBtn*& btn_smazat5 = slot_rows[5].smazat;
  TBitBtn*& btn_smazat6 = slot_rows[6].smazat;
  TButton*& btn_nahrat1 = slot_rows[1].nahrat;
  TButton*& btn_nahrat2 = slot_rows[2].nahrat;
  TButton*& btn_nahrat3 = slot_rows[3].nahrat;
  TButton*& btn_nahrat4 = slot_rows[4].nahrat;
  TButton*& btn_nahrat5 = slot_rows[5].nahrat;
  TButton*& btn_nahrat6 = slot_rows[6].nahrat;
  TEdit*& edt_modul1 = slot_rows[1].path;
  TEdit*& edt_modul2 = slot_rows[2].path;
  TEdit*& edt_modul3 = slot_rows[3].path;
  TEdit*& edt_modul4 = slot_rows[4].path;
  TEdit*& edt_modul5 = slot_rows[5].path;
  TEdit*& edt_modul6 = slot_rows[6].path;
  TColorBox*& clb_modul1 = slot_rows[1].colour;
  TColorBox*& clb_modul2 = slot_rows[2].colour;
  TColorBox*& clb_modul3 = slot_rows[3].colour;
  TColorBox*& clb_modul4 = slot_rows[4].colour;
  TColorBox*& clb_modul5 = slot_rows[5].colour;
  TColorBox*& clb_modul6 = slot_rows[6].colour;
  TButton* btn_ulozit;
  TButton* btn_reset;

  // Tab "O programu"
  TLabel* lbl_zorvan2;
  TLabel* lbl_verze2;
  TLabel* lbl_about1;
  TLabel* lbl_about2;
  TLabel* lbl_about3;
  TLabel* lbl_autor;
  TLabel* lbl_webova_stranka;

  // What "Spustit testy" runs: the rows of the test table and the measure of other programs'
  // load (app/test_run.h); tests point them at scripted ones.
  const bench::TestRow<TForm2>* testy_behu;
  bench::InterferenceMeter* run_interference;

  // Components that are not shown
  TSaveDialog* svd_ulozit;
  TOpenDialog* opd_nahrat;
  TIdAntiFreeze* antifreeze;

  // Handlers
  void FormCreate(TObject* Sender);
  void btn_spustitClick(TObject* Sender);
  void TabSheet2Show(TObject* Sender);
  void btn_ulozitmClick(TObject* Sender);
  void btn_vymazatClick(TObject* Sender);
  void Vysledky(TObject* Sender);
  void lbl_tentoMouseEnter(TObject* Sender);
  void lbl_tentoMouseLeave(TObject* Sender);
  void lbl_modul1MouseEnter(TObject* Sender);
  void lbl_modul2MouseEnter(TObject* Sender);
  void lbl_modul3MouseEnter(TObject* Sender);
  void lbl_modul4MouseEnter(TObject* Sender);
  void lbl_modul5MouseEnter(TObject* Sender);
  void lbl_modul6MouseEnter(TObject* Sender);
  void lbl_modul1MouseLeave(TObject* Sender);
  void lbl_modul2MouseLeave(TObject* Sender);
  void lbl_modul3MouseLeave(TObject* Sender);
  void lbl_modul4MouseLeave(TObject* Sender);
  void lbl_modul5MouseLeave(TObject* Sender);
  void lbl_modul6MouseLeave(TObject* Sender);
  void btn_nahrat1Click(TObject* Sender);
  void btn_nahrat2Click(TObject* Sender);
  void btn_nahrat3Click(TObject* Sender);
  void btn_nahrat4Click(TObject* Sender);
  void btn_nahrat5Click(TObject* Sender);
  void btn_nahrat6Click(TObject* Sender);
  void btn_smazat1Click(TObject* Sender);
  void btn_smazat2Click(TObject* Sender);
  void btn_smazat3Click(TObject* Sender);
  void btn_smazat4Click(TObject* Sender);
  void btn_smazat5Click(TObject* Sender);
  void btn_smazat6Click(TObject* Sender);
  void btn_ulozitClick(TObject* Sender);
  void btn_resetClick(TObject* Sender);

  // The module form's seven texts as they stand, in kModuleTexts order, UTF-8.
  ModuleFormTexts module_form_texts() const;
  // The labels of the group "Informace o modulu" in the order they are written.
  InfoLabels info_labels() const;

 private:
  void create_tab_testy();
  void create_tab_modul();
  void create_tab_databaze();
  void create_tab_nastaveni();
  void create_tab_o_programu();
  void bind_handlers();
  // What the like handlers of slot n do; the named handlers above forward here.
  void nahrat(int n);
  void smazat(int n);
  void modul_entered(int n);
  void modul_left(int n);
};

extern TForm1* Form1;
