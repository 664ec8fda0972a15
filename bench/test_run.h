// The test run: ten tests in one table, in the order a run performs them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/Zorvan.h"

struct TestRow {
  TCheckBox* TForm1::*box;
  TLabel* TForm1::*label;
  const char* status;  // shown while a CPU test runs; graphics tests show none
  int32_t (*run)(TForm1* form);
  int slot;  // the integer of slot 0 that keeps the result
};

constexpr int kCpuTests = 4;
constexpr int kTests = 10;
extern const TestRow kTesty[kTests];
// The table a run walks; tests point it at the same rows driven by a scripted clock.
extern const TestRow* testy_behu;

// The status at the end of a run, naming the graphics tests whose results were discarded
// because the test window was not wholly on screen.
std::string finished_status(const std::vector<std::string>& discarded);

void priprav_testovaci_okno(TForm1* form);
void smaz_testovaci_okno(TForm1* form);
int32_t test_obdelniky(TForm1* form);
int32_t test_elipsy(TForm1* form);
int32_t test_pixely(TForm1* form);
int32_t test_horizontaly(TForm1* form);
int32_t test_vertikaly(TForm1* form);
int32_t test_rotace(TForm1* form);
