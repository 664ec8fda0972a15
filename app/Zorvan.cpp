#include "app/Zorvan.h"

#include <string>

#include "app/autor.h"
#include "zorvan_version.h"

TForm1* Form1 = nullptr;

namespace {

// The main window's client area and where its page control sits in it.
constexpr int kClientWidth = 472;
constexpr int kClientHeight = 340;

TFormStyle main_window_style() {
  TFormStyle s;
  s.border = true;
  s.stay_on_top = true;
  return s;
}

// "Verze 1.22 - 11.12.2005"
std::string version_caption() { return std::string("Verze ") + kZorvanVersion + " - " + kZorvanReleaseDate; }

TLabel* bold(TLabel* l) {
  TFont f = l->Font();
  f.Bold = true;
  l->SetFont(f);
  return l;
}

template <class T>
T* bold_button(T* b) {
  b->SetBold(true);
  return b;
}

template <class T>
T* hinted(T* c, const std::string& hint) {
  c->SetHint(hint);
  return c;
}

TLabel* result_label(TWinControl* parent, int left, int top) {
  auto* l = new TLabel(parent, left, top, "n/a");
  l->SetAlignment(taRightJustify);
  return l;
}

TLabel* wrapped(TLabel* l, TAlignment a) {
  l->SetWordWrap(true);
  l->SetAlignment(a);
  return l;
}

// The check boxes of the tab "Testy" are all 25 pixels high.
constexpr int kCheckHeight = 25;
// Score labels and info labels are 13 pixels high.
constexpr int kLabelHeight = 13;
// The info group's texts are one step below the window font, so that its start text,
// "Získáte myší přejetím přes název modulu...", fits the 203 pixels of its label.
constexpr int kInfoFontSize = 10;

}  // namespace

TForm1::TForm1() : TForm(kClientWidth, kClientHeight, main_window_style()) {
  SetCaption(std::string("Zorvan Benchmark - ") + jmeno_autora);

  PageControl1 = new TPageControl(this, 8, 8, 458, 329);
  TabSheet1 = PageControl1->AddSheet("Testy");
  TabSheet2 = PageControl1->AddSheet("Vytvořit nový modul");
  TabSheet3 = PageControl1->AddSheet("Databáze");
  TabSheet4 = PageControl1->AddSheet("Nastavení");
  TabSheet5 = PageControl1->AddSheet("O programu");

  create_tab_testy();
  create_tab_modul();
  create_tab_databaze();
  create_tab_nastaveni();
  create_tab_o_programu();

  svd_ulozit = Own(new TSaveDialog());
  svd_ulozit->DefaultExt = "zvn";
  svd_ulozit->Filter = "Zorvan modul|*.zvn";
  svd_ulozit->InitialDir = "Modules";
  svd_ulozit->Title = "Uložit modul...";

  opd_nahrat = Own(new TOpenDialog());
  opd_nahrat->Filter = "Zorvan modul|*.zvn";
  opd_nahrat->InitialDir = "/Modules";
  opd_nahrat->Options.hide_read_only = true;
  opd_nahrat->Options.path_must_exist = true;
  opd_nahrat->Options.file_must_exist = true;
  opd_nahrat->Options.enable_sizing = true;

  antifreeze = Own(new TIdAntiFreeze());

  bind_handlers();
}

