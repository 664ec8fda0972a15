// `zorvan run`: every option checked and the save folder tried before the first test, the
// shared runner, a countdown on stderr when it is a terminal, and a reporter for stdout.
#include "cli/commands.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <ostream>
#include <thread>

#include "bench/cpu_scaling.h"
#include "bench/mereni.h"
#include "cli/format.h"
#include "cli/interrupt.h"
#include "db/cp1250.h"
#include "db/machine.h"
#include "db/module_file.h"
#include "platform/translation.h"
#include "zorvan_version.h"

namespace cli {
namespace {

constexpr int kMaxRepeat = 100;  // a hundred ten-second runs is already over sixteen minutes
constexpr int kMaxRetries = 9;

// The tests' keys, in the order of the test table, of one group or of all.
std::string key_list(std::optional<bench::Group> group = std::nullopt) {
  std::string s;
  for (const bench::Test& t : bench::kTests)
    if (!group || t.group == *group) s += (s.empty() ? "" : ", ") + std::string(t.key);
  return s;
}

std::string limit_text(double limit) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%g", limit);
  return buf;
}

// Built when asked for: it names the window's button as the reader's window shows it.
std::string run_help() {
  return std::string() +
         "Usage: zorvan run [TESTS...] [--repeat N] [--retries N] [--format text|csv|json]\n"
         "                  [--save-module FILE --nickname NICK [--name NAME] [--email ADDRESS]\n"
         "                   [--cpu TEXT] [--gpu TEXT] [--memory TEXT] [--os TEXT]]\n"
         "\n"
         "Runs the named tests for ten seconds each, in the window's order, and prints each rate\n"
         "in operations per second as it comes, then the processor and graphics scores. Before\n"
         "them stand the program's version, the start time and the description of this computer.\n"
         "\n"
         "Beside each rate stands its interference: the share of the test's time during which\n"
         "other programs kept it (and, for a drawing test, the X server) from a processor, time\n"
         "a quota held back the program's processor time, and other programs' time on the same\n"
         "processor cores. Above " +
         limit_text(bench::kMaxInterferencePercent) +
         " % the rate is not counted, as in the window, nor is the rate\n"
         "of a drawing test whose window was covered even in part, nor one around which the\n"
         "processor ran more than " +
         limit_text(bench::kMaxSlowdownPercent) +
         " % slower than at its fastest in the run. Before each test the\n"
         "run waits, 30 s at most in all, until other programs leave the processor; a disturbed\n"
         "test runs again. The output names the X server's process and the processors' frequency\n"
         "scaling where they are known.\n"
         "\n"
         "TESTS     " +
         key_list(bench::Group::kProcessor) +
         " (the group 'cpu'),\n"
         "          " +
         key_list(bench::Group::kDrawing) +
         " (the group 'gfx');\n"
         "          all ten when none is named. Drawing tests need an X display; without one\n"
         "          they are reported as skipped and the others still run.\n"
         "--repeat N            run each test N times (1 to 100); the median of the counted runs\n"
         "                      is the result (the lower middle one for an even count), min and\n"
         "                      max are shown; runs that differ by more than 5 % of the median\n"
         "                      are a warning on stderr\n"
         "--retries N           how often a test that other programs or a slowed processor\n"
         "                      disturbed runs again (0 to 9, default 2, as in the window)\n"
         "--format F            text (default), csv or json; stdout holds nothing else, and the\n"
         "                      countdown goes to stderr when that is a terminal\n"
         "--save-module FILE    write a module file of the results, as '" +
         tr("Uložit modul...") +
         "' does;\n"
         "                      needs all ten tests counted with non-zero results; its folder\n"
         "                      is tried before anything is measured\n"
         "--nickname NICK       the module's nickname (required with --save-module, 20 characters)\n"
         "--name, --email       the person's name and address (50 characters each, may be left out)\n"
         "--cpu, --gpu          processor and graphics card (40 characters each)\n"
         "--memory, --os        memory size (20) and operating system (75 characters)\n"
         "                      Left-out descriptions are taken from /proc/cpuinfo, /proc/meminfo,\n"
         "                      /sys/class/drm with the PCI ID database, and /etc/os-release.\n"
         "                      Longer texts are cut to their field's length, as the window's boxes do.\n"
         "\n"
         "Exit status: 0 when every test asked for counted (and the module was saved if asked),\n"
         "3 when some did not count (each is named with the reason), 1 when no test could run\n"
         "or the module was not saved, 2 for a wrong command line, 130 or 143 when interrupted.\n";
}

const std::vector<Option> kRunOptions = {
    {"--help", "-h", false},     {"--repeat", nullptr, true},      {"--retries", nullptr, true},
    {"--format", nullptr, true}, {"--save-module", nullptr, true}, {"--nickname", nullptr, true},
    {"--name", nullptr, true},   {"--email", nullptr, true},       {"--cpu", nullptr, true},
    {"--gpu", nullptr, true},    {"--memory", nullptr, true},      {"--os", nullptr, true},
};

std::string option_of(const ModuleText& t) { return std::string("--") + t.key; }

// The seven texts of the module in Windows-1250, in file order, as the window's boxes would
// hold them. Saving needs a nickname and every required text; a run that saves nothing takes
// what it finds.
std::optional<Exit> describe(const Parsed& p, Io& io, bool saving, std::string texts[kModuleTextCount]) {
  for (const ModuleText& t : kModuleTexts) {
    if (auto v = p.value(option_of(t).c_str()); v && v->find_first_of("\r\n") != std::string::npos)
      return usage(option_of(t) + " must be one line");
  }
  if (saving && p.value("--nickname").value_or("").empty()) return usage("--save-module needs --nickname");
  const MachineTexts detected = machine_texts(detect_machine(io.machine_root));
  for (int i = 0; i < kModuleTextCount; ++i) {
    const ModuleText& t = kModuleTexts[i];
    std::optional<std::string> text = p.value(option_of(t).c_str());
    if (!text && detected[i]) {
      text = *detected[i];
      if (saving && t.required && text->empty())
        return failure(std::string("cannot find out the ") + t.what + " of this computer; give it with " +
                       option_of(t));
    }
    if (saving && t.required && text->empty()) return usage(option_of(t) + " must not be empty");
    texts[i] = utf8_to_cp1250(utf8_prefix(text.value_or(""), static_cast<size_t>(t.limit)));
  }
  return std::nullopt;
}

// The save's own checks before anything is measured: its links, what stands at the name, and a
// temporary file of the save's own name made and removed in the folder.
std::optional<Exit> try_save_path(const std::string& path) {
  const FileResult r = try_saving(path);
  if (!r.ok()) return failure(path + ": " + file_problem_text(r));
  return std::nullopt;
}

// Prints which test runs and how long it has left, from a thread of its own, so the timed
// loop never waits for the terminal. Only ever on a terminal.
class Countdown {
 public:
  // The first line is printed before the test starts, so which test runs is always shown.
  Countdown(std::ostream& out, bench::Workbench& bench, const std::string& title)
      : out_(out), bench_(bench), title_(title), start_(bench.now_ms()) {
    show();
    thread_ = std::thread([this] { loop(); });
  }
  ~Countdown() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
    out_ << "\r\033[K" << std::flush;  // the line goes; the terminal is as it was
  }

