#include "bench/test_run.h"

#include <string>
#include <vector>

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

void TForm1::btn_spustitClick(TObject*) {
  const bench::TestRow<TForm2>* t = testy_behu;
  auto ticked = [this](int i) { return (this->*kTestControls[i].box)->Checked(); };
  auto label = [this](int i) { return this->*kTestControls[i].label; };
  // Keeps a result in slot 0 and shows it at once; a result that does not count is 0 and "n/a".
  auto show = [&](int i, int32_t rate, bool counts) {
    moduly[0].vysledek[t[i].result] = counts ? static_cast<uint32_t>(rate) : 0;
    label(i)->SetCaption(counts ? std::to_string(rate) : "n/a");
    label(i)->Update();
  };
  using bench::kCpuTestCount;
  using bench::kTestCount;

  btn_spustit->SetEnabled(false);
  for (int i = 0; i < kTestCount; ++i)
    if (ticked(i)) label(i)->SetCaption("n/a");
  for (int i = 0; i < kTestCount; ++i) label(i)->Update();

  // Closing the main window ends the run after the test in progress.
  for (int i = 0; i < kCpuTestCount && !CloseRequested(); ++i) {
    if (ticked(i)) {
      lbl_informace->SetCaption(t[i].status);
      lbl_informace->Update();
      show(i, t[i].run(nullptr), true);
    }
    antifreeze->Process();
  }

  bool any_graphics = false;
  for (int i = kCpuTestCount; i < kTestCount && !any_graphics; ++i) any_graphics = ticked(i);
  std::vector<std::string> discarded;  // graphics tests during which the window was off screen
  if (any_graphics && !CloseRequested()) {
    priprav_testovaci_okno(this);
    SetForegroundWindow(Form2->Handle());
    for (int i = kCpuTestCount; i < kTestCount && !CloseRequested(); ++i) {
      if (ticked(i)) {
        int32_t rate = 0;
        const bool counts = Form2->RunWhileOnScreen([&] { rate = t[i].run(Form2); });
        show(i, rate, counts);
        if (!counts) discarded.push_back(t[i].label);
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
