// The test table end to end: every test's rate reaches its own result, its own label, its own
// line of a saved module and comes back from that module into the same result of a slot. The
// tests run on the scripted clock, each with its own number of time checks, so the ten rates
// differ and any two results that changed places show.
#include "tests/gui/gui_support.h"  // GoogleTest before the X headers and their macros

#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/run_handlers.h"
#include "db/moduly.h"
#include "tests/support/fake_clock.h"
#include "tests/support/find_test.h"

namespace {

// What the window and the module file promise for each test, in the order of a run and of a
// module file's result lines.
struct Expected {
  const char* key;
  result::Index result;
  TCheckBox* Form1UnderTest::*box;
  TLabel* Form1UnderTest::*label;
  uint32_t checks;  // time checks that go on before the one that ends the test
};
const Expected kExpected[] = {
    {"quicksort", result::kQuicksort, &Form1UnderTest::chk_quicksort, &Form1UnderTest::lbl_quicksort, 20},
    {"transposition", result::kTransposition, &Form1UnderTest::chk_transpozice, &Form1UnderTest::lbl_transpozice, 30},
    {"addition", result::kAddition, &Form1UnderTest::chk_scitani, &Form1UnderTest::lbl_scitani, 40},
    {"multiplication", result::kMultiplication, &Form1UnderTest::chk_nasobeni, &Form1UnderTest::lbl_nasobeni, 50},
    {"rectangles", result::kRectangles, &Form1UnderTest::chk_obdelniky, &Form1UnderTest::lbl_obdelniky, 1},
    {"ellipses", result::kEllipses, &Form1UnderTest::chk_elipsy, &Form1UnderTest::lbl_elipsy, 2},
    {"pixels", result::kPixels, &Form1UnderTest::chk_pixely, &Form1UnderTest::lbl_pixely, 3},
    {"hlines", result::kHlines, &Form1UnderTest::chk_horizontaly, &Form1UnderTest::lbl_horizont, 4},
    {"vlines", result::kVlines, &Form1UnderTest::chk_vertikaly, &Form1UnderTest::lbl_vertikal, 5},
    {"rotation", result::kRotation, &Form1UnderTest::chk_rotace, &Form1UnderTest::lbl_rotace, 6},
};
static_assert(std::size(kExpected) == bench::kTestCount, "a row for every test");
constexpr int kFirstResultLine = 7;  // after the seven texts

const bench::TestRow<TForm2>* scripted() { return bench::test_table<FakeClock, TForm2>(); }

struct Ran {
  std::string key;
  int32_t rate;
};
std::vector<Ran> ran;

// The table's own row, on the scripted clock with the checks its test is given here.
int32_t scripted_row(int index, TForm2* window, bench::Pace& pace) {
  const bench::TestRow<TForm2>& row = scripted()[index];
  uint32_t checks = 0;
  for (const Expected& e : kExpected)
    if (row.key == std::string(e.key)) checks = e.checks;
  FakeClock::stop_after(checks);
  const int32_t rate = row.run(window, pace);
  ran.push_back({row.key, rate});
  return rate;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

class TestTableRun : public gui::GuiTest {
 protected:
  void SetUp() override {
    gui::GuiTest::SetUp();
    gui::use_scripted_rows(*form, scripted_row);
    ran.clear();
  }
  void tick_only(const Expected& e) {
    for (const Expected& x : kExpected) (form.get()->*x.box)->SetChecked(&x == &e);
  }
};

}  // namespace

TEST_F(TestTableRun, EachRateReachesItsResultLabelModuleLineAndLoadedSlot) {
  form->btn_spustit->Click();
  ASSERT_EQ(static_cast<size_t>(bench::kTestCount), ran.size());
  std::map<std::string, int32_t> rate;
  std::set<int32_t> distinct;
  for (int i = 0; i < bench::kTestCount; ++i) {
    EXPECT_EQ(kExpected[i].key, ran[i].key) << "the run's order";
    rate[ran[i].key] = ran[i].rate;
    distinct.insert(ran[i].rate);
  }
  ASSERT_EQ(static_cast<size_t>(bench::kTestCount), distinct.size()) << "the checks given must make all rates differ";

  // The completeness check lets the module be saved.
  form->PageControl1->SetActivePage(form->TabSheet2);
  EXPECT_TRUE(form->btn_ulozitm->Enabled());
  EXPECT_TRUE(gui::messages().empty());
  form->module_fields[0].edit->SetText("Tabulka");
  form->module_fields[3].edit->SetText("CPU");
  form->module_fields[4].edit->SetText("GPU");
  form->module_fields[5].combo->SetText("RAM");
  form->module_fields[6].combo->SetText("OS");
  const std::string path = gui::make_temp_dir() + "/table.zvn";
  gui::dialog_answers().push_back(path);
  form->btn_ulozitm->Click();
  const std::vector<std::string> lines = lines_of(read_file(path));
  ASSERT_EQ(17u, lines.size());

  gui::dialog_answers().push_back(path);
  form->slot_rows[4].nahrat->Click();

  for (int i = 0; i < bench::kTestCount; ++i) {
    const Expected& e = kExpected[i];
    SCOPED_TRACE(e.key);
    const std::string text = std::to_string(rate[e.key]);
    EXPECT_EQ(static_cast<uint32_t>(rate[e.key]), moduly[0].vysledek[e.result]);
    EXPECT_EQ(text, (form.get()->*e.label)->Caption());
    EXPECT_EQ(text, lines[kFirstResultLine + i]);
    EXPECT_EQ(static_cast<uint32_t>(rate[e.key]), moduly[4].vysledek[e.result]);
  }
  EXPECT_EQ(0u, moduly[0].vysledek[result::kMarks]);
  EXPECT_EQ(0u, moduly[0].vysledek[result::kMarksGfx]);
}

TEST_F(TestTableRun, EachBoxRunsItsOwnTestAndCarriesTheTablesCaption) {
  const bench::TestRow<TForm2>* table = scripted();
  for (const Expected& e : kExpected) {
    SCOPED_TRACE(e.key);
    const int row = bench::find_test(e.key);
    ASSERT_GE(row, 0);
    EXPECT_EQ(table[row].label, (form.get()->*e.box)->Caption());
    tick_only(e);
    ran.clear();
    form->btn_spustit->Click();
    ASSERT_EQ(1u, ran.size());
    EXPECT_EQ(e.key, ran[0].key);
  }
}
