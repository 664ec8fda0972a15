/*
 * Builds the main window: the form, its five tabs, the two file dialogs and the links from events
 * to handlers. The constructor creates the tab sheets first, lets one create_ method fill each of
 * them, and ends with bind_handlers, which needs the controls it hooks up to exist. Small helpers
 * style a freshly made control and return it, so that creation and styling fit in one expression.
 * Repeated rows are laid out from tables or loops and kept in arrays indexed by test, text or slot
 * number, and the handlers in app/ find their controls through the same indexes.
 */
#include "app/Zorvan.h"

#include <string>
#include <vector>

#include "app/autor.h"
#include "app/run_handlers.h"
#include "bench/bench_table.h"
#include "db/database_view.h"
#include "db/settings_file.h"
#include "platform/translation.h"
#include "zorvan_version.h"

// Null outside the life of the window as main sees it: main passes it to CreateForm and sets it
// back to null once the message loop returns.
TForm1* Form1 = nullptr;

namespace {

// The main window's client area and where its page control sits in it.
constexpr int kClientWidth = 472;
// The page control starts at 8, 8 and measures 458 x 329, so it ends at 466 and 337 and leaves 6
// pixels on the right and 3 below. A change of either size has to keep it inside.
constexpr int kClientHeight = 340;

TFormStyle main_window_style() {
  TFormStyle s;
  s.border = true;
  s.stay_on_top = true;
  return s;
}

// "Verze 1.22 - 11.12.2005"
std::string version_caption() {
  // TRANSLATORS: the program's version and its release date
  return filled(tr("Verze {version} - {date}"), {{"{version}", kZorvanVersion}, {"{date}", kZorvanReleaseDate}});
}

// The file dialogs' one filter: "Zorvan modul|*.zvn".
std::string module_filter() { return std::string(tr("Zorvan modul")) + "|*.zvn"; }

// The font is read into a copy, so changing Bold has no effect until SetFont hands the copy back.
// Size and the other font properties stay as they were.
TLabel* bold(TLabel* l) {
  TFont f = l->Font();
  f.Bold = true;
  l->SetFont(f);
  return l;
}

// Returns the caller's own type, not a base class, so that a new TBitBtn can still be assigned to
// a TBitBtn field after passing through here.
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

// Starts with "n/a", the same text a run writes for a test that has no counted result, so a test
// never run looks the same as one that did not count.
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

// The test rows and the interference meter are held as pointers set here to the program's own.
// They can be pointed elsewhere after construction, because btn_spustitClick reads them only when
// a run starts.
TForm1::TForm1()
    : TForm(kClientWidth, kClientHeight, main_window_style()),
      testy_behu(program_test_rows()),
      run_interference(&program_interference()) {
  SetCaption(std::string("Zorvan Benchmark - ") + tr(jmeno_autora));

  PageControl1 = new TPageControl(this, 8, 8, 458, 329);
  TabSheet1 = PageControl1->AddSheet(tr("Testy"));
  TabSheet2 = PageControl1->AddSheet(tr("Vytvořit nový modul"));
  TabSheet3 = PageControl1->AddSheet(tr("Databáze"));
  TabSheet4 = PageControl1->AddSheet(tr("Nastavení"));
  TabSheet5 = PageControl1->AddSheet(tr("O programu"));

  // The tests tab has to come before the about tab, which copies the font of lbl_zorvan.
  create_tests_tab();
  create_module_tab();
  create_database_tab();
  create_settings_tab();
  create_about_tab();

  // The dialogs and the antifreeze component take no parent control in their constructors, so they
  // are passed to the form through Own.
  svd_ulozit = Own(new TSaveDialog());
  svd_ulozit->DefaultExt = "zvn";
  svd_ulozit->Filter = module_filter();
  svd_ulozit->InitialDir = "Modules";
  svd_ulozit->Title = tr("Uložit modul...");

  opd_nahrat = Own(new TOpenDialog());
  opd_nahrat->Filter = module_filter();
  opd_nahrat->InitialDir = "/Modules";
  opd_nahrat->Options.hide_read_only = true;
  opd_nahrat->Options.path_must_exist = true;
  opd_nahrat->Options.file_must_exist = true;
  opd_nahrat->Options.enable_sizing = true;

  // A run calls its Process while it waits and between tests, which keeps the window responding;
  // it must exist before the first click on btn_spustit.
  antifreeze = Own(new TIdAntiFreeze());

  bind_handlers();
}

void TForm1::create_tests_tab() {
  TTabSheet* t = TabSheet1;
  lbl_zorvan = new TLabel(t, 114, 8, 222, 29, "Zorvan Benchmark");
  TFont big = lbl_zorvan->Font();
  big.Size = 24;
  lbl_zorvan->SetFont(big);
  lbl_verze = hinted(new TLabel(t, 168, 48, version_caption()),
                     filled(tr("Nejnovější verze programu Zorvan je k dispozici zdarma na {address}"),
                            {{"{address}", adresa_stranky}}));

  grp_matika = new TGroupBox(t, 8, 72, 225, 129, tr("Procesor"));
  grp_grafika = new TGroupBox(t, 240, 72, 201, 185, tr("2D grafika"));
  lbl_milisekundy = new TLabel(grp_matika, 187, 8, "op/s");
  Label2 = new TLabel(grp_grafika, 164, 8, "op/s");
  grp_informace = new TGroupBox(t, 8, 208, 225, 81, tr("Informace"));
  // This label later doubles as the status line of a run: RunHost and btn_spustitClick replace its
  // text.
  lbl_informace = new TLabel(grp_informace, 8, 16, 209, 57,
                             tr("Vyberte si prosím testy, které chcete spustit a poté klikněte na Spustit testy."));
  lbl_informace->SetWordWrap(true);
  btn_spustit = bold_button(hinted(new TButton(t, 245, 264, 190, 25, tr("Spustit testy")),
                                   tr("Spuštění označených testů - každý test trvá přesně 10 sekund.")));

  // One row a test, in the order of the test table: the processor tests in grp_matika, the
  // drawing tests in grp_grafika, each box ticked and captioned as the table names its test.
  for (int first : {0, bench::kCpuTestCount}) {
    // The outer loop runs twice, with first at 0 for the processor tests and at kCpuTestCount for
    // the drawing tests, so together the two passes cover each index below kTestCount once.
    const bool cpu = first == 0;
    TGroupBox* group = cpu ? grp_matika : grp_grafika;
    const int end = cpu ? bench::kCpuTestCount : bench::kTestCount;
    for (int i = first; i < end; ++i) {
      const TestControls& row = kTestControls[i];
      // i indexes the test tables, while i - first is the row inside the group and restarts at 0.
      // The second test of either group therefore has its box at 24 + 24 = 48 and its label at 29
      // + 24 = 53.
      auto* box = new TCheckBox(group, 8, 24 + 24 * (i - first), row.width, kCheckHeight, tr(bench::kTests[i].label));
      if (row.hint) box->SetHint(tr(row.hint));
      box->SetChecked(true);
      group->SetTabOrder(box, i - first);
      // The table holds pointers to members, so this line fills the named field, such as
      // chk_quicksort, that the run handlers later reach through the same table row.
      this->*row.box = box;
    }
    for (int i = first; i < end; ++i)
      this->*kTestControls[i].label = result_label(group, cpu ? 192 : 168, 29 + 24 * (i - first));
  }
  t->SetTabOrder(grp_matika, 0);
  t->SetTabOrder(grp_grafika, 1);
  t->SetTabOrder(grp_informace, 2);
  t->SetTabOrder(btn_spustit, 3);
}

namespace {

// The fields of the module form in their groups, top to bottom: which text of kModuleTexts each
// holds, its caption, and the items a combo box offers (none for an edit box).
struct FieldPlace {
  int text;
  const char* caption;
  std::vector<std::string> items;
};
// The order here is the order on the screen and differs from that of the texts: the e-mail is
// drawn second but is text 2, and the real name is drawn third but is text 1.
const FieldPlace kPersonFields[] = {
    {0, N_("Přezdívka:"), {}},
    {2, N_("E-Mail:"), {}},
    {1, N_("Skutečné jméno:"), {}},
};
// Together with kPersonFields this has to name each text exactly once. A text left out would leave
// its ModuleField without a control, and Text() would then follow a null pointer.
const FieldPlace kComputerFields[] = {
    {3, N_("Procesor:"), {}},
    {4, N_("Grafická karta:"), {}},
    {5, N_("Operační paměť:"), {"32 MB", "64 MB", "128 MB", "256 MB", "512 MB", "1024 MB"}},
    {6,
     N_("Operační systém:"),
     {"Windows 95", "Windows 98", "Windows 98 SE", "Windows ME", "Windows NT", "Windows 2000", "Windows XP"}},
};

}  // namespace

// Relies on add_module_fields having set exactly one of edit and combo, so it must not be called
// before create_module_tab has run.
std::string TForm1::ModuleField::Text() const { return edit ? edit->Text() : combo->Text(); }

void TForm1::ModuleField::SetText(const std::string& text) {
  if (edit)
    edit->SetText(text);
  else
    combo->SetText(text);
}

void TForm1::ModuleField::SetFocus() {
  if (edit)
    edit->SetFocus();
  else
    combo->SetFocus();
}

namespace {

// N comes from the length of the table passed in, so a new row in a table needs no count changed
// here. A taller group box may be needed, though, since its height is fixed by the caller.
template <size_t N>
void add_module_fields(TGroupBox* g, const FieldPlace (&fields)[N],
                       TForm1::ModuleField (&module_fields)[kModuleTextCount]) {
  for (size_t i = 0; i < N; ++i) {
    const int top = 24 + 24 * static_cast<int>(i);
    // The same number picks the rules in kModuleTexts and the slot in module_fields. That keeps
    // module_form_texts in text order whatever the order on the screen.
    const ModuleText& text = kModuleTexts[fields[i].text];
    TForm1::ModuleField& f = module_fields[fields[i].text];
    f.caption = new TLabel(g, 8, top, tr(fields[i].caption));
    // The captions of the texts that saving needs are bold.
    if (text.required) bold(f.caption);
    // An empty item list is what makes a field an edit box. Both kinds get the limit of their text
    // as maximum length.
    if (fields[i].items.empty()) {
      f.edit = new TEdit(g, 136, top, 177, 21);
      f.edit->SetMaxLength(text.limit);
      g->SetTabOrder(f.edit, static_cast<int>(i));
    } else {
      f.combo = new TComboBox(g, 136, top, 177, 21, fields[i].items);
      f.combo->SetMaxLength(text.limit);
      g->SetTabOrder(f.combo, static_cast<int>(i));
    }
  }
}

}  // namespace

// Both groups write into the one array module_fields, each filling the entries its table names.
// Whether btn_ulozitm can be clicked is decided later, each time TabSheet2Show runs.
void TForm1::create_module_tab() {
  TTabSheet* t = TabSheet2;
  grp_osoba = new TGroupBox(t, 56, 8, 337, 105, tr("Informace o sobě"));
  add_module_fields(grp_osoba, kPersonFields, module_fields);
  grp_pocitac = new TGroupBox(t, 56, 120, 337, 129, tr("Konfigurace počítače"));
  add_module_fields(grp_pocitac, kComputerFields, module_fields);

  btn_ulozitm = bold_button(
      hinted(new TButton(t, 70, 264, 153, 25, tr("Uložit modul...")),
             tr("Uloží modul do soubouru - výsledky pak lze porovnávat i po vypnutí a zapnutí programu Zorvan.")));
  btn_vymazat = bold_button(
      hinted(new TBitBtn(t, 230, 264, 153, 25, tr("Vymazat údaje")), tr("Vymaže všechny údaje ve formuláři.")));
  t->SetTabOrder(grp_osoba, 0);
  t->SetTabOrder(grp_pocitac, 1);
  t->SetTabOrder(btn_ulozitm, 2);
  t->SetTabOrder(btn_vymazat, 3);
}

void TForm1::create_database_tab() {
  TTabSheet* t = TabSheet3;
  Label11 = bold(new TLabel(t, 16, 6, tr("Modul")));
  Label9 = bold(new TLabel(t, 152, 6, tr("Procesor")));
  Label10 = bold(new TLabel(t, 288, 6, tr("Grafická karta")));
  Bevel1 = new TBevel(t, 8, 24, 409, 9);

  const std::string bar_hint = tr("Znázorňuje graficky počet získaných bodů v porovnání s ostatními moduly.");
  // Bars start 2 pixels above the row's y, so that the 13 pixel high score, drawn at y itself,
  // lies in the middle of the 17 pixel high bar.
  auto bar = [&](int left, int y) {
    auto* g = hinted(new TCGauge(t, left, y - 2, 169, 17), bar_hint);
    g->SetShowText(false);
    g->SetBackColor(clSilver);
    return g;
  };
  auto score = [&](int left, int y, const std::string& hint) {
    auto* l = hinted(new TLabel(t, left, y, 50, kLabelHeight, "0"), hint);
    // Without this the label's background would cover the part of the bar beneath it.
    l->SetTransparent(true);
    return l;
  };
  // Row r lies at y = 38 + 26 r; each score label comes after its bar and so is drawn over it.
  for (int r = 0; r < kSlotCount; ++r) {
    // The last row, r = 6, has y = 38 + 156 = 194. Its bars run from 192 to 209 and so end above
    // grp_modul, which starts at 220; another row would not fit without moving that group.
    int y = 38 + 26 * r;
    DatabaseRowControls& row = database_rows[r];
    // Row 0 keeps this name for good, as Vysledky rewrites the names from row 1 on.
    row.name = new TLabel(t, 8, y, r == 0 ? std::string(tr("Tento počítač")) : module_name("", r));
    row.bar = bar(96, y);
    row.marks = score(104, y, tr("Počet bodů daného modulu za matematické testy."));
    row.bar_gfx = bar(272, y);
    row.marks_gfx = score(280, y, tr("Počet bodů daného modulu za grafické testy."));
  }
  // Row 5's bars carry the hint text with hint display switched off.
  cgg_modul5->SetShowHint(false);
  // Both names are references to the bar pointers of database_rows[5], so they can be used only
  // after the loop above has filled that row.
  cgg_modul5_gfx->SetShowHint(false);

  grp_modul = new TGroupBox(t, 4, 220, 437, 77, tr("Informace o modulu"));
  lbl_info_jmeno = new TLabel(grp_modul, 8, 17, 203, kLabelHeight, tr("Získáte myší přejetím přes název modulu..."));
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

void TForm1::create_settings_tab() {
  GroupBox3 = new TGroupBox(TabSheet4, 8, 8, 433, 289, tr("Nastavení databáze"));
  TGroupBox* g = GroupBox3;
  const std::string colour_hint = tr("Určuje barvu grafu daného modulu v databázi.");
  lbl_nastaveni = new TLabel(g, 8, 24, tr("Nastavení barvy pro nové výsledky:"));
  // clb_tento is a reference to slot_rows[0].colour, so this assignment fills slot 0's only
  // control and lets loops over all the slots read its colour.
  clb_tento = hinted(new TColorBox(g, 320, 16, 105, 22), colour_hint);
  g->SetTabOrder(clb_tento, 12);

  // Row N of slot N lies at y = 16 + 32 N.
  for (int n = 1; n < kSlotCount; ++n) {
    // Slot 6 lies at 16 + 192 = 208 and its 22 pixel high controls end at 230, above the buttons
    // at 248.
    int y = 16 + 32 * n;
    SlotControls& row = slot_rows[n];
    row.smazat = hinted(new TBitBtn(g, 7, y, 28, 22, ""), tr("Vymaže modul z databáze."));
    row.nahrat =
        hinted(new TButton(g, 40, y, 73, 22, filled(tr("Modul {number} ..."), {{"{number}", std::to_string(n)}})),
               tr("Načtení modulu ze souboru."));
    row.path = hinted(new TEdit(g, 120, y, 193, 21), tr("Zobrazuje cestu k danému modulu."));
    // The user cannot type here; nahrat and smazat set the text from code.
    row.path->SetReadOnly(true);
    row.colour = hinted(new TColorBox(g, 320, y, 105, 22), colour_hint);
    // With slots 1 to 6 the tab numbers do not collide: load buttons 0 to 5, paths 6 to 11,
    // colours 12 to 18 with clb_tento first, save 19, reset 20, and the remove buttons 21 to 26
    // last.
    g->SetTabOrder(row.smazat, 20 + n);
    g->SetTabOrder(row.nahrat, n - 1);
    g->SetTabOrder(row.path, 5 + n);
    g->SetTabOrder(row.colour, 12 + n);
  }

  btn_ulozit = bold_button(
      hinted(new TButton(g, 88, 248, 130, 25, tr("Uložit nastavení")),
             tr("Uloží nastavení a při příštíp spuštění programu Zorvan nebudete muset znovu moduly nastavovat.")));
  btn_reset = bold_button(hinted(new TButton(g, 228, 248, 130, 25, "Reset"),
                                 tr("Vrátí nastavení do základního stavu - prázdné moduly a přednastavené barvy.")));
  g->SetTabOrder(btn_ulozit, 19);
  g->SetTabOrder(btn_reset, 20);
  TabSheet4->SetTabOrder(g, 0);

  // Starts at 0, unlike the loop above, because this computer has a colour too. Vysledky paints
  // the bars with whatever these boxes have selected.
  for (int n = 0; n < kSlotCount; ++n) slot_rows[n].colour->SetSelected(kDefaultBarColours[n]);
}

void TForm1::create_about_tab() {
  TTabSheet* t = TabSheet5;
  lbl_zorvan2 = new TLabel(t, 114, 8, 222, 29, "Zorvan Benchmark");
  lbl_zorvan2->SetFont(lbl_zorvan->Font());
  lbl_verze2 = new TLabel(t, 168, 48, version_caption());
  lbl_about1 = wrapped(new TLabel(t, 27, 80, 391, 26,
                                  tr("Zorvan Benchmark vznikl jako malý nástroj, který má majitelům domácích "
                                     "počítačů pomoci porovnat jejich stroje mezi sebou.")),
                       taCenter);
  lbl_about2 = wrapped(new TLabel(t, 32, 128, 374, 52,
                                  tr("Program otestuje výkon Vašeho počítače pomocí série CPU a 2D grafických testů, "
                                     "výsledky se dají uložit do modulu a zároveň s moduly z jinych počítačů je lze "
                                     "porovnávat v databázi, ať už číselně pomocí celkového bodového ohodnocení nebo "
                                     "graficky.")),
                       taCenter);
  lbl_about3 = wrapped(new TLabel(t, 16, 200, 406, 26,
                                  tr("Program je k dispozici zdarma a bez jakékoli záruky; autoři neodpovídají za "
                                     "škody vzniklé jeho používáním. Používáte jej na vlastní odpovědnost.")),
                       taCenter);
  // The author's name is translated on its own before it is put into the translated sentence, as
  // the window caption does as well.
  lbl_autor = bold(new TLabel(t, 138, 248, filled(tr("Autor programu: {author}"), {{"{author}", tr(jmeno_autora)}})));
  lbl_webova_stranka =
      bold(new TLabel(t, 111, 272, filled(tr("Zorvan stránka - {address}"), {{"{address}", adresa_stranky}})));
}

// Runs last in the constructor, since it follows the pointers of controls from four of the tabs.
// The handlers keep a plain pointer to this form, which fits a form that cannot be copied.
void TForm1::bind_handlers() {
  using std::placeholders::_1;
  auto h = [this](void (TForm1::*m)(TObject*)) { return std::bind(m, this, _1); };
  OnCreate = h(&TForm1::FormCreate);
  btn_spustit->OnClick = h(&TForm1::btn_spustitClick);
  TabSheet2->OnShow = h(&TForm1::TabSheet2Show);
  btn_ulozitm->OnClick = h(&TForm1::btn_ulozitmClick);
  btn_vymazat->OnClick = h(&TForm1::btn_vymazatClick);
  // The view is computed anew whenever the tab is shown, so results of a run and newly loaded
  // modules appear the next time it is opened.
  TabSheet3->OnShow = h(&TForm1::Vysledky);
  // Row 0 has handlers of its own because its description comes from the module form, not from a
  // slot.
  lbl_tento->OnMouseEnter = h(&TForm1::lbl_tentoMouseEnter);
  lbl_tento->OnMouseLeave = h(&TForm1::lbl_tentoMouseLeave);
  // The six like handlers of each slot are one handler bound with the slot number.
  for (int n = 1; n < kSlotCount; ++n) {
    // n is captured by value, as the loop variable is gone by the time an event arrives. The loop
    // starts at 1 because slot 0 has no load or remove button and those pointers are null.
    database_rows[n].name->OnMouseEnter = [this, n](TObject*) { module_entered(n); };
    database_rows[n].name->OnMouseLeave = [this, n](TObject*) { module_left(n); };
    slot_rows[n].nahrat->OnClick = [this, n](TObject*) { nahrat(n); };
    slot_rows[n].smazat->OnClick = [this, n](TObject*) { smazat(n); };
  }
  btn_ulozit->OnClick = h(&TForm1::btn_ulozitClick);
  btn_reset->OnClick = h(&TForm1::btn_resetClick);
}