 private:
  void show() {
    constexpr int kBarWidth = 20;
    const int32_t elapsed = std::max(bench::uplynulo_ms(start_, bench_.now_ms()), 0);
    const int32_t left_ms = bench::kDelkaMereniMs - elapsed;
    const int filled =
        static_cast<int>(std::min<int64_t>(kBarWidth, int64_t{elapsed} * kBarWidth / bench::kDelkaMereniMs));
    out_ << "\r\033[K" << title_ << " [" << std::string(filled, '#') << std::string(kBarWidth - filled, '.') << "] ";
    if (left_ms > 0)
      out_ << (left_ms + 999) / 1000 << " s left";
    else
      out_ << "finishing";
    out_ << std::flush;
  }

  void loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    // A few updates a second are enough for the eye and cost the measured loop nothing.
    while (!wake_.wait_for(lock, std::chrono::milliseconds(250), [this] { return stop_; })) show();
  }

  std::ostream& out_;
  bench::Workbench& bench_;
  std::string title_;
  int32_t start_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_;
};

// Why a test lost more than the allowed share of its time, named after what took most of it.
std::string busy_reason(const bench::Interference& i) {
  const std::string figure = percent_rounded_up(i.percent) + " %";
  const std::string over = ", more than " + limit_text(bench::kMaxInterferencePercent) + " %";
  switch (i.cause) {
    case bench::Cause::kCpuLimit:
      return "the system limited this program's processor time: " + figure + over;
    case bench::Cause::kSharedCore:
      return "another program shared this processor's core: " + figure + over;
    case bench::Cause::kOtherPrograms:
      break;
  }
  return "other programs took " + figure + " of its time" + over;
}

