// The test run behind the button "Spustit testy": which rows and which measure of other
// programs' load it uses, and the main window's controls of each row.
#pragma once

#include "bench/Zorvan_test_okno.h"
#include "bench/interference.h"
#include "bench/test_table.h"

class TForm1;

// The rows a run walks; tests point it at the same rows driven by a scripted clock.
extern const bench::TestRow<TForm2>* testy_behu;
// What measures other programs' load during the window's run; tests script it.
extern bench::InterferenceMeter* run_interference;

// Row i of the test table is ticked in `box` and shows its rate in `label`.
struct TestControls {
  TCheckBox* TForm1::*box;
  TLabel* TForm1::*label;
};
extern const TestControls kTestControls[bench::kTestCount];
