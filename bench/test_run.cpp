/*
 * Runs the ticked tests when the button is clicked: the processor tests first, then, if a drawing
 * test is ticked, the drawing tests in one test window that is created for them and deleted
 * afterwards. kTestControls and the table behind testy_behu are matched by row index, so both must
 * keep the same order. Each rate goes into slot 0 of moduly and onto the test's label.
 */
#include "bench/test_run.h"

#include <string>

#include "app/Zorvan.h"
#include "db/moduly.h"

// In the order of the test table's rows.
const TestControls kTestControls[bench::kTestCount] = {
    {&TForm1::chk_quicksort, &TForm1::lbl_quicksort},     {&TForm1::chk_transpozice, &TForm1::lbl_transpozice},
    {&TForm1::chk_scitani, &TForm1::lbl_scitani},         {&TForm1::chk_nasobeni, &TForm1::lbl_nasobeni},
    {&TForm1::chk_obdelniky, &TForm1::lbl_obdelniky},     {&TForm1::chk_elipsy, &TForm1::lbl_elipsy},
    {&TForm1::chk_pixely, &TForm1::lbl_pixely},           {&TForm1::chk_horizontaly, &TForm1::lbl_horizont},
    {&TForm1::chk_vertikaly, &TForm1::lbl_vertikal},      {&TForm1::chk_rotace, &TForm1::lbl_rotace},
};

const bench::TestRow<TForm2>* testy_behu = bench::test_table<TickClock, TForm2>();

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

void TForm1::btn_spustitClick(TObject*) {
  const bench::TestRow<TForm2>* t = testy_behu;
  auto ticked = [this](int i) { return (this->*kTestControls[i].box)->Checked(); };
  auto label = [this](int i) { return this->*kTestControls[i].label; };
  // Runs one test, keeps its result in slot 0 and shows it at once.
  auto run = [&](int i) {
    int32_t rate = t[i].run(t[i].draws ? Form2 : nullptr);
    // The row names its own place in the slot, so the stored order need not follow the run order.
    moduly[0].vysledek[t[i].result] = static_cast<uint32_t>(rate);
    label(i)->SetCaption(std::to_string(rate));
    label(i)->Update();
  };
  using bench::kCpuTestCount;
  using bench::kTestCount;

  // Disabled for the whole run, so that a click handled between tests cannot start a second run
  // inside this one.
  btn_spustit->SetEnabled(false);
  for (int i = 0; i < kTestCount; ++i)
    if (ticked(i)) label(i)->SetCaption("n/a");
  for (int i = 0; i < kTestCount; ++i) label(i)->Update();

  for (int i = 0; i < kCpuTestCount; ++i) {
    if (ticked(i)) {
      lbl_informace->SetCaption(t[i].status);
      lbl_informace->Update();
      run(i);
    }
    antifreeze->Process();
  }

  bool any_graphics = false;
  // Decided once, before the window opens; after that each box is read again at its test's turn.
  for (int i = kCpuTestCount; i < kTestCount && !any_graphics; ++i) any_graphics = ticked(i);
  if (any_graphics) {
    priprav_testovaci_okno(this);
    SetForegroundWindow(Form2->Handle());
    for (int i = kCpuTestCount; i < kTestCount; ++i) {
      if (ticked(i)) run(i);
      antifreeze->Process();
      Form2->antifreeze->Process();
    }
    delete Form2;
    // Form2 is a shared pointer variable and must not keep the address of the deleted window.
    Form2 = nullptr;
  }

  lbl_informace->SetCaption("Dokončeno.");
  btn_spustit->SetEnabled(true);
}