void TForm1::create_tab_testy() {
  TTabSheet* t = TabSheet1;
  lbl_zorvan = new TLabel(t, 114, 8, 222, 29, "Zorvan Benchmark");
  TFont big = lbl_zorvan->Font();
  big.Size = 24;
  lbl_zorvan->SetFont(big);
  lbl_verze = hinted(new TLabel(t, 168, 48, version_caption()),
                     std::string("Nejnovější verze programu Zorvan je k dispozici zdarma na ") + adresa_stranky);

  grp_matika = new TGroupBox(t, 8, 72, 225, 129, "Procesor");
  grp_grafika = new TGroupBox(t, 240, 72, 201, 185, "2D grafika");
  lbl_milisekundy = new TLabel(grp_matika, 187, 8, "op/s");
  Label2 = new TLabel(grp_grafika, 164, 8, "op/s");
  grp_informace = new TGroupBox(t, 8, 208, 225, 81, "Informace");
  lbl_informace = new TLabel(grp_informace, 8, 16, 209, 57,
                             "Vyberte si prosím testy, které chcete spustit a poté klikněte na Spustit testy.");
  lbl_informace->SetWordWrap(true);
  btn_spustit = bold_button(hinted(new TButton(t, 245, 264, 190, 25, "Spustit testy"),
                                   "Spuštění označených testů - každý test trvá přesně 10 sekund."));

  TGroupBox* m = grp_matika;
  chk_quicksort = hinted(new TCheckBox(m, 8, 24, 137, kCheckHeight, "Třídění pole - Quicksort"),
                         "Třídění pole o 1000 prvcích algoritmem Quicksort. Výsledek je počet setříděných polí za sekundu.");
  chk_transpozice = hinted(new TCheckBox(m, 8, 48, 129, kCheckHeight, "Transponování matice"),
                           "Transponování matice 250x250 (62500 prvků). Výsledek je počet transponovaných matic za sekundu.");
  chk_scitani = new TCheckBox(m, 8, 72, 129, kCheckHeight, "Sčítání čísel");
  chk_nasobeni = new TCheckBox(m, 8, 96, 129, kCheckHeight, "Násobení čísel");
  lbl_quicksort = result_label(m, 192, 29);
  lbl_transpozice = result_label(m, 192, 53);
  lbl_scitani = result_label(m, 192, 77);
  lbl_nasobeni = result_label(m, 192, 101);

  TGroupBox* g = grp_grafika;
  chk_obdelniky = new TCheckBox(g, 8, 24, 89, kCheckHeight, "Obdélníky");
  chk_elipsy = new TCheckBox(g, 8, 48, 89, kCheckHeight, "Elipsy");
  chk_pixely = new TCheckBox(g, 8, 72, 89, kCheckHeight, "Pixely");
  chk_horizontaly = new TCheckBox(g, 8, 96, 89, kCheckHeight, "Horizontály");
  chk_vertikaly = new TCheckBox(g, 8, 120, 89, kCheckHeight, "Vertikály");
  chk_rotace = new TCheckBox(g, 8, 144, 89, kCheckHeight, "Rotace");
  lbl_obdelniky = result_label(g, 168, 29);
  lbl_elipsy = result_label(g, 168, 53);
  lbl_pixely = result_label(g, 168, 77);
  lbl_horizont = result_label(g, 168, 101);
  lbl_vertikal = result_label(g, 168, 125);
  lbl_rotace = result_label(g, 168, 149);

  TCheckBox* boxes[] = {chk_quicksort, chk_transpozice, chk_scitani, chk_nasobeni, chk_obdelniky,
                        chk_elipsy,    chk_pixely,      chk_horizontaly, chk_vertikaly, chk_rotace};
  for (TCheckBox* b : boxes) b->SetChecked(true);
  for (int i = 0; i < 4; ++i) m->SetTabOrder(boxes[i], i);
  for (int i = 0; i < 6; ++i) g->SetTabOrder(boxes[4 + i], i);
  t->SetTabOrder(grp_matika, 0);
  t->SetTabOrder(grp_grafika, 1);
  t->SetTabOrder(grp_informace, 2);
  t->SetTabOrder(btn_spustit, 3);
}

