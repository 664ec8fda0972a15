// `zorvan run --save-module` and the button "Uložit modul..." given the same description and
// the same ten results write the same bytes.
#include "tests/gui/gui_support.h"  // GoogleTest before the X headers and their macros

#include <algorithm>
#include <cstring>
#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "bench/Zorvan_test_okno.h"
#include "bench/bench_table.h"
#include "cli/cli.h"
#include "db/moduly.h"
#include "platform/tick_count.h"
#include "tests/support/scripted_interference.h"
#include "tests/support/scripted_pace.h"

namespace {

// Hands out the given rates instead of measuring, on a quiet machine.
class CannedBench : public bench::Workbench {
 public:
  explicit CannedBench(std::deque<int32_t> rates) : rates_(std::move(rates)) {}
  bool can_draw(std::string&) override { return true; }
  bool open_test_window() override { return true; }
  void close_test_window() override {}
  bool watch_test_window() override { return true; }
  bool test_window_stayed_visible() override { return true; }
  void process_test_window() override {}
  // The test number is ignored: rates go out strictly in call order, so the deque must be filled
  // in the order the tests run and hold one rate per call, as front() on an empty deque is
  // undefined. The pace is built from the same rate, so the two agree.
  int32_t run_test(int, bench::Pace& pace) override {
    const int32_t r = rates_.front();
    rates_.pop_front();
    pace = steady_pace(r);
    return r;
  }
  std::optional<int> x_server_pid() override { return std::nullopt; }
  // The clock stands still, so any time span computed from it is zero.
  int32_t now_ms() override { return 0; }
  bench::InterferenceMeter& interference() override { return quiet_; }

 private:
  std::deque<int32_t> rates_;
  ScriptedInterference quiet_;
};

}  // namespace

using CommandLine = gui::GuiTest;

TEST_F(CommandLine, SavedModuleIsByteForByteTheWindows) {
  // Table order; one rate above 2^31 - 1 and texts with Czech letters and a character that
  // Windows-1250 cannot hold.
  const std::vector<int32_t> rates = {5000, 3000, 200000000, -2147483647, 50000, 30000, 2000000, 80000, 70000, 20000};
  // Indexes 0 to 4 go into edits and 5 and 6 into combo boxes; the command line below passes the
  // same entries by option.
  const char* texts[7] = {"Čestmír",
                          "Jiří Čermák",
                          "jiri@example.cz",
                          "Ryzen 5 → 3600",
                          "Radeon ™",
                          "16 GB",
                          "Debian GNU/Linux 12 (bookworm)"};
  const std::string dir = gui::make_temp_dir();
  // kMeasuredResults turns a place in the table into an index of vysledek. The cast wraps modulo
  // 2^32, so -2147483647 is stored as 2147483649.
  for (int i = 0; i < bench::kTestCount; ++i) moduly[0].vysledek[kMeasuredResults[i]] = static_cast<uint32_t>(rates[i]);
  TEdit* edits[5] = {form->module_fields[0].edit, form->module_fields[1].edit, form->module_fields[2].edit,
                     form->module_fields[3].edit, form->module_fields[4].edit};
  for (int i = 0; i < 5; ++i) edits[i]->SetText(texts[i]);
  form->module_fields[5].combo->SetText(texts[5]);
  form->module_fields[6].combo->SetText(texts[6]);
  // Queued before the click, since the save dialog takes its answer while Click() runs.
  gui::dialog_answers().push_back(dir + "/window.zvn");
  form->btn_ulozitm->Click();
  ASSERT_EQ(1u, gui::messages().size()) << "the request to send the file";

  // Wipes the results and texts the window half left behind, so the second file can't match merely
  // by reusing them.
  std::memset(moduly, 0, sizeof moduly);
  CannedBench bench({rates.begin(), rates.end()});
  std::ostringstream out, err;
  cli::Io io{out, err, false, bench};
  io.history_file = dir + "/state/history.jsonl";
  std::vector<std::string> args = {"zorvan", "run",    "--save-module", dir + "/cli.zvn", "--nickname", texts[0],
                                   "--name", texts[1], "--email",       texts[2],         "--cpu",      texts[3],
                                   "--gpu",  texts[4], "--memory",      texts[5],         "--os",       texts[6]};
  // The pointers lead into the strings of args, which must stay unchanged until cli_main returns.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  ASSERT_EQ(0, cli::cli_main(static_cast<int>(argv.size()), argv.data(), io)) << err.str();

  const std::string window = read_file(dir + "/window.zvn");
  // Seven texts and ten results, one per line. Checked before the comparison, because two empty
  // files would also be equal.
  EXPECT_EQ(17, std::count(window.begin(), window.end(), '\n'));
  EXPECT_EQ(window, read_file(dir + "/cli.zvn"));
}