// Why a run of a test did not count, in the words of the command line.
std::string reason_of(const bench::Outcome& o) {
  switch (o.verdict) {
    case bench::Verdict::kBusy:
      return busy_reason(*o.interference);
    case bench::Verdict::kSlowed:
      return "the processor ran " + percent_rounded_up(o.slowdown.value_or(0)) +
             " % slower: frequency scaling, thermal limits or a shared host";
    case bench::Verdict::kWindowNotVisible:
      return "the test window was not wholly visible";
    case bench::Verdict::kWindowNotShown:
      return "the test window could not be shown wholly on screen; the test did not run";
    case bench::Verdict::kNotQuiet:
      return "other programs kept the machine busy; the test did not run";
    case bench::Verdict::kCounted:
    case bench::Verdict::kSkipped:
      break;
  }
  return o.skipped;
}

// The run that tells best why a test did not count: other programs' load or a slowed
// processor before the test window, and the largest figure among like runs.
const bench::Outcome* most_telling(const std::vector<bench::Outcome>& runs) {
  auto rank = [](const bench::Outcome& o) {
    switch (o.verdict) {
      case bench::Verdict::kBusy:
        return 5;
      case bench::Verdict::kSlowed:
        return 4;
      case bench::Verdict::kNotQuiet:
        return 3;
      case bench::Verdict::kWindowNotShown:
        return 2;
      case bench::Verdict::kWindowNotVisible:
        return 1;
      default:
        return 0;
    }
  };
  auto figure = [](const bench::Outcome& o) {
    return o.verdict == bench::Verdict::kBusy ? o.interference->percent : o.slowdown.value_or(0);
  };
  const bench::Outcome* best = nullptr;
  for (const bench::Outcome& o : runs)
    if (rank(o) > 0 && (!best || rank(o) > rank(*best) || (rank(o) == rank(*best) && figure(o) > figure(*best))))
      best = &o;
  return best;
}

// The runs of one test, as every format reports them.
TestFigures figures_of(const bench::Test& test, const std::vector<bench::Outcome>& runs) {
  TestFigures t;
  t.test = &test;
  std::vector<int32_t> rates;
  for (const bench::Outcome& o : runs) {
    if (o.verdict == bench::Verdict::kSkipped) {
      t.status = TestStatus::kSkipped;
      t.reason = o.skipped;
      continue;
    }
    if (o.counted())
      rates.push_back(o.rate);
    else
      ++t.not_counted;
  }
  if (t.status == TestStatus::kSkipped) return t;
  t.runs = static_cast<int>(rates.size());
  if (!rates.empty()) {
    const Spread s = spread_of(rates);
    t.result = t.median = s.median;
    t.min = s.min;
    t.max = s.max;
  } else {
    t.status = TestStatus::kNotCounted;
    if (const bench::Outcome* o = most_telling(runs)) t.reason = reason_of(*o);
  }
  // The figure shown is that of the runs the result comes from, or of all runs when none counted.
  bool all_measured = true;
  for (const bench::Outcome& o : runs) {
    if (!rates.empty() && !o.counted()) continue;
    if (!o.interference) {
      all_measured = false;
      continue;
    }
    t.interference = std::max(t.interference.value_or(0.0), o.interference->percent);
    t.x_server_measured = t.x_server_measured && o.interference->server_measured;
  }
  if (!all_measured && !rates.empty()) t.interference.reset();
  return t;
}