void TForm1::create_tab_modul() {
  TTabSheet* t = TabSheet2;
  grp_osoba = new TGroupBox(t, 56, 8, 337, 105, "Informace o sobě");
  lbl_prezdivka = bold(new TLabel(grp_osoba, 8, 24, "Přezdívka:"));
  edt_prezdivka = new TEdit(grp_osoba, 136, 24, 177, 21);
  edt_prezdivka->SetMaxLength(20);
  lbl_email = new TLabel(grp_osoba, 8, 48, "E-Mail:");
  edt_email = new TEdit(grp_osoba, 136, 48, 177, 21);
  edt_email->SetMaxLength(50);
  lbl_jmeno = new TLabel(grp_osoba, 8, 72, "Skutečné jméno:");
  edt_jmeno = new TEdit(grp_osoba, 136, 72, 177, 21);
  edt_jmeno->SetMaxLength(50);
  grp_osoba->SetTabOrder(edt_prezdivka, 0);
  grp_osoba->SetTabOrder(edt_email, 1);
  grp_osoba->SetTabOrder(edt_jmeno, 2);

  grp_pocitac = new TGroupBox(t, 56, 120, 337, 129, "Konfigurace počítače");
  lbl_procesor = bold(new TLabel(grp_pocitac, 8, 24, "Procesor:"));
  edt_procesor = new TEdit(grp_pocitac, 136, 24, 177, 21);
  edt_procesor->SetMaxLength(40);
  lbl_gfxkarta = bold(new TLabel(grp_pocitac, 8, 48, "Grafická karta:"));
  edt_gfxkarta = new TEdit(grp_pocitac, 136, 48, 177, 21);
  edt_gfxkarta->SetMaxLength(40);
  lbl_pamet = bold(new TLabel(grp_pocitac, 8, 72, "Operační paměť:"));
  edt_pamet = new TComboBox(grp_pocitac, 136, 72, 177, 21,
                            {"32 MB", "64 MB", "128 MB", "256 MB", "512 MB", "1024 MB"});
  edt_pamet->SetMaxLength(20);
  lbl_system = bold(new TLabel(grp_pocitac, 8, 96, "Operační systém:"));
  edt_system = new TComboBox(grp_pocitac, 136, 96, 177, 21,
                             {"Windows 95", "Windows 98", "Windows 98 SE", "Windows ME", "Windows NT",
                              "Windows 2000", "Windows XP"});
  edt_system->SetMaxLength(75);
  grp_pocitac->SetTabOrder(edt_procesor, 0);
  grp_pocitac->SetTabOrder(edt_gfxkarta, 1);
  grp_pocitac->SetTabOrder(edt_pamet, 2);
  grp_pocitac->SetTabOrder(edt_system, 3);

  btn_ulozitm = bold_button(hinted(new TButton(t, 70, 264, 153, 25, "Uložit modul..."),
                                   "Uloží modul do soubouru - výsledky pak lze porovnávat i po vypnutí a zapnutí programu Zorvan."));
  btn_vymazat = bold_button(hinted(new TBitBtn(t, 230, 264, 153, 25, "Vymazat údaje"),
                                   "Vymaže všechny údaje ve formuláři."));
  t->SetTabOrder(grp_osoba, 0);
  t->SetTabOrder(grp_pocitac, 1);
  t->SetTabOrder(btn_ulozitm, 2);
  t->SetTabOrder(btn_vymazat, 3);
}

