#include "bench/test_run.h"

#include <string>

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
  // Runs one test, keeps its result in slot 0 and shows it at once.
  auto run = [this](const TestRow& row) {
    int32_t rate = row.run(this);
    moduly[0].vysledek[row.slot] = static_cast<uint32_t>(rate);
    TLabel* label = this->*row.label;
    label->SetCaption(std::to_string(rate));
    label->Update();
  };

  btn_spustit->SetEnabled(false);
  for (int i = 0; i < kTests; ++i)
    if (ticked(t[i])) (this->*t[i].label)->SetCaption("n/a");
  for (int i = 0; i < kTests; ++i) (this->*t[i].label)->Update();

  for (int i = 0; i < kCpuTests; ++i) {
    if (ticked(t[i])) {
      lbl_informace->SetCaption(t[i].status);
      lbl_informace->Update();
      run(t[i]);
    }
    antifreeze->Process();
  }

  bool any_graphics = false;
  for (int i = kCpuTests; i < kTests && !any_graphics; ++i) any_graphics = ticked(t[i]);
  if (any_graphics) {
    priprav_testovaci_okno(this);
    SetForegroundWindow(Form2->Handle());
    for (int i = kCpuTests; i < kTests; ++i) {
      if (ticked(t[i])) run(t[i]);
      antifreeze->Process();
      Form2->antifreeze->Process();
    }
    delete Form2;
    Form2 = nullptr;
  }

  lbl_informace->SetCaption("Dokončeno.");
  btn_spustit->SetEnabled(true);
}
