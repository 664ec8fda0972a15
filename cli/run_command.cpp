// `zorvan run`: the request checked (cli/run_request.h), the shared runner, a countdown on stderr
// when it is a terminal, and a reporter for stdout.
#include "cli/commands.h"

#include <stdlib.h>

#include <cmath>
#include <mutex>
#include <ostream>

#include "bench/cpu_scaling.h"
#include "cli/countdown.h"
#include "cli/format.h"
#include "cli/interrupt.h"
#include "cli/run_history.h"
#include "cli/run_request.h"
#include "db/cp1250.h"
#include "db/module_file.h"
#include "platform/translation.h"
#include "zorvan_version.h"

namespace cli {
namespace {

// Why a group's score is missing: a test of the group that did not run, or that ran and did
// not count.
std::string score_reason(const std::vector<TestSummary>& tests, bool drawing) {
  std::vector<std::string> not_counted;
  int counted = 0;
  for (const TestSummary& t : tests) {
    if (t.test->draws() != drawing) continue;
    if (t.status == TestStatus::kCounted) ++counted;
    if (t.status == TestStatus::kNotCounted) not_counted.push_back(t.test->key);
  }
  const int group = drawing ? bench::kTestCount - bench::kCpuTestCount : bench::kCpuTestCount;
  if (counted + static_cast<int>(not_counted.size()) < group || not_counted.empty())
    return "needs the " + count_word(group) + (drawing ? " drawing tests" : " processor tests");
  std::string list;
  for (size_t i = 0; i < not_counted.size(); ++i) list += (i ? ", " : "") + not_counted[i];
  return "not counted: " + list;
}

// The command line's side of a run: the chosen tests, each repeated, a countdown on a
// terminal, and each test reported once its last run is done.
class CommandLineHost : public bench::RunHost {
 public:
  CommandLineHost(Io& io, RunReporter& reporter, std::mutex& output, const RunHistory& record, const RunRequest& run)
      : io_(io),
        reporter_(reporter),
        output_(output),
        record_(record),
        chosen_(run.chosen),
        repeat_(run.repeat),
        retries_(run.retries),
        wait_for_quiet_(run.wait_for_quiet) {}
  bool wanted(int row) override { return chosen_[row]; }
  int repetitions() override { return repeat_; }
  int retries() override { return retries_; }
  bool waits_for_quiet() override { return wait_for_quiet_; }
  void starting(const bench::Progress& p) override {
    waiting_shown_ = false;
    if (!io_.err_is_terminal) return;
    std::string title =
        "[" + std::to_string(p.position) + "/" + std::to_string(p.count) + "] " + bench::kTests[p.row].key;
    if (repeat_ > 1) title += " (" + std::to_string(p.repetition) + "/" + std::to_string(repeat_) + ")";
    if (p.try_number > 1) title += " try " + std::to_string(p.try_number) + "/" + std::to_string(p.most_tries);
    countdown_.emplace(io_.err, io_.bench, title, p);
  }
  void waiting(int row, int, int32_t left_ms) override {
    if (!io_.err_is_terminal) return;
    io_.err << "\r\033[K" << bench::kTests[row].key << ": waiting for other programs to leave the processor, at most "
            << (left_ms + 999) / 1000 << " s more" << std::flush;
    waiting_shown_ = true;
  }
  // Said once, after the last test and before the scores, with the largest change of the run.
  void machine_unsteady(double percent) override {
    countdown_.reset();
    std::lock_guard<std::mutex> lock(output_);
    io_.err << "zorvan: " << machine_unsteady_sentence(percent) << "\n" << std::flush;
    reporter_.machine_unsteady(percent);
    unsteady = percent;
  }
  void finished(const bench::Outcome& o) override {
    countdown_.reset();
    // A test that never started leaves its waiting line behind.
    if (waiting_shown_) io_.err << "\r\033[K" << std::flush;
    waiting_shown_ = false;
    runs_.push_back(o);
    if (o.started() && o.repetition < repeat_) return;
    tests.push_back(bench::summarise(bench::kTests[o.row], runs_));
    runs_.clear();
    std::lock_guard<std::mutex> lock(output_);
    reporter_.test_done(tests.back(), record_.below_best(tests.back()));
  }
  std::vector<TestSummary> tests;
  std::optional<double> unsteady;

