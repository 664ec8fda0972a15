/*
 * Replaces the program's message boxes, file dialogs and program folder with state the tests fill
 * and read, and starts and stops the main form around each test. main() installs the seams: a
 * message box appends to messages(), a file dialog takes the next entry of dialog_answers(), and
 * the program's path comes from program_dir(). That state outlives a test, so SetUp clears it and
 * makes a new folder before it starts the form. Folders from make_temp_dir() are removed by a
 * listener when the test ends. use_scripted_rows() puts one callback in place of the runs in the
 * form's test table.
 */
#include "tests/gui/gui_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include "app/run_handlers.h"
#include "db/moduly.h"
#include "platform/tick_count.h"
#include "tests/support/fake_clock.h"
#include "tests/support/temp_folder.h"

namespace gui {

std::vector<std::string>& messages() {
  static std::vector<std::string> m;
  return m;
}
std::deque<std::string>& dialog_answers() {
  static std::deque<std::string> a;
  return a;
}
std::vector<FileDialogRequest>& dialog_requests() {
  static std::vector<FileDialogRequest> r;
  return r;
}
std::string& program_dir() {
  static std::string d;
  return d;
}
std::string& machine_root() {
  static std::string d;
  return d;
}

namespace {

std::vector<std::string>& temp_dirs() {
  static std::vector<std::string> d;
  return d;
}

// Removes the test's folders when it ends, whatever its fixture and however it ended.
class TempDirCleaner : public ::testing::EmptyTestEventListener {
  // The list is emptied too, so that the next test does not remove these folders again.
  void OnTestEnd(const ::testing::TestInfo&) override {
    for (const std::string& d : temp_dirs()) remove_temp_folder(d);
    temp_dirs().clear();
  }
};

}  // namespace

std::string make_temp_dir() {
  const std::string d = make_temp_folder("zorvan-gui-");
  EXPECT_FALSE(d.empty()) << "no temporary folder";
  // Only real folders are listed: after a failure the cleaner would otherwise be handed an empty
  // path.
  if (!d.empty()) temp_dirs().push_back(d);
  return d;
}

namespace {

RowRun& current_row_run() {
  static RowRun r;
  return r;
}

// A row's run is a plain function: one per row, each handing its row number on.
template <int Row>
int32_t scripted_row(TForm2* window, bench::Pace& pace) {
  return current_row_run()(Row, window, pace);
}

// Expands to one assignment per row, so each row gets its own function with its number built in; a
// plain function pointer cannot carry it.
template <int... Rows>
void bind_rows(bench::TestRow<TForm2>* rows, std::integer_sequence<int, Rows...>) {
  ((rows[Rows].run = scripted_row<Rows>), ...);
}

}  // namespace

ScriptedInterference& scripted_interference() {
  static ScriptedInterference s;
  return s;
}

void use_scripted_rows(Form1UnderTest& form, RowRun row_run) {
  scripted_interference() = ScriptedInterference();
  form.run_interference = &scripted_interference();
  // Static because the form keeps a pointer to it; a later call overwrites rows and callback for
  // earlier forms too.
  static bench::TestRow<TForm2> rows[bench::kTestCount];
  current_row_run() = std::move(row_run);
  const bench::TestRow<TForm2>* table = bench::test_table<FakeClock, TForm2>();
  for (int i = 0; i < bench::kTestCount; ++i) rows[i] = table[i];
  bind_rows(rows, std::make_integer_sequence<int, bench::kTestCount>());
  form.testy_behu = rows;
}

void fill_slot0() {
  const uint32_t r[12] = {0, 5000, 3000, 200000000, 150000000, 0, 50000, 30000, 2000000, 80000, 70000, 20000};
  std::memcpy(moduly[0].vysledek, r, sizeof r);
}

std::string module_text(const std::string& nick, const std::vector<std::string>& numbers) {
  const char* crlf = "\r\n";
  std::string s =
      nick + crlf + "Jan" + crlf + "jan@x.cz" + crlf + "CPU" + crlf + "GPU" + crlf + "RAM" + crlf + "OS" + crlf;
  for (const std::string& n : numbers) s += n + crlf;
  return s;
}

void collect_labels(const TWinControl* c, std::vector<TLabel*>& out) {
  for (TControl* child : c->Controls()) {
    if (auto* l = dynamic_cast<TLabel*>(child)) out.push_back(l);
    if (auto* w = dynamic_cast<TWinControl*>(child)) collect_labels(w, out);
  }
}

std::string where(const TControl* c) { return std::to_string(c->WindowX()) + "," + std::to_string(c->WindowY()); }

std::unique_ptr<Form1UnderTest> start_program() {
  clear_table();
  auto f = std::make_unique<Form1UnderTest>();
  // Set before OnCreate runs, so that start-up code can already reach the form through the global.
  Form1 = f.get();
  Application->Dispatch(f->OnCreate, f.get());
  f->Show();
  inspect::Settle();
  return f;
}

void maybe_screenshot(TForm* f, const std::string& name) {
  const char* dir = getenv("ZORVAN_SCREENSHOTS");
  if (dir && *dir) {
    EXPECT_TRUE(inspect::SavePNG(f, std::string(dir) + "/" + name + ".png"));
  }
}

void GuiTest::SetUp() {
  messages().clear();
  dialog_answers().clear();
  dialog_requests().clear();
  program_dir() = make_temp_dir() + "/";
  machine_root() = program_dir();
  inspect::ParkPointer();
  form = start_program();
}

void GuiTest::TearDown() {
  form.reset();
  Form1 = nullptr;
  inspect::Settle();
}

// The folder, the recorded messages and unused answers stay, so a test can write a settings file
// first and see how the next start reads it.
void GuiTest::Restart() {
  TearDown();
  form = start_program();
}

}  // namespace gui

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new gui::TempDirCleaner);
  // Listing the tests (CTest's discovery) needs no display.
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  Application->Initialize();
  // Whatever the desktop asks for: each test draws at factor 1 unless it asks for another.
  inspect::SetScale(1);
  Application->Title = "Zorvan Benchmark";
  Seams().message_box = [](const std::string&, const std::string& text) { gui::messages().push_back(text); };
  Seams().file_dialog = [](const FileDialogRequest& r, std::string& chosen) {
    gui::dialog_requests().push_back(r);
    // Without an answer, or with an empty one, the dialog counts as cancelled; the request has
    // been logged by then.
    if (gui::dialog_answers().empty()) return false;
    chosen = gui::dialog_answers().front();
    gui::dialog_answers().pop_front();
    return !chosen.empty();
  };
  // Read at every call, since each test has a folder of its own.
  Seams().exe_name = [] { return gui::program_dir() + "zorvan"; };
  return RUN_ALL_TESTS();
}