void TForm1::create_tab_databaze() {
  TTabSheet* t = TabSheet3;
  Label11 = bold(new TLabel(t, 16, 6, "Modul"));
  Label9 = bold(new TLabel(t, 152, 6, "Procesor"));
  Label10 = bold(new TLabel(t, 288, 6, "Grafická karta"));
  Bevel1 = new TBevel(t, 8, 24, 409, 9);

  TLabel** names[7] = {&lbl_tento, &lbl_modul1, &lbl_modul2, &lbl_modul3, &lbl_modul4, &lbl_modul5, &lbl_modul6};
  TCGauge** bars[7] = {&cgg_tento, &cgg_modul1, &cgg_modul2, &cgg_modul3, &cgg_modul4, &cgg_modul5, &cgg_modul6};
  TLabel** marks[7] = {&lbl_marks_tento,  &lbl_marks_modul1, &lbl_marks_modul2, &lbl_marks_modul3,
                       &lbl_marks_modul4, &lbl_marks_modul5, &lbl_marks_modul6};
  TCGauge** bars_gfx[7] = {&cgg_tento_gfx,   &cgg_modul1_gfx, &cgg_modul2_gfx, &cgg_modul3_gfx,
                           &cgg_modul4_gfx,  &cgg_modul5_gfx, &cgg_modul6_gfx};
  TLabel** marks_gfx[7] = {&lbl_marks_tento_gfx,  &lbl_marks_modul1_gfx, &lbl_marks_modul2_gfx,
                           &lbl_marks_modul3_gfx, &lbl_marks_modul4_gfx, &lbl_marks_modul5_gfx,
                           &lbl_marks_modul6_gfx};
  const std::string bar_hint = "Znázorňuje graficky počet získaných bodů v porovnání s ostatními moduly.";
  auto bar = [&](int left, int y) {
    auto* g = hinted(new TCGauge(t, left, y - 2, 169, 17), bar_hint);
    g->SetShowText(false);
    g->SetBackColor(clSilver);
    return g;
  };
  auto score = [&](int left, int y, const char* hint) {
    auto* l = hinted(new TLabel(t, left, y, 50, kLabelHeight, "0"), hint);
    l->SetTransparent(true);
    return l;
  };
  // Row r lies at y = 38 + 26 r; each score label comes after its bar and so is drawn over it.
  for (int r = 0; r < 7; ++r) {
    int y = 38 + 26 * r;
    *names[r] = new TLabel(t, 8, y, r == 0 ? std::string("Tento počítač") : "Modul " + std::to_string(r));
    *bars[r] = bar(96, y);
    *marks[r] = score(104, y, "Počet bodů daného modulu za matematické testy.");
    *bars_gfx[r] = bar(272, y);
    *marks_gfx[r] = score(280, y, "Počet bodů daného modulu za grafické testy.");
  }
  // Row 5's bars carry the hint text with hint display switched off.
  cgg_modul5->SetShowHint(false);
  cgg_modul5_gfx->SetShowHint(false);

  grp_modul = new TGroupBox(t, 4, 220, 437, 77, "Informace o modulu");
  lbl_info_jmeno = new TLabel(grp_modul, 8, 17, 203, kLabelHeight, "Získáte myší přejetím přes název modulu...");
  lbl_info_email = new TLabel(grp_modul, 8, 36, 201, kLabelHeight, "");
  lbl_info_pc = new TLabel(grp_modul, 8, 55, 201, kLabelHeight, "");
  lbl_info_gfxkarta = new TLabel(grp_modul, 212, 17, 223, kLabelHeight, "");
  lbl_info_pamet = new TLabel(grp_modul, 212, 36, 223, kLabelHeight, "");
  lbl_info_system = new TLabel(grp_modul, 212, 55, 223, kLabelHeight, "");
  for (TLabel* l : {lbl_info_pc, lbl_info_gfxkarta, lbl_info_pamet, lbl_info_system}) l->SetWordWrap(true);
  for (TLabel* l : {lbl_info_jmeno, lbl_info_email, lbl_info_pc, lbl_info_gfxkarta, lbl_info_pamet, lbl_info_system}) {
    TFont small = l->Font();
    small.Size = kInfoFontSize;
    l->SetFont(small);
  }
  t->SetTabOrder(grp_modul, 0);
}

