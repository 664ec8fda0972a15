// The main window: five tabs of fixed controls and the handlers bound to them. The handlers
// live in app/ beside this file, one file for each part of the window (run_handlers.cpp,
// module_handlers.cpp, settings_handlers.cpp, database_handlers.cpp); what they compute is
// bench/'s and db/'s.
#pragma once

#include <string>

#include "bench/tests.h"
#include "db/database_view.h"
#include "db/history.h"
#include "db/module_texts.h"
#include "db/moduly.h"
#include "db/moduly_ui.h"
#include "platform/vcl.h"

class TForm1;
class TForm2;
namespace bench {
template <class Window>
struct TestRow;
class InterferenceMeter;
}  // namespace bench

// The window's row of each test, in the test table's order: the box it is ticked in, the label
// that shows its rate, the box's width and its hint.
struct TestControls {
  const char* key;  // the test's (bench/bench_table.h): a row out of its place does not compile
  TCheckBox* TForm1::*box;
  TLabel* TForm1::*label;
  int width;
  const char* hint;  // nullptr: none
};

// Every control keeps the name the program has always given it; rows of like controls are
// structs. Nothing outside the window touches its controls: they are protected, and the window
// tests reach them through Form1UnderTest (tests/gui/gui_support.h).
class TForm1 : public TForm {
 public:
  TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // Defined in app/run_handlers.cpp.
  static const TestControls kTestControls[bench::kTestCount];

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
  // Tab "Databáze": row 0 is this computer, rows 1 to 6 the slots of the same number.
  struct DatabaseRowControls {
    TLabel* name;
    TCGauge* bar;
    TLabel* marks;
    TCGauge* bar_gfx;
    TLabel* marks_gfx;
  };
  // Tab "Nastavení": the row of slot N (1 to 6); slot 0, this computer, has its colour box only.
  struct SlotControls {
    TBitBtn* smazat = nullptr;
    TButton* nahrat = nullptr;
    TEdit* path = nullptr;
    TColorBox* colour = nullptr;
  };

 protected:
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
  ModuleField module_fields[kModuleTextCount];
  TGroupBox* grp_osoba;
  TGroupBox* grp_pocitac;
  TButton* btn_ulozitm;
  TBitBtn* btn_vymazat;

  // Tab "Databáze"
  DatabaseRowControls database_rows[kSlotCount];
  TLabel* Label11;
  TLabel* Label9;
  TLabel* Label10;
  TBevel* Bevel1;
  TLabel*& lbl_tento = database_rows[0].name;
  TCGauge*& cgg_modul5 = database_rows[5].bar;
  TCGauge*& cgg_modul5_gfx = database_rows[5].bar_gfx;
  TGroupBox* grp_modul;
  TLabel* lbl_info_jmeno;
  TLabel* lbl_info_email;
  TLabel* lbl_info_pc;
  TLabel* lbl_info_gfxkarta;
  TLabel* lbl_info_pamet;
  TLabel* lbl_info_system;

  // Tab "Nastavení"
  SlotControls slot_rows[kSlotCount];
  TGroupBox* GroupBox3;
  TLabel* lbl_nastaveni;
  TColorBox*& clb_tento = slot_rows[0].colour;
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
  // load (app/run_handlers.h); tests point them at scripted ones.
  const bench::TestRow<TForm2>* testy_behu;
  bench::InterferenceMeter* run_interference;
  // Where /proc, /sys and /etc are read for this computer's description, which the module form
  // starts with; tests point it at folders of their own.
  std::string machine_root = "/";
  // This computer's record, which every run appends to (db/history.h); tests point it at
  // folders of their own.
  std::string history_file = history::this_users_file();

  // Components that are not shown
  TSaveDialog* svd_ulozit;
  TOpenDialog* opd_nahrat;
  TIdAntiFreeze* antifreeze;

 private:
  // The main window's side of a run (app/run_handlers.cpp).
  class RunHost;

  // Handlers
  void FormCreate(TObject* Sender);
  void btn_spustitClick(TObject* Sender);
  void TabSheet2Show(TObject* Sender);
  void btn_ulozitmClick(TObject* Sender);
  void btn_vymazatClick(TObject* Sender);
  void Vysledky(TObject* Sender);
  void lbl_tentoMouseEnter(TObject* Sender);
  void lbl_tentoMouseLeave(TObject* Sender);
  void btn_ulozitClick(TObject* Sender);
  void btn_resetClick(TObject* Sender);

  // The module form's seven texts as they stand, in kModuleTexts order, UTF-8.
  ModuleFormTexts module_form_texts() const;
  // Puts this computer's description into the fields of the module form that are empty, and
  // first into the lists (app/module_handlers.cpp).
  void describe_this_computer();
  // The labels of the group "Informace o modulu" in the order they are written.
  InfoLabels info_labels() const;

  void create_tests_tab();
  void create_module_tab();
  void create_database_tab();
  void create_settings_tab();
  void create_about_tab();
  void bind_handlers();
  // The like handlers of slot n, bound with its number.
  void nahrat(int n);
  void smazat(int n);
  void module_entered(int n);
  void module_left(int n);
};

extern TForm1* Form1;