// Why a group's score is missing: a test of the group that did not run, or that ran and did
// not count.
std::string score_reason(const std::vector<TestFigures>& tests, bool drawing) {
  std::vector<std::string> not_counted;
  int counted = 0;
  for (const TestFigures& t : tests) {
    if (t.test->draws() != drawing) continue;
    if (t.status == TestStatus::kCounted) ++counted;
    if (t.status == TestStatus::kNotCounted) not_counted.push_back(t.test->key);
  }
  const int group = drawing ? bench::kTestCount - bench::kCpuTestCount : bench::kCpuTestCount;
  if (counted + static_cast<int>(not_counted.size()) < group || not_counted.empty())
    return drawing ? "needs the six drawing tests" : "needs the four processor tests";
  std::string list;
  for (size_t i = 0; i < not_counted.size(); ++i) list += (i ? ", " : "") + not_counted[i];
  return "not counted: " + list;
}

// The command line's side of a run: the chosen tests, each repeated, a countdown on a
// terminal, and each test reported once its last run is done.
class CommandLineHost : public bench::RunHost {
 public:
  CommandLineHost(Io& io, RunReporter& reporter, std::mutex& output, const bool (&chosen)[bench::kTestCount],
                  int repeat, int retries)
      : io_(io), reporter_(reporter), output_(output), chosen_(chosen), repeat_(repeat), retries_(retries) {}
  bool wanted(int row) override { return chosen_[row]; }
  int repetitions() override { return repeat_; }
  int retries() override { return retries_; }
  void starting(int row, int n, int try_number) override {
    waiting_shown_ = false;
    if (!io_.err_is_terminal) return;
    std::string title = bench::kTests[row].key;
    if (repeat_ > 1) title += " (" + std::to_string(n) + "/" + std::to_string(repeat_) + ")";
    if (try_number > 1) title += " try " + std::to_string(try_number) + "/" + std::to_string(1 + retries_);
    countdown_.emplace(io_.err, io_.bench, title);
  }
  void waiting(int row, int, int32_t left_ms) override {
    if (!io_.err_is_terminal) return;
    io_.err << "\r\033[K" << bench::kTests[row].key << ": waiting for other programs to leave the processor, at most "
            << (left_ms + 999) / 1000 << " s more" << std::flush;
    waiting_shown_ = true;
  }
  void finished(const bench::Outcome& o) override {
    countdown_.reset();
    // A test that never started leaves its waiting line behind.
    if (waiting_shown_) io_.err << "\r\033[K" << std::flush;
    waiting_shown_ = false;
    runs_.push_back(o);
    if (o.started() && o.repetition < repeat_) return;
    tests.push_back(figures_of(bench::kTests[o.row], runs_));
    runs_.clear();
    std::lock_guard<std::mutex> lock(output_);
    reporter_.test_done(tests.back());
  }
  std::vector<TestFigures> tests;

 private:
  Io& io_;
  RunReporter& reporter_;
  std::mutex& output_;  // held while printing, so that an interruption finds whole records
  const bool (&chosen_)[bench::kTestCount];
  int repeat_, retries_;
  std::optional<Countdown> countdown_;
  bool waiting_shown_ = false;
  std::vector<bench::Outcome> runs_;
};