void TForm1::create_tab_nastaveni() {
  GroupBox3 = new TGroupBox(TabSheet4, 8, 8, 433, 289, "Nastavení databáze");
  TGroupBox* g = GroupBox3;
  const std::string colour_hint = "Určuje barvu grafu daného modulu v databázi.";
  lbl_nastaveni = new TLabel(g, 8, 24, "Nastavení barvy pro nové výsledky:");
  clb_tento = hinted(new TColorBox(g, 320, 16, 105, 22), colour_hint);
  g->SetTabOrder(clb_tento, 12);

  TBitBtn** smazat[6] = {&btn_smazat1, &btn_smazat2, &btn_smazat3, &btn_smazat4, &btn_smazat5, &btn_smazat6};
  TButton** nahrat[6] = {&btn_nahrat1, &btn_nahrat2, &btn_nahrat3, &btn_nahrat4, &btn_nahrat5, &btn_nahrat6};
  TEdit** cesty[6] = {&edt_modul1, &edt_modul2, &edt_modul3, &edt_modul4, &edt_modul5, &edt_modul6};
  TColorBox** barvy[6] = {&clb_modul1, &clb_modul2, &clb_modul3, &clb_modul4, &clb_modul5, &clb_modul6};
  // Row N of slot N lies at y = 16 + 32 N.
  for (int n = 1; n <= 6; ++n) {
    int y = 16 + 32 * n;
    auto* del = hinted(new TBitBtn(g, 7, y, 28, 22, ""), "Vymaže modul z databáze.");
    auto* load = hinted(new TButton(g, 40, y, 73, 22, "Modul " + std::to_string(n) + " ..."),
                        "Načtení modulu ze souboru.");
    auto* path = hinted(new TEdit(g, 120, y, 193, 21), "Zobrazuje cestu k danému modulu.");
    path->SetReadOnly(true);
    auto* colour = hinted(new TColorBox(g, 320, y, 105, 22), colour_hint);
    *smazat[n - 1] = del;
    *nahrat[n - 1] = load;
    *cesty[n - 1] = path;
    *barvy[n - 1] = colour;
    g->SetTabOrder(del, 20 + n);
    g->SetTabOrder(load, n - 1);
    g->SetTabOrder(path, 5 + n);
    g->SetTabOrder(colour, 12 + n);
  }

  btn_ulozit = bold_button(hinted(new TButton(g, 88, 248, 130, 25, "Uložit nastavení"),
                                  "Uloží nastavení a při příštíp spuštění programu Zorvan nebudete muset znovu moduly nastavovat."));
  btn_reset = bold_button(hinted(new TButton(g, 228, 248, 130, 25, "Reset"),
                                 "Vrátí nastavení do základního stavu - prázdné moduly a přednastavené barvy."));
  g->SetTabOrder(btn_ulozit, 19);
  g->SetTabOrder(btn_reset, 20);
  TabSheet4->SetTabOrder(g, 0);

  clb_tento->SetSelected(clRed);
  clb_modul1->SetSelected(clWhite);
  clb_modul2->SetSelected(clLime);
  clb_modul3->SetSelected(clYellow);
  clb_modul4->SetSelected(clBlue);
  clb_modul5->SetSelected(clFuchsia);
  clb_modul6->SetSelected(clAqua);
}

void TForm1::create_tab_o_programu() {
  TTabSheet* t = TabSheet5;
  lbl_zorvan2 = new TLabel(t, 114, 8, 222, 29, "Zorvan Benchmark");
  lbl_zorvan2->SetFont(lbl_zorvan->Font());
  lbl_verze2 = new TLabel(t, 168, 48, version_caption());
  lbl_about1 = wrapped(new TLabel(t, 27, 80, 391, 26,
                                  "Zorvan Benchmark vznikl jako malý nástroj, který má majitelům domácích "
                                  "počítačů pomoci porovnat jejich stroje mezi sebou."),
                       taCenter);
  lbl_about2 = wrapped(new TLabel(t, 32, 128, 374, 52,
                                  "Program otestuje výkon Vašeho počítače pomocí série CPU a 2D grafických testů, "
                                  "výsledky se dají uložit do modulu a zároveň s moduly z jinych počítačů je lze "
                                  "porovnávat v databázi, ať už číselně pomocí celkového bodového ohodnocení nebo "
                                  "graficky."),
                       taCenter);
  lbl_about3 = wrapped(new TLabel(t, 16, 200, 406, 26,
                                  "Program je k dispozici zdarma a bez jakékoli záruky; autoři neodpovídají za "
                                  "škody vzniklé jeho používáním. Používáte jej na vlastní odpovědnost."),
                       taCenter);
  lbl_autor = bold(new TLabel(t, 138, 248, std::string("Autor programu: ") + jmeno_autora));
  lbl_webova_stranka = bold(new TLabel(t, 111, 272, std::string("Zorvan stránka - ") + adresa_stranky));
}

