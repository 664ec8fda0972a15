#include "app/run_handlers.h"

#include <ctime>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/Zorvan.h"
#include "bench/run_status.h"
#include "bench/runner.h"
#include "bench/summary.h"
#include "bench/window_bench.h"
#include "cli/run_history.h"
#include "db/machine.h"
#include "db/moduly.h"
#include "platform/tick_count.h"
#include "platform/translation.h"

// The hints name what each processor test works on; the drawing tests have none.
constexpr TestControls TForm1::kTestControls[] = {
    {"quicksort", &TForm1::chk_quicksort, &TForm1::lbl_quicksort, 137,
     N_("Třídění pole o 1000 prvcích algoritmem Quicksort. Výsledek je počet setříděných polí za sekundu.")},
    {"transposition", &TForm1::chk_transpozice, &TForm1::lbl_transpozice, 129,
     N_("Transponování matice 250x250 (62500 prvků). Výsledek je počet transponovaných matic za sekundu.")},
    {"addition", &TForm1::chk_scitani, &TForm1::lbl_scitani, 129, nullptr},
    {"multiplication", &TForm1::chk_nasobeni, &TForm1::lbl_nasobeni, 129, nullptr},
    {"rectangles", &TForm1::chk_obdelniky, &TForm1::lbl_obdelniky, 89, nullptr},
    {"ellipses", &TForm1::chk_elipsy, &TForm1::lbl_elipsy, 89, nullptr},
    {"pixels", &TForm1::chk_pixely, &TForm1::lbl_pixely, 89, nullptr},
    {"hlines", &TForm1::chk_horizontaly, &TForm1::lbl_horizont, 89, nullptr},
    {"vlines", &TForm1::chk_vertikaly, &TForm1::lbl_vertikal, 89, nullptr},
    {"rotation", &TForm1::chk_rotace, &TForm1::lbl_rotace, 89, nullptr},
};

namespace {

constexpr bool same_key(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}

constexpr bool controls_follow_tests() {
  for (int i = 0; i < bench::kTestCount; ++i)
    if (!same_key(TForm1::kTestControls[i].key, bench::kTests[i].key)) return false;
  return true;
}
static_assert(controls_follow_tests(), "kTestControls has a row for every test, in the test table's order");

}  // namespace

const bench::TestRow<TForm2>* program_test_rows() { return bench::test_table<TickClock, TForm2>(); }

bench::InterferenceMeter& program_interference() {
  static bench::ProcInterferenceMeter meter;
  return meter;
}

// The main window's side of a run: boxes, the status text, result labels and slot 0.
class TForm1::RunHost : public bench::RunHost {
 public:
  RunHost(TForm1& form, const bench::TestRow<TForm2>* rows) : form_(form), rows_(rows) {}
  bool wanted(int row) override { return (form_.*kTestControls[row].box)->Checked(); }
  // Closing the main window ends the run after the test in progress.
  bool stopped() override { return form_.CloseRequested(); }
  // A drawing test's status is seen before the test window covers the main window, and again
  // when it goes.
  void starting(const bench::Progress& p) override { show_status(bench::test_status(rows_[p.row], p)); }
  void opening_test_window(const bench::Progress& first) override { starting(first); }
  // The window stays usable while the run waits.
  void waiting(int, int, int32_t left_ms) override {
    show_status(bench::waiting_status(left_ms));
    form_.antifreeze->Process();
  }
  // Keeps a result in slot 0 and shows it at once; a result that does not count is 0 and "n/a",
  // with a hint that gives the rate measured and why it did not count.
  void finished(const bench::Outcome& o) override {
    set_result(0, o.row, o.counted() ? static_cast<uint32_t>(o.rate) : 0);
    TLabel* label = form_.*kTestControls[o.row].label;
    label->SetCaption(o.counted() ? std::to_string(o.rate) : "n/a");
    label->SetHint(bench::result_hint(o, tr(rows_[o.row].label)));
    label->SetShowHint(!o.counted());
    label->Update();
  }
  void between_tests() override { form_.antifreeze->Process(); }
  void machine_unsteady(double percent) override { unsteady = percent; }
  std::optional<double> unsteady;

 private:
  void show_status(const std::string& status) {
    form_.lbl_informace->SetCaption(status);
    form_.lbl_informace->Update();
  }

  TForm1& form_;
  const bench::TestRow<TForm2>* rows_;
};

namespace {

// Nothing of the program's own appears over the test window while a run lasts, whatever ends it.
struct BusyWhileRunning {
  BusyWhileRunning() { Application->SetBusy(true); }
  ~BusyWhileRunning() { Application->SetBusy(false); }
};

}  // namespace

void TForm1::btn_spustitClick(TObject*) {
  const bench::TestRow<TForm2>* rows = testy_behu;
  const BusyWhileRunning busy;
  btn_spustit->SetEnabled(false);
  for (const TestControls& c : kTestControls)
    if ((this->*c.box)->Checked()) {
      (this->*c.label)->SetCaption("n/a");
      (this->*c.label)->SetShowHint(false);
    }
  for (const TestControls& c : kTestControls) (this->*c.label)->Update();

  TestWindowBench bench(rows, *run_interference, false);
  cli::RunHistory record(
      history_file,
      {std::time(nullptr), "window", history::this_computer(detect_machine(machine_root), machine_root),
       bench.x_server_name(), bench.screen()},
      std::cerr);
  RunHost host(*this, rows);
  const std::vector<bench::Outcome> outcomes = bench::run_tests(bench, host);
  const std::vector<bench::TestSummary> tests = cli::summaries_of(outcomes);

  // A counted result below this computer's best keeps counting; its label's hint and the
  // status say how far below.
  std::vector<std::pair<std::string, history::BelowBest>> notes;
  for (const bench::TestSummary& t : tests)
    if (const std::optional<history::BelowBest> below = record.below_best(t)) {
      const int row = static_cast<int>(t.test - bench::kTests.data());
      TLabel* label = this->*kTestControls[row].label;
      label->SetHint(cli::below_best_hint(*below));
      label->SetShowHint(true);
      notes.emplace_back(tr(rows[row].label), *below);
    }
  lbl_informace->SetCaption(cli::status_with_below_best(
      [&](const std::function<bool(const std::string&)>& fits) {
        return bench::finished_status(
            outcomes, [rows](int row) { return std::string(tr(rows[row].label)); }, fits,
            run_interference->measurable(), host.unsteady);
      },
      notes, [this](const std::string& text) { return lbl_informace->Fits(text); }));
  record.keep(tests, host.unsteady);
  btn_spustit->SetEnabled(true);
}
