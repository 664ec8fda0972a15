// The test run behind the button "Spustit testy": the rows and the measure of other programs'
// load that the program runs it with, and the main window's controls of each row.
#pragma once

#include "bench/Zorvan_test_okno.h"
#include "bench/interference.h"
#include "bench/test_table.h"

class TForm1;

// What a new main window's run works on: the test table's rows on the tick count, and the
// load of other programs read from /proc.
const bench::TestRow<TForm2>* program_test_rows();
bench::InterferenceMeter& program_interference();

// Row i of the test table is ticked in `box` and shows its rate in `label`.
struct TestControls {
  TCheckBox* TForm1::*box;
  TLabel* TForm1::*label;
};
extern const TestControls kTestControls[bench::kTestCount];
