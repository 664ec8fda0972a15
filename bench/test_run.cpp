#include "bench/test_run.h"

#include <string>
#include <vector>

#include "bench/Zorvan_test_okno.h"
#include "bench/cpu_testy.h"
#include "bench/graficke_testy.h"
#include "db/moduly.h"
#include "platform/tick_count.h"

namespace {
int32_t quicksort_run(TForm1*) { return test_quicksort(); }
int32_t transpozice_run(TForm1*) { return test_transpozice(); }
int32_t scitani_run(TForm1*) { return test_scitani(); }
int32_t nasobeni_run(TForm1*) { return test_nasobeni(); }
}  // namespace

const TestRow kTesty[kTests] = {
    {&TForm1::chk_quicksort, &TForm1::lbl_quicksort, "Provádí se test: Quicksort...", quicksort_run, 1},
    {&TForm1::chk_transpozice, &TForm1::lbl_transpozice, "Provádí se test: Transpozice matice...", transpozice_run, 2},
    {&TForm1::chk_scitani, &TForm1::lbl_scitani, "Provádí se test: Sčítání...", scitani_run, 3},
    {&TForm1::chk_nasobeni, &TForm1::lbl_nasobeni, "Provádí se test: Násobení...", nasobeni_run, 4},
    {&TForm1::chk_obdelniky, &TForm1::lbl_obdelniky, nullptr, test_obdelniky, 6},
    {&TForm1::chk_elipsy, &TForm1::lbl_elipsy, nullptr, test_elipsy, 7},
    {&TForm1::chk_pixely, &TForm1::lbl_pixely, nullptr, test_pixely, 8},
    {&TForm1::chk_horizontaly, &TForm1::lbl_horizont, nullptr, test_horizontaly, 9},
    {&TForm1::chk_vertikaly, &TForm1::lbl_vertikal, nullptr, test_vertikaly, 10},
    {&TForm1::chk_rotace, &TForm1::lbl_rotace, nullptr, test_rotace, 11},
};

const TestRow* testy_behu = kTesty;

std::string finished_status(const std::vector<std::string>& discarded) {
  if (discarded.empty()) return "Dokončeno.";
  const bool one = discarded.size() == 1;
  std::string text = one ? "Dokončeno. Testovací okno nebylo celé vidět během testu: "
                         : "Dokončeno. Testovací okno nebylo celé vidět během testů: ";
  for (size_t i = 0; i < discarded.size(); ++i) text += (i ? ", " : "") + discarded[i];
  text += one ? " – výsledek nebyl uložen." : " – výsledky nebyly uloženy.";
  return text;
}

void priprav_testovaci_okno(TForm1*) {
  Form2 = new TForm2();
  Form2->Show();
  Form2->Canvas->Pen->Color = clBlack;
  Form2->Canvas->Pen->Style = psClear;
  Form2->Canvas->Pen->Width = 1;
  Form2->Canvas->Pen->Mode = pmCopy;
  Form2->Canvas->Brush->Color = clSkyBlue;
}

void smaz_testovaci_okno(TForm1*) { bench::smaz_testovaci_okno(*Form2); }

int32_t test_obdelniky(TForm1*) { return bench::test_obdelniky<TickClock>(*Form2); }
int32_t test_elipsy(TForm1*) { return bench::test_elipsy<TickClock>(*Form2); }
int32_t test_pixely(TForm1*) { return bench::test_pixely<TickClock>(*Form2); }
int32_t test_horizontaly(TForm1*) { return bench::test_horizontaly<TickClock>(*Form2); }
int32_t test_vertikaly(TForm1*) { return bench::test_vertikaly<TickClock>(*Form2); }
int32_t test_rotace(TForm1*) { return bench::test_rotace<TickClock>(*Form2); }

void TForm1::btn_spustitClick(TObject*) {
  const TestRow* t = testy_behu;
  auto ticked = [this](const TestRow& row) { return (this->*row.box)->Checked(); };
  // Keeps a result in slot 0 and shows it at once; a result that does not count is 0 and "n/a".
  auto show = [this](const TestRow& row, int32_t rate, bool counts) {
    moduly[0].vysledek[row.slot] = counts ? static_cast<uint32_t>(rate) : 0;
    TLabel* label = this->*row.label;
    label->SetCaption(counts ? std::to_string(rate) : "n/a");
    label->Update();
  };

  btn_spustit->SetEnabled(false);
  for (int i = 0; i < kTests; ++i)
    if (ticked(t[i])) (this->*t[i].label)->SetCaption("n/a");
  for (int i = 0; i < kTests; ++i) (this->*t[i].label)->Update();

  // Closing the main window ends the run after the test in progress.
  for (int i = 0; i < kCpuTests && !CloseRequested(); ++i) {
    if (ticked(t[i])) {
      lbl_informace->SetCaption(t[i].status);
      lbl_informace->Update();
      show(t[i], t[i].run(this), true);
    }
    antifreeze->Process();
  }

  bool any_graphics = false;
  for (int i = kCpuTests; i < kTests && !any_graphics; ++i) any_graphics = ticked(t[i]);
  std::vector<std::string> discarded;  // graphics tests during which the window was off screen
  if (any_graphics && !CloseRequested()) {
    priprav_testovaci_okno(this);
    SetForegroundWindow(Form2->Handle());
    for (int i = kCpuTests; i < kTests && !CloseRequested(); ++i) {
      if (ticked(t[i])) {
        int32_t rate = 0;
        const bool counts = Form2->RunWhileOnScreen([&] { rate = t[i].run(this); });
        show(t[i], rate, counts);
        if (!counts) discarded.push_back((this->*t[i].box)->Caption());
      }
      antifreeze->Process();
      Form2->antifreeze->Process();
    }
    delete Form2;
    Form2 = nullptr;
  }

  lbl_informace->SetCaption(finished_status(discarded));
  btn_spustit->SetEnabled(true);
}