 private:
  Io& io_;
  RunReporter& reporter_;
  std::mutex& output_;  // held while printing, so that an interruption finds whole records
  const RunHistory& record_;
  const bool (&chosen_)[bench::kTestCount];
  int repeat_, retries_;
  bool wait_for_quiet_;
  std::optional<Countdown> countdown_;
  bool waiting_shown_ = false;
  std::vector<bench::Outcome> runs_;
};

// Counted runs that differ this much from one another, relative to their median, are worth a
// warning even though none of them lost more than the allowed time to other programs.
constexpr double kMaxSpreadPercent = 5.0;

void warn_of_spread(const TestSummary& t, std::ostream& err) {
  if (t.runs < 2) return;
  const double width = static_cast<double>(t.max) - static_cast<double>(t.min);
  const double spread = t.median == 0 ? (width > 0 ? 100.0 : 0.0) : 100.0 * width / std::abs(double(t.median));
  if (spread <= kMaxSpreadPercent) return;
  err << "zorvan: warning: the counted runs of " << t.test->key << " differ by " << percent_rounded_up(spread)
      << " % of their median (more than " << bench::limit_text(kMaxSpreadPercent) << " %)\n";
}

// This computer's record, as a run in the window leaves slot 0: a rate that did not count is 0.
modul record_of(const std::vector<TestSummary>& tests) {
  modul measured{};
  for (const TestSummary& t : tests)
    if (t.status == TestStatus::kCounted) measured.vysledek[result_slot(*t.test)] = static_cast<uint32_t>(t.result);
  spocitej_body_modulu(measured);
  return measured;
}

// What a run has printed, changed under the output lock: an interruption completes exactly that.
struct Printed {
  bool started = false, finished = false;
};

// Runs the tests and reports them, the scores last, as whole records even when interrupted.
std::vector<TestSummary> measure(const RunRequest& run, RunReporter& reporter, std::mutex& output, Printed& printed,
                                 Io& io) {
  // Said once, before the first test: every test will count without that check.
  const bool measurable = io.bench.interference().measurable();
  if (!measurable)
    io.err << "zorvan: warning: the load of other programs cannot be measured here "
              "(/proc/thread-self/schedstat cannot be read); the tests count without that check\n";
  const std::time_t started = io.wall_clock();
  const Header header{kZorvanVersion,
                      "run",
                      iso8601_local(started),
                      false,
                      io.bench.x_server_name(),
                      bench::describe(bench::read_cpu_scaling(io.machine_root)),
                      measurable,
                      io.bench.screen()};
  ModuleView machine;
  machine.file = run.save.value_or("");
  for (int i = 0; i < kModuleTextCount; ++i) machine.texts[i] = cp1250_to_utf8(run.texts[i]);
  {
    std::lock_guard<std::mutex> lock(output);
    reporter.run_started(header, machine);
    printed.started = true;
  }
  RunHistory record(io.history_file,
                    {started, "command line", history::this_computer(run.machine, io.machine_root),
                     header.x_server.value_or(""), header.screen},
                    io.err);
  CommandLineHost host(io, reporter, output, record, run);
  bench::run_tests(io.bench, host);

  const modul measured = record_of(host.tests);
  ScoreFigures cpu_score{std::nullopt, score_reason(host.tests, false)};
  ScoreFigures gfx_score{std::nullopt, score_reason(host.tests, true)};
  if (cpu_results_present(measured)) cpu_score = {measured.vysledek[result::kMarks], ""};
  if (gfx_results_present(measured)) gfx_score = {measured.vysledek[result::kMarksGfx], ""};
  {
    std::lock_guard<std::mutex> lock(output);
    reporter.run_finished(cpu_score, gfx_score);
    printed.finished = true;
  }
  record.keep(host.tests, host.unsteady);
  return std::move(host.tests);
}

// The module saved when asked, and the exit status: every test counted, some did not, none ran.
Exit finish(const RunRequest& run, const std::vector<TestSummary>& tests, Io& io) {
  int ran = 0;
  std::vector<std::string> not_counted;
  for (const TestSummary& t : tests) {
    if (t.status == TestStatus::kSkipped) continue;
    ++ran;
    if (t.status != TestStatus::kCounted) not_counted.push_back(std::string(t.test->key) + " (" + t.reason + ")");
  }
  if (ran == 0) return failure("no test could run");
  size_t missing = 0;
  for (const TestSummary& t : tests) missing += t.status != TestStatus::kCounted;
  if (run.save) {
    if (!not_counted.empty()) {
      std::string list;
      for (size_t i = 0; i < not_counted.size(); ++i) list += (i ? ", " : "") + not_counted[i];
      return failure("module not saved: not counted: " + list);
    }
    const modul measured = record_of(tests);
    if (!all_results_present(measured))
      return failure("module not saved: every one of the " + count_word(bench::kTestCount) +
                     " tests needs a non-zero result");
    if (const FileResult r = write_module(run.save->c_str(), run.texts, measured); !r.ok())
      return failure(*run.save + ": " + file_problem_text(r) + "; the module was not saved");
    io.err << "Saved " << printable(*run.save) << "; please send it to " << email_autora << ". Thank you.\n";
  }
  if (missing)
    return {kExitNotAllCounted, std::to_string(missing) + " of " + std::to_string(tests.size()) +
                                    (tests.size() == 1 ? " test" : " tests") + " did not count"};
  return {};
}

}  // namespace

Exit run_command(int argc, char** argv, Io& io) {
  Parsed p;
  Format format;
  const std::string help = run_help();
  if (auto e = begin_command({"run", kRunOptions, help.c_str(), false}, argc, argv, io.out, p, format)) return *e;
  // From here on a signal leaves a whole document, also one that came before the checks.
  const std::unique_ptr<RunReporter> reporter = make_run_reporter(format, io.out, io.utf8);
  Printed printed;
  const Header at_start{kZorvanVersion, "run", std::nullopt, false, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
  std::optional<InterruptGuard> guard(std::in_place, [&](int) {
    if (!printed.started)
      reporter->run_interrupted_at_start(at_start);
    else if (!printed.finished)
      reporter->run_interrupted();
    io.out << std::flush;
    io.err << (io.err_is_terminal ? "\r\033[K" : "") << "zorvan: interrupted\n" << std::flush;
  });
  RunRequest run;
  if (auto e = read_repetitions(p, run)) return *e;
  if (auto e = choose_tests(p, run)) return *e;
  if (auto e = check_module(p, io, run)) return *e;
  const std::vector<TestSummary> tests = measure(run, *reporter, guard->output(), printed, io);
  guard.reset();
  for (const TestSummary& t : tests) warn_of_spread(t, io.err);
  return finish(run, tests, io);
}

}  // namespace cli
