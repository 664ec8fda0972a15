// The test run behind the button "Spustit testy": the rows and the measure of other programs'
// load that the program runs it with, and the main window's controls of each row.
#pragma once

#include "bench/Zorvan_test_okno.h"
#include "bench/bench_table.h"
#include "bench/interference.h"

class TForm1;

// What a new main window's run works on: the test table's rows on the tick count, and the
// load of other programs read from /proc.
const bench::TestRow<TForm2>* program_test_rows();
bench::InterferenceMeter& program_interference();

// The window's row of each test, in the test table's order: the box it is ticked in, the label
// that shows its rate, the box's width and its hint.
struct TestControls {
  const char* key;  // the test's (bench/bench_table.h): a row out of its place does not compile
  TCheckBox* TForm1::*box;
  TLabel* TForm1::*label;
  int width;
  const char* hint;  // nullptr: none
};
extern const TestControls kTestControls[bench::kTestCount];