// Counted runs that differ this much from one another, relative to their median, are worth a
// warning even though none of them lost more than the allowed time to other programs.
constexpr double kMaxSpreadPercent = 5.0;

void warn_of_spread(const TestFigures& t, std::ostream& err) {
  if (t.runs < 2) return;
  const double width = static_cast<double>(t.max) - static_cast<double>(t.min);
  const double spread = t.median == 0 ? (width > 0 ? 100.0 : 0.0) : 100.0 * width / std::abs(double(t.median));
  if (spread <= kMaxSpreadPercent) return;
  err << "zorvan: warning: the counted runs of " << t.test->key << " differ by " << percent_rounded_up(spread)
      << " % of their median (more than " << limit_text(kMaxSpreadPercent) << " %)\n";
}

// What the command line asks of a run, every option checked.
struct RunRequest {
  int repeat = 1;
  int retries = bench::kDefaultRetries;
  bool chosen[bench::kTestCount] = {};
  std::optional<std::string> save;
  std::string texts[kModuleTextCount];  // the module's, in Windows-1250
};

std::optional<Exit> read_repetitions(const Parsed& p, RunRequest& run) {
  if (auto r = p.value("--repeat")) {
    const bool digits = !r->empty() && r->size() <= 3 && r->find_first_not_of("0123456789") == std::string::npos;
    run.repeat = digits ? std::atoi(r->c_str()) : 0;
    if (run.repeat < 1 || run.repeat > kMaxRepeat)
      return usage("--repeat must be a whole number from 1 to 100, not '" + *r + "'");
  }
  if (auto r = p.value("--retries")) {
    const bool digit = r->size() == 1 && (*r)[0] >= '0' && (*r)[0] - '0' <= kMaxRetries;
    if (!digit)
      return usage("--retries must be a whole number from 0 to " + std::to_string(kMaxRetries) + ", not '" + *r + "'");
    run.retries = (*r)[0] - '0';
  }
  return std::nullopt;
}

std::optional<Exit> choose_tests(const Parsed& p, RunRequest& run) {
  for (const std::string& name : p.operands) {
    bool known = false;
    for (int i = 0; i < bench::kTestCount; ++i) {
      const bool match = name == bench::kTests[i].key || (name == "cpu" && !bench::kTests[i].draws()) ||
                         (name == "gfx" && bench::kTests[i].draws());
      run.chosen[i] = run.chosen[i] || match;
      known = known || match;
    }
    if (!known) return usage("unknown test '" + name + "' (tests: " + key_list() + "; groups: cpu, gfx)");
  }
  if (p.operands.empty())
    for (bool& c : run.chosen) c = true;
  return std::nullopt;
}

// Everything is checked before the first test, so a mistake does not cost minutes of measuring.
std::optional<Exit> check_module(const Parsed& p, Io& io, RunRequest& run) {
  run.save = p.value("--save-module");
  const std::optional<std::string>& save = run.save;
  for (const ModuleText& t : kModuleTexts)
    if (!save && p.has(option_of(t).c_str()))
      return usage(option_of(t) + " describes a module: use it with --save-module");
  if (save) {
    for (bool c : run.chosen)
      if (!c) return usage("--save-module needs all ten tests");
    if (save->empty()) return usage("--save-module needs a file name");
  }
  if (save)
    if (auto f = try_save_path(*save)) return *f;
  // A module needs the drawing tests: without a display it is refused before anything is measured.
  bool draws = false;
  for (int i = 0; i < bench::kTestCount; ++i) draws = draws || (run.chosen[i] && bench::kTests[i].draws());
  std::string no_drawing;
  if (draws && !io.bench.can_draw(no_drawing) && save)
    return failure("cannot save a module without the drawing tests: " + no_drawing);
  return describe(p, io, save.has_value(), run.texts);
}

