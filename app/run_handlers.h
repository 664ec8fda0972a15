// The test run behind the button "Spustit testy": the rows and the measure of other programs'
// load that the program runs it with.
#pragma once

#include "bench/Zorvan_test_okno.h"
#include "bench/bench_table.h"
#include "bench/interference.h"

// What a new main window's run works on: the test table's rows on the tick count, and the
// load of other programs read from /proc.
const bench::TestRow<TForm2>* program_test_rows();
bench::InterferenceMeter& program_interference();
