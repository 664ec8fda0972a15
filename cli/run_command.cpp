// `zorvan run`: every option checked and the save folder tried before the first test, the
// shared runner, a countdown on stderr when it is a terminal, and a reporter for stdout.
#include "cli/commands.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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
#include "cli/machine.h"
#include "db/cp1250.h"
#include "db/module_file.h"
#include "zorvan_version.h"

namespace cli {
namespace {

constexpr int kMaxRepeat = 100;  // a hundred ten-second runs is already over sixteen minutes

const char* const kRunHelp =
    "Usage: zorvan run [TESTS...] [--repeat N] [--format text|csv|json]\n"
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
    "processor cores. Above 5 % the rate is not counted, as in the window, nor is the rate\n"
    "of a drawing test whose window was covered even in part. The output names the X\n"
    "server's process and the processors' frequency scaling where they are known.\n"
    "\n"
    "TESTS     quicksort, transposition, addition, multiplication (the group 'cpu'),\n"
    "          rectangles, ellipses, pixels, hlines, vlines, rotation (the group 'gfx');\n"
    "          all ten when none is named. Drawing tests need an X display; without one\n"
    "          they are reported as skipped and the others still run.\n"
    "--repeat N            run each test N times (1 to 100); the median of the counted runs\n"
    "                      is the result (the lower middle one for an even count), min and\n"
    "                      max are shown; runs that differ by more than 5 % of the median\n"
    "                      are a warning on stderr\n"
    "--format F            text (default), csv or json; stdout holds nothing else, and the\n"
    "                      countdown goes to stderr when that is a terminal\n"
    "--save-module FILE    write a module file of the results, as 'Uložit modul...' does;\n"
    "                      needs all ten tests counted with non-zero results; its folder\n"
    "                      is tried before anything is measured\n"
    "--nickname NICK       the module's nickname (required with --save-module, 20 characters)\n"
    "--name, --email       the person's name and address (50 characters each, may be left out)\n"
    "--cpu, --gpu          processor and graphics card (40 characters each)\n"
    "--memory, --os        memory size (20) and operating system (75 characters)\n"
    "                      Left-out descriptions are taken from /proc/cpuinfo, /proc/meminfo,\n"
    "                      /sys/class/drm with the X server's vendor, and /etc/os-release.\n"
    "                      Longer texts are cut to their field's length, as the window's boxes do.\n"
    "\n"
    "Exit status: 0 when at least one test ran (and the module was saved if asked),\n"
    "1 when no test could run or the module was not saved, 2 for a wrong command line.\n";

const std::vector<Option> kRunOptions = {
    {"--help", "-h", false},          {"--repeat", nullptr, true},   {"--format", nullptr, true},
    {"--save-module", nullptr, true}, {"--nickname", nullptr, true}, {"--name", nullptr, true},
    {"--email", nullptr, true},       {"--cpu", nullptr, true},      {"--gpu", nullptr, true},
    {"--memory", nullptr, true},      {"--os", nullptr, true},
};

std::string option_of(const ModuleText& t) { return std::string("--") + t.key; }

// English names of the texts for messages.
const char* const kWhat[kModuleTextCount] = {"nickname",      "name",        "e-mail address",  "processor",
                                             "graphics card", "memory size", "operating system"};

// The seven texts of the module in Windows-1250, in file order, as the window's boxes would
// hold them. Saving needs a nickname and every required text; a run that saves nothing takes
// what it finds.
std::optional<Exit> describe(const Parsed& p, Io& io, bool saving, std::string texts[kModuleTextCount]) {
  for (const ModuleText& t : kModuleTexts) {
    if (auto v = p.value(option_of(t).c_str()); v && v->find_first_of("\r\n") != std::string::npos)
      return usage(option_of(t) + " must be one line");
  }
  if (saving && p.value("--nickname").value_or("").empty()) return usage("--save-module needs --nickname");
  const MachineDescription found = detect_machine(io.machine_root, io.bench.x_server_vendor());
  const std::string* detected[kModuleTextCount] = {nullptr,    nullptr,       nullptr,  &found.cpu,
                                                   &found.gpu, &found.memory, &found.os};
  for (int i = 0; i < kModuleTextCount; ++i) {
    const ModuleText& t = kModuleTexts[i];
    std::optional<std::string> text = p.value(option_of(t).c_str());
    if (!text && detected[i]) {
      text = *detected[i];
      if (saving && t.required && text->empty())
        return failure(std::string("cannot find out the ") + kWhat[i] + " of this computer; give it with " +
                       option_of(t));
    }
    if (saving && t.required && text->empty()) return usage(option_of(t) + " must not be empty");
    texts[i] = utf8_to_cp1250(utf8_prefix(text.value_or(""), static_cast<size_t>(t.limit)));
  }
  return std::nullopt;
}

// The module's folder must take a file: the save writes a temporary one there and renames it.
std::optional<Exit> try_save_folder(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return failure(path + ": " + std::strerror(EISDIR));
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  std::string probe = folder + "/." + path.substr(slash == std::string::npos ? 0 : slash + 1) + ".XXXXXX";
  const int fd = mkostemp(probe.data(), O_CLOEXEC);
  if (fd < 0) return failure(folder + ": " + std::strerror(errno));
  close(fd);
  unlink(probe.c_str());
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

std::string limit_text(double limit) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%g", limit);
  return buf;
}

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

// The runs of one test, as every format reports them.
TestFigures figures_of(int row, const std::vector<bench::Outcome>& runs) {
  TestFigures t;
  t.row = row;
  std::vector<int32_t> rates;
  const bench::Outcome* busy_worst = nullptr;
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
    if (o.verdict == bench::Verdict::kBusy &&
        (!busy_worst || o.interference->percent > busy_worst->interference->percent))
      busy_worst = &o;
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
    t.reason = busy_worst ? busy_reason(*busy_worst->interference) : "the test window was not wholly visible";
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

// The command line's side of a run: the chosen tests, each repeated, a countdown on a
// terminal, and each test reported once its last run is done.
class CommandLineHost : public bench::RunHost {
 public:
  CommandLineHost(Io& io, RunReporter& reporter, const bool (&chosen)[bench::kTestCount], int repeat)
      : io_(io), reporter_(reporter), chosen_(chosen), repeat_(repeat) {}
  bool wanted(int row) override { return chosen_[row]; }
  int repetitions() override { return repeat_; }
  void starting(int row, int n) override {
    if (!io_.err_is_terminal) return;
    std::string title = bench::kTests[row].key;
    if (repeat_ > 1) title += " (" + std::to_string(n) + "/" + std::to_string(repeat_) + ")";
    countdown_.emplace(io_.err, io_.bench, title);
  }
  void finished(const bench::Outcome& o) override {
    countdown_.reset();
    runs_.push_back(o);
    if (o.verdict != bench::Verdict::kSkipped && o.repetition < repeat_) return;
    tests.push_back(figures_of(o.row, runs_));
    runs_.clear();
    reporter_.test_done(tests.back());
  }
  std::vector<TestFigures> tests;

 private:
  Io& io_;
  RunReporter& reporter_;
  const bool (&chosen_)[bench::kTestCount];
  int repeat_;
  std::optional<Countdown> countdown_;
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
  err << "zorvan: warning: the counted runs of " << bench::kTests[t.row].key << " differ by "
      << percent_rounded_up(spread) << " % of their median (more than " << limit_text(kMaxSpreadPercent) << " %)\n";
}

std::string key_list() {
  std::string s;
  for (int i = 0; i < bench::kTestCount; ++i) s += std::string(i ? ", " : "") + bench::kTests[i].key;
  return s;
}

}  // namespace

Exit run_command(int argc, char** argv, Io& io) {
  Parsed p;
  Format format;
  if (auto e = begin_command({"run", kRunOptions, kRunHelp, false}, argc, argv, io.out, p, format)) return *e;

  int repeat = 1;
  if (auto r = p.value("--repeat")) {
    const bool digits = !r->empty() && r->size() <= 3 && r->find_first_not_of("0123456789") == std::string::npos;
    repeat = digits ? std::atoi(r->c_str()) : 0;
    if (repeat < 1 || repeat > kMaxRepeat)
      return usage("--repeat must be a whole number from 1 to 100, not '" + *r + "'");
  }

  bool chosen[bench::kTestCount] = {};
  for (const std::string& name : p.operands) {
    bool known = false;
    for (int i = 0; i < bench::kTestCount; ++i) {
      const bool match = name == bench::kTests[i].key || (name == "cpu" && !bench::kTests[i].draws) ||
                         (name == "gfx" && bench::kTests[i].draws);
      chosen[i] = chosen[i] || match;
      known = known || match;
    }
    if (!known) return usage("unknown test '" + name + "' (tests: " + key_list() + "; groups: cpu, gfx)");
  }
  if (p.operands.empty())
    for (bool& c : chosen) c = true;

  // Everything is checked before the first test, so a mistake does not cost minutes of measuring.
  const std::optional<std::string> save = p.value("--save-module");
  for (const ModuleText& t : kModuleTexts)
    if (!save && p.has(option_of(t).c_str()))
      return usage(option_of(t) + " describes a module: use it with --save-module");
  if (save) {
    for (bool c : chosen)
      if (!c) return usage("--save-module needs all ten tests");
    if (save->empty()) return usage("--save-module needs a file name");
  }
  if (save)
    if (auto f = try_save_folder(*save)) return *f;
  // The display is opened before the machine is described: the X server names the graphics.
  bool draws = false;
  for (int i = 0; i < bench::kTestCount; ++i) draws = draws || (chosen[i] && bench::kTests[i].draws);
  std::string no_drawing;
  if (draws && !io.bench.can_draw(no_drawing) && save)
    return failure("cannot save a module without the drawing tests: " + no_drawing);
  std::string texts[kModuleTextCount];
  if (auto f = describe(p, io, save.has_value(), texts)) return *f;

  const Header header{kZorvanVersion,
                      "run",
                      iso8601_local(io.wall_clock()),
                      false,
                      io.bench.x_server_name(),
                      bench::describe(bench::read_cpu_scaling(io.machine_root))};
  ModuleView machine;
  machine.file = save.value_or("");
  for (int i = 0; i < kModuleTextCount; ++i) machine.texts[i] = cp1250_to_utf8(texts[i]);
  std::unique_ptr<RunReporter> reporter = make_run_reporter(format, io.out);
  reporter->run_started(header, machine);
  CommandLineHost host(io, *reporter, chosen, repeat);
  bench::run_tests(io.bench, host);

  // This computer's record, as a run in the window leaves slot 0: a rate that did not count is 0.
  modul measured{};
  int ran = 0;
  std::vector<std::string> not_counted;
  for (const TestFigures& t : host.tests) {
    if (t.status == TestStatus::kSkipped) continue;
    ++ran;
    if (t.status == TestStatus::kCounted)
      measured.vysledek[kMeasuredResults[t.row]] = static_cast<uint32_t>(t.result);
    else
      not_counted.push_back(std::string(bench::kTests[t.row].key) + " (" + t.reason + ")");
  }
  spocitej_body_modulu(measured);
  bool cpu = true, gfx = true;
  for (int i = 0; i < bench::kTestCount; ++i)
    (bench::kTests[i].draws ? gfx : cpu) &= measured.vysledek[kMeasuredResults[i]] != 0;
  ScoreFigures cpu_score{std::nullopt, "needs the four processor tests"};
  ScoreFigures gfx_score{std::nullopt, "needs the six drawing tests"};
  if (cpu) cpu_score = {measured.vysledek[result::kMarks], ""};
  if (gfx) gfx_score = {measured.vysledek[result::kMarksGfx], ""};
  reporter->run_finished(cpu_score, gfx_score);
  for (const TestFigures& t : host.tests) warn_of_spread(t, io.err);

  if (ran == 0) return failure("no test could run");
  if (save) {
    if (!not_counted.empty()) {
      std::string list;
      for (size_t i = 0; i < not_counted.size(); ++i) list += (i ? ", " : "") + not_counted[i];
      return failure("module not saved: not counted: " + list);
    }
    if (!all_results_present(measured))
      return failure("module not saved: every one of the ten tests needs a non-zero result");
    errno = 0;
    if (!write_module(save->c_str(), texts, measured))
      return failure(*save + ": " + (errno ? std::strerror(errno) : "cannot be written") +
                     "; the module was not saved");
    io.err << "Saved " << printable(*save) << "; please send it to " << email_autora << ". Thank you.\n";
  }
  return {};
}

}  // namespace cli