// This computer's record, as a run in the window leaves slot 0: a rate that did not count is 0.
modul record_of(const std::vector<TestFigures>& tests) {
  modul measured{};
  for (const TestFigures& t : tests)
    if (t.status == TestStatus::kCounted) measured.vysledek[t.test->result] = static_cast<uint32_t>(t.result);
  spocitej_body_modulu(measured);
  return measured;
}

// Runs the tests and reports them, the scores last, as whole records even when interrupted.
std::vector<TestFigures> measure(const RunRequest& run, Format format, Io& io) {
  // Said once, before the first test: every test will count without that check.
  const bool measurable = io.bench.interference().measurable();
  if (!measurable)
    io.err << "zorvan: warning: the load of other programs cannot be measured here "
              "(/proc/thread-self/schedstat cannot be read); the tests count without that check\n";
  const Header header{kZorvanVersion,
                      "run",
                      iso8601_local(io.wall_clock()),
                      false,
                      io.bench.x_server_name(),
                      bench::describe(bench::read_cpu_scaling(io.machine_root)),
                      measurable,
                      io.bench.screen()};
  ModuleView machine;
  machine.file = run.save.value_or("");
  for (int i = 0; i < kModuleTextCount; ++i) machine.texts[i] = cp1250_to_utf8(run.texts[i]);
  std::unique_ptr<RunReporter> reporter = make_run_reporter(format, io.out);
  bool started = false;
  std::optional<InterruptGuard> guard(std::in_place, [&](int) {
    if (started) reporter->run_interrupted();
    io.out << std::flush;
    io.err << (io.err_is_terminal ? "\r\033[K" : "") << "zorvan: interrupted\n" << std::flush;
  });
  {
    std::lock_guard<std::mutex> lock(guard->output());
    reporter->run_started(header, machine);
    started = true;
  }
  CommandLineHost host(io, *reporter, guard->output(), run.chosen, run.repeat, run.retries);
  bench::run_tests(io.bench, host);

  const modul measured = record_of(host.tests);
  ScoreFigures cpu_score{std::nullopt, score_reason(host.tests, false)};
  ScoreFigures gfx_score{std::nullopt, score_reason(host.tests, true)};
  if (cpu_results_present(measured)) cpu_score = {measured.vysledek[result::kMarks], ""};
  if (gfx_results_present(measured)) gfx_score = {measured.vysledek[result::kMarksGfx], ""};
  {
    std::lock_guard<std::mutex> lock(guard->output());
    reporter->run_finished(cpu_score, gfx_score);
  }
  guard.reset();
  for (const TestFigures& t : host.tests) warn_of_spread(t, io.err);
  return std::move(host.tests);
}

// The module saved when asked, and the exit status: every test counted, some did not, none ran.
Exit finish(const RunRequest& run, const std::vector<TestFigures>& tests, Io& io) {
  int ran = 0;
  std::vector<std::string> not_counted;
  for (const TestFigures& t : tests) {
    if (t.status == TestStatus::kSkipped) continue;
    ++ran;
    if (t.status != TestStatus::kCounted) not_counted.push_back(std::string(t.test->key) + " (" + t.reason + ")");
  }
  if (ran == 0) return failure("no test could run");
  size_t missing = 0;
  for (const TestFigures& t : tests) missing += t.status != TestStatus::kCounted;
  if (run.save) {
    if (!not_counted.empty()) {
      std::string list;
      for (size_t i = 0; i < not_counted.size(); ++i) list += (i ? ", " : "") + not_counted[i];
      return failure("module not saved: not counted: " + list);
    }
    const modul measured = record_of(tests);
    if (!all_results_present(measured))
      return failure("module not saved: every one of the ten tests needs a non-zero result");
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
  RunRequest run;
  if (auto e = read_repetitions(p, run)) return *e;
  if (auto e = choose_tests(p, run)) return *e;
  if (auto e = check_module(p, io, run)) return *e;
  const std::vector<TestFigures> tests = measure(run, format, io);
  return finish(run, tests, io);
}

}  // namespace cli
