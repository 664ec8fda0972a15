// The main window: five tabs of fixed controls and the handlers bound to them.
// The handlers live with the subsystem that owns their behaviour: the test run in
// bench/, modules, settings and the database view in db/.
#pragma once

#include "platform/vcl.h"

class TForm1 : public TForm {
 public:
  TForm1();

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

  // Tab "Vytvořit nový modul"
  TGroupBox* grp_osoba;
  TLabel* lbl_prezdivka;
  TEdit* edt_prezdivka;
  TLabel* lbl_email;
  TEdit* edt_email;
  TLabel* lbl_jmeno;
  TEdit* edt_jmeno;
  TGroupBox* grp_pocitac;
  TLabel* lbl_procesor;
  TEdit* edt_procesor;
  TLabel* lbl_gfxkarta;
  TEdit* edt_gfxkarta;
  TLabel* lbl_pamet;
  TComboBox* edt_pamet;
  TLabel* lbl_system;
  TComboBox* edt_system;
  TButton* btn_ulozitm;
  TBitBtn* btn_vymazat;

  // Tab "Databáze"
  TLabel* Label11;
  TLabel* Label9;
  TLabel* Label10;
  TBevel* Bevel1;
  TLabel* lbl_tento;
  TLabel* lbl_modul1;
  TLabel* lbl_modul2;
  TLabel* lbl_modul3;
  TLabel* lbl_modul4;
  TLabel* lbl_modul5;
  TLabel* lbl_modul6;
  TCGauge* cgg_tento;
  TCGauge* cgg_modul1;
  TCGauge* cgg_modul2;
  TCGauge* cgg_modul3;
  TCGauge* cgg_modul4;
  TCGauge* cgg_modul5;
  TCGauge* cgg_modul6;
  TLabel* lbl_marks_tento;
  TLabel* lbl_marks_modul1;
  TLabel* lbl_marks_modul2;
  TLabel* lbl_marks_modul3;
  TLabel* lbl_marks_modul4;
  TLabel* lbl_marks_modul5;
  TLabel* lbl_marks_modul6;
  TCGauge* cgg_tento_gfx;
  TCGauge* cgg_modul1_gfx;
  TCGauge* cgg_modul2_gfx;
  TCGauge* cgg_modul3_gfx;
  TCGauge* cgg_modul4_gfx;
  TCGauge* cgg_modul5_gfx;
  TCGauge* cgg_modul6_gfx;
  TLabel* lbl_marks_tento_gfx;
  TLabel* lbl_marks_modul1_gfx;
  TLabel* lbl_marks_modul2_gfx;
  TLabel* lbl_marks_modul3_gfx;
  TLabel* lbl_marks_modul4_gfx;
  TLabel* lbl_marks_modul5_gfx;
  TLabel* lbl_marks_modul6_gfx;
  TGroupBox* grp_modul;
  TLabel* lbl_info_jmeno;
  TLabel* lbl_info_email;
  TLabel* lbl_info_pc;
  TLabel* lbl_info_gfxkarta;
  TLabel* lbl_info_pamet;
  TLabel* lbl_info_system;

  // Tab "Nastavení"
  TGroupBox* GroupBox3;
  TLabel* lbl_nastaveni;
  TColorBox* clb_tento;
  TBitBtn* btn_smazat1;
  TBitBtn* btn_smazat2;
  TBitBtn* btn_smazat3;
  TBitBtn* btn_smazat4;
  TBitBtn* btn_smazat5;
  TBitBtn* btn_smazat6;
  TButton* btn_nahrat1;
  TButton* btn_nahrat2;
  TButton* btn_nahrat3;
  TButton* btn_nahrat4;
  TButton* btn_nahrat5;
  TButton* btn_nahrat6;
  TEdit* edt_modul1;
  TEdit* edt_modul2;
  TEdit* edt_modul3;
  TEdit* edt_modul4;
  TEdit* edt_modul5;
  TEdit* edt_modul6;
  TColorBox* clb_modul1;
  TColorBox* clb_modul2;
  TColorBox* clb_modul3;
  TColorBox* clb_modul4;
  TColorBox* clb_modul5;
  TColorBox* clb_modul6;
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

 private:
  void create_tab_testy();
  void create_tab_modul();
  void create_tab_databaze();
  void create_tab_nastaveni();
  void create_tab_o_programu();
  void bind_handlers();
  // Shared bodies of the six like handlers of a slot.
  void nahrat(int n, TEdit* path_field);
  void smazat(int n, TEdit* path_field);
};

extern TForm1* Form1;