void TForm1::bind_handlers() {
  using std::placeholders::_1;
  auto h = [this](void (TForm1::*m)(TObject*)) { return std::bind(m, this, _1); };
  OnCreate = h(&TForm1::FormCreate);
  btn_spustit->OnClick = h(&TForm1::btn_spustitClick);
  TabSheet2->OnShow = h(&TForm1::TabSheet2Show);
  btn_ulozitm->OnClick = h(&TForm1::btn_ulozitmClick);
  btn_vymazat->OnClick = h(&TForm1::btn_vymazatClick);
  TabSheet3->OnShow = h(&TForm1::Vysledky);
  lbl_tento->OnMouseEnter = h(&TForm1::lbl_tentoMouseEnter);
  lbl_tento->OnMouseLeave = h(&TForm1::lbl_tentoMouseLeave);
  lbl_modul1->OnMouseEnter = h(&TForm1::lbl_modul1MouseEnter);
  lbl_modul2->OnMouseEnter = h(&TForm1::lbl_modul2MouseEnter);
  lbl_modul3->OnMouseEnter = h(&TForm1::lbl_modul3MouseEnter);
  lbl_modul4->OnMouseEnter = h(&TForm1::lbl_modul4MouseEnter);
  lbl_modul5->OnMouseEnter = h(&TForm1::lbl_modul5MouseEnter);
  lbl_modul6->OnMouseEnter = h(&TForm1::lbl_modul6MouseEnter);
  lbl_modul1->OnMouseLeave = h(&TForm1::lbl_modul1MouseLeave);
  lbl_modul2->OnMouseLeave = h(&TForm1::lbl_modul2MouseLeave);
  lbl_modul3->OnMouseLeave = h(&TForm1::lbl_modul3MouseLeave);
  lbl_modul4->OnMouseLeave = h(&TForm1::lbl_modul4MouseLeave);
  lbl_modul5->OnMouseLeave = h(&TForm1::lbl_modul5MouseLeave);
  lbl_modul6->OnMouseLeave = h(&TForm1::lbl_modul6MouseLeave);
  btn_nahrat1->OnClick = h(&TForm1::btn_nahrat1Click);
  btn_nahrat2->OnClick = h(&TForm1::btn_nahrat2Click);
  btn_nahrat3->OnClick = h(&TForm1::btn_nahrat3Click);
  btn_nahrat4->OnClick = h(&TForm1::btn_nahrat4Click);
  btn_nahrat5->OnClick = h(&TForm1::btn_nahrat5Click);
  btn_nahrat6->OnClick = h(&TForm1::btn_nahrat6Click);
  btn_smazat1->OnClick = h(&TForm1::btn_smazat1Click);
  btn_smazat2->OnClick = h(&TForm1::btn_smazat2Click);
  btn_smazat3->OnClick = h(&TForm1::btn_smazat3Click);
  btn_smazat4->OnClick = h(&TForm1::btn_smazat4Click);
  btn_smazat5->OnClick = h(&TForm1::btn_smazat5Click);
  btn_smazat6->OnClick = h(&TForm1::btn_smazat6Click);
  btn_ulozit->OnClick = h(&TForm1::btn_ulozitClick);
  btn_reset->OnClick = h(&TForm1::btn_resetClick);
}
