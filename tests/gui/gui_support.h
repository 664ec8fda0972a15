// Shared set-up of the window tests: a real X display (Xvfb in CI), with message
// boxes, file dialogs and the program's folder replaced so no person is needed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Zorvan.h"
#include "bench/mereni.h"
#include "bench/Zorvan_test_okno.h"
#include "platform/testing/inspect.h"
#include "platform/testing/seams.h"
#include "tests/support/files.h"
#include "tests/support/scripted_interference.h"

namespace gui {
// Where the window reads this computer's description: the test's own program folder, empty
// unless a test lays out /proc, /sys or /etc there, so that the module form starts empty.
std::string& machine_root();
}  // namespace gui

// The main window with the controls its tests reach made public: the program's code outside the
// window touches none of them.
class Form1UnderTest : public TForm1 {
 public:
  Form1UnderTest() {
    machine_root = gui::machine_root();
    history_file = gui::machine_root() + "state/zorvan/history.jsonl";
  }
  using TForm1::PageControl1, TForm1::TabSheet1, TForm1::TabSheet2, TForm1::TabSheet3, TForm1::TabSheet4,
      TForm1::TabSheet5;
  // Tab "Testy"
  using TForm1::chk_quicksort, TForm1::chk_transpozice, TForm1::chk_scitani, TForm1::chk_nasobeni,
      TForm1::chk_obdelniky, TForm1::chk_elipsy, TForm1::chk_pixely, TForm1::chk_horizontaly, TForm1::chk_vertikaly,
      TForm1::chk_rotace;
  using TForm1::history_file;
  using TForm1::lbl_quicksort, TForm1::lbl_transpozice, TForm1::lbl_scitani, TForm1::lbl_nasobeni,
      TForm1::lbl_obdelniky, TForm1::lbl_elipsy, TForm1::lbl_pixely, TForm1::lbl_horizont, TForm1::lbl_vertikal,
      TForm1::lbl_rotace;
  using TForm1::lbl_verze, TForm1::grp_matika, TForm1::lbl_informace, TForm1::btn_spustit;
  // Tab "Vytvořit nový modul"
  using TForm1::module_fields, TForm1::btn_ulozitm, TForm1::btn_vymazat;
  // Tab "Databáze"
  using TForm1::database_rows, TForm1::lbl_tento, TForm1::cgg_modul5, TForm1::cgg_modul5_gfx;
  using TForm1::lbl_info_jmeno, TForm1::lbl_info_email, TForm1::lbl_info_pc, TForm1::lbl_info_gfxkarta,
      TForm1::lbl_info_pamet, TForm1::lbl_info_system;
  // Tab "Nastavení"
  using TForm1::slot_rows, TForm1::lbl_nastaveni, TForm1::clb_tento, TForm1::btn_ulozit, TForm1::btn_reset;
  // Tab "O programu"
  using TForm1::lbl_autor, TForm1::lbl_webova_stranka;
  // What a run works on, and the load dialog.
  using TForm1::testy_behu, TForm1::run_interference, TForm1::opd_nahrat;
  // Where this computer's description is read.
  using TForm1::machine_root;
};

// The window's row of each test, as the tests walk it.
inline const TestControls (&kTestControls)[bench::kTestCount] = TForm1::kTestControls;

namespace gui {

// Texts of the message boxes shown since the last clear.
std::vector<std::string>& messages();
// Answers for the next file dialogs: a path, or an empty string for a cancel.
std::deque<std::string>& dialog_answers();
// What the file dialogs were asked, in order.
std::vector<FileDialogRequest>& dialog_requests();
// The folder the program believes its executable lives in (a fresh temporary folder per test).
std::string& program_dir();

// Ten results in slot 0 that give the scores 4300 and 450.
void fill_slot0();
// A module file's bytes: the nickname, fixed texts and the ten results' lines.
std::string module_text(const std::string& nick, const std::vector<std::string>& numbers);
// Every label under a control, depth first.
void collect_labels(const TWinControl* c, std::vector<TLabel*>& out);
// Where a control stands in its window, "x,y", to name it in a failure.
std::string where(const TControl* c);

// A fresh main window: result table cleared, created as at start-up, shown.
std::unique_ptr<Form1UnderTest> start_program();
// Saves a window as PNG when the environment names a folder for screenshots.
void maybe_screenshot(TForm* f, const std::string& name);
std::string make_temp_dir();

// Points the window's run at the test table's rows on the scripted clock; the run calls
// `row_run(row, window)` for each row, which runs or replaces the row's own test.
// The scripted rows come with a scripted measure of other programs' load, 0 % unless a test
// gives figures, so that no window test depends on how busy the machine is.
using RowRun = std::function<int32_t(int row, TForm2* window, bench::Pace& pace)>;
void use_scripted_rows(Form1UnderTest& form, RowRun row_run);
ScriptedInterference& scripted_interference();

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Ends the program's main window, then starts a new one, as a user restarting it would.
  void Restart();
  std::unique_ptr<Form1UnderTest> form;
};

}  // namespace gui
