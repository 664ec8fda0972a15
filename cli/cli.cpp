#include "cli/cli.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <sstream>
#include <thread>
#include <vector>

#include "bench/runner.h"
#include "bench/mereni.h"
#include "bench/tests.h"
#include "cli/format.h"
#include "cli/machine.h"
#include "db/cp1250.h"
#include "db/module_file.h"
#include "db/moduly.h"

namespace cli {
namespace {

// How a command ends; a message is an error on its way up to cli_main, which prints it as one line.
struct Exit {
  int status = kExitOk;
  std::string message;
};
Exit usage(const std::string& message) { return {kExitUsage, message}; }

enum class Format { kText, kCsv, kJson };

struct Option {
  const char* name;  // "--repeat"
  const char* short_name;  // "-r" or nullptr
  bool takes_value;
};

struct Parsed {
  std::vector<std::string> operands;
  std::map<std::string, std::string> options;  // by long name; flags map to ""
  bool has(const char* name) const { return options.count(name) != 0; }
  std::optional<std::string> value(const char* name) const {
    auto it = options.find(name);
    return it == options.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
};

// "--name value", "--name=value", "-r"; "--" ends the options. A repeated option's last value counts.
std::optional<Exit> parse(int argc, char** argv, const char* command, const std::vector<Option>& known,
                             Parsed& p) {
  bool options_ended = false;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    if (options_ended || a.size() < 2 || a[0] != '-') {
      p.operands.push_back(a);
      continue;
    }
    if (a == "--") {
      options_ended = true;
      continue;
    }
    const size_t eq = a.rfind("--", 0) == 0 ? a.find('=') : std::string::npos;
    const std::string name = a.substr(0, eq);
    const Option* o = nullptr;
    for (const Option& s : known)
      if (name == s.name || (s.short_name && name == s.short_name)) o = &s;
    if (!o) return usage("unknown option '" + name + "' for '" + command + "' (see 'zorvan " + command + " --help')");
    if (!o->takes_value) {
      if (eq != std::string::npos) return usage(std::string(o->name) + " takes no value");
      p.options[o->name] = "";
    } else if (eq != std::string::npos) {
      p.options[o->name] = a.substr(eq + 1);
    } else if (i + 1 < argc) {
      p.options[o->name] = argv[++i];
    } else {
      return usage(std::string(o->name) + " needs a value");
    }
  }
  return std::nullopt;
}

std::optional<Exit> parse_format(const Parsed& p, Format& f) {
  const std::string v = p.value("--format").value_or("text");
  if (v == "text") f = Format::kText;
  else if (v == "csv") f = Format::kCsv;
  else if (v == "json") f = Format::kJson;
  else return usage("--format must be text, csv or json, not '" + v + "'");
  return std::nullopt;
}

std::string key_list() {
  std::string s;
  for (int i = 0; i < bench::kTestCount; ++i) s += std::string(i ? ", " : "") + bench::kTests[i].key;
  return s;
}

// ---- zorvan run ----------------------------------------------------------------------------

constexpr int kMaxRepeat = 100;  // a hundred ten-second runs is already over sixteen minutes

const char* const kRunHelp =
    "Usage: zorvan run [TESTS...] [--repeat N] [--format text|csv|json]\n"
    "                  [--save-module FILE --nickname NICK [--name NAME] [--email ADDRESS]\n"
    "                   [--cpu TEXT] [--gpu TEXT] [--memory TEXT] [--os TEXT]]\n"
    "\n"
    "Runs the named tests for ten seconds each, in the window's order, and prints each rate\n"
    "in operations per second as it comes, then the processor and graphics scores.\n"
    "\n"
    "Beside each rate stands its interference: the share of the test's time during which\n"
    "other programs kept it (and, for a drawing test, the X server) from a processor. Above\n"
    "5 % the rate is not counted, as in the window, nor is the rate of a drawing test whose\n"
    "window was covered even in part.\n"
    "\n"
    "TESTS     quicksort, transposition, addition, multiplication (the group 'cpu'),\n"
    "          rectangles, ellipses, pixels, hlines, vlines, rotation (the group 'gfx');\n"
    "          all ten when none is named. Drawing tests need an X display; without one\n"
    "          they are reported as skipped and the others still run.\n"
    "--repeat N            run each test N times (1 to 100); the median of the counted runs\n"
    "                      is the result (the lower middle one for an even count), min and\n"
    "                      max are shown; runs that differ by more than 5 % of the median\n"
    "                      are a warning on stderr\n"
    "--format F            text (default), csv or json\n"
    "--save-module FILE    write a module file of the results, as 'Uložit modul...' does;\n"
    "                      needs all ten tests counted with non-zero results\n"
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
    {"--help", "-h", false},        {"--repeat", nullptr, true}, {"--format", nullptr, true},
    {"--save-module", nullptr, true}, {"--nickname", nullptr, true}, {"--name", nullptr, true},
    {"--email", nullptr, true},     {"--cpu", nullptr, true},    {"--gpu", nullptr, true},
    {"--memory", nullptr, true},    {"--os", nullptr, true},
};

// A module field: its option, its length limit in characters (the window's edit box), whether
// the window requires it, and its English name for messages.
struct Field {
  const char* option;
  size_t limit;
  bool required;
  const char* what;
};
// In the file's line order: nickname, full name, e-mail, processor, graphics, memory, system.
constexpr Field kFields[7] = {
    {"--nickname", 20, true, "nickname"},     {"--name", 50, false, "name"},
    {"--email", 50, false, "e-mail address"}, {"--cpu", 40, true, "processor"},
    {"--gpu", 40, true, "graphics card"},     {"--memory", 20, true, "memory size"},
    {"--os", 75, true, "operating system"},
};

// The seven texts of the module in Windows-1250, in file order.
std::optional<Exit> module_texts(const Parsed& p, Io& io, std::string texts[7]) {
  for (const Field& f : kFields) {
    if (auto v = p.value(f.option); v && v->find_first_of("\r\n") != std::string::npos)
      return usage(std::string(f.option) + " must be one line");
  }
  if (p.value("--nickname").value_or("").empty()) return usage("--save-module needs --nickname");
  MachineDescription found;
  bool detected = false;
  for (int i = 0; i < 7; ++i) {
    const Field& f = kFields[i];
    std::optional<std::string> text = p.value(f.option);
    if (!text && f.required) {
      if (!detected) {
        found = detect_machine(io.machine_root, io.bench.x_server_vendor());
        detected = true;
      }
      const std::string* d[7] = {nullptr, nullptr, nullptr, &found.cpu, &found.gpu, &found.memory, &found.os};
      text = *d[i];
      if (text->empty())
        return Exit{kExitFailure, std::string("cannot find out the ") + f.what + " of this computer; give it with " +
                                         f.option};
    }
    if (f.required && text->empty()) return usage(std::string(f.option) + " must not be empty");
    texts[i] = utf8_to_cp1250(utf8_prefix(text.value_or(""), f.limit));
  }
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
    out_ << "\r\033[K" << std::flush;  // the result line takes its place
  }

 private:
  void show() {
    constexpr int kBarWidth = 20;
    const int32_t elapsed = std::max(bench::uplynulo_ms(start_, bench_.now_ms()), 0);
    const int32_t left_ms = bench::kDelkaMereniMs - elapsed;
    const int filled = static_cast<int>(std::min<int64_t>(kBarWidth, int64_t{elapsed} * kBarWidth / bench::kDelkaMereniMs));
    out_ << "\r\033[K" << title_ << " [" << std::string(filled, '#') << std::string(kBarWidth - filled, '.') << "] ";
    if (left_ms > 0) out_ << (left_ms + 999) / 1000 << " s left";
    else out_ << "finishing";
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

// The runs of one test, as the command line reports them.
struct TestReport {
  int row = 0;
  std::string skipped;                   // why it did not run at all
  std::vector<int32_t> rates;            // of the counted runs, in run order
  std::optional<double> interference;    // the largest figure of the runs behind the result
  bool interference_measured = true;     // every run behind the result had its figure
  bool server_measured = true;
  int not_counted = 0;                   // runs whose rate did not count
  bool busy = false, hidden = false;     // why runs did not count
  double busy_worst = 0;
  bool counted() const { return !rates.empty(); }
};

TestReport report_of(int row, const std::vector<bench::Outcome>& runs) {
  TestReport t;
  t.row = row;
  for (const bench::Outcome& o : runs) {
    if (o.verdict == bench::Verdict::kSkipped) {
      t.skipped = o.skipped;
      continue;
    }
    if (o.counted()) t.rates.push_back(o.rate);
    else ++t.not_counted;
    if (o.verdict == bench::Verdict::kBusy) {
      t.busy = true;
      t.busy_worst = std::max(t.busy_worst, o.interference->percent);
    }
    t.hidden = t.hidden || o.verdict == bench::Verdict::kWindowNotVisible;
  }
  // The figure shown is that of the runs the result comes from, or of all runs when none counted.
  for (const bench::Outcome& o : runs) {
    if (o.verdict == bench::Verdict::kSkipped || (t.counted() && !o.counted())) continue;
    if (!o.interference) {
      t.interference_measured = false;
      continue;
    }
    t.interference = std::max(t.interference.value_or(0.0), o.interference->percent);
    t.server_measured = t.server_measured && o.interference->server_measured;
  }
  if (!t.interference_measured && t.counted()) t.interference.reset();
  return t;
}

// One decimal, rounded up, so that a figure above the limit never reads as the limit.
std::string percent_number(double p) {
  char buf[16];
  // The small allowance keeps 5.0 from reading 5.1 after binary rounding; no "-0.0" either.
  std::snprintf(buf, sizeof buf, "%.1f", std::max(0.0, std::ceil(p * 10 - 1e-6) / 10));
  return buf;
}

std::string limit_text(double limit) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%g", limit);
  return buf;
}

std::string why_not_counted(const TestReport& t) {
  if (t.busy)
    return "other programs took " + percent_number(t.busy_worst) + " % of its time, more than " +
           limit_text(bench::kMaxInterferencePercent) + " %";
  return "the test window was not wholly visible";
}

std::string not_counted_reason(const TestReport& t) { return "not counted: " + why_not_counted(t); }

// The text form pads to these widths: key, label, the rate, then the interference.
constexpr size_t kKeyWidth = 16, kLabelWidth = 26, kRateWidth = 12, kInterferenceWidth = 9;

class RunPrinter {
 public:
  RunPrinter(std::ostream& out, Format f) : out_(out), f_(f) {}

  void begin() {
    if (f_ == Format::kCsv) out_ << "test,label,result,min,median,max,runs,skipped,interference\r\n";
    if (f_ == Format::kJson) out_ << "{\"tests\":[";
    out_ << std::flush;
  }

  void test(const TestReport& o) {
    const auto& t = bench::kTests[o.row];
    const bool ran = o.counted();
    const Spread s = ran ? spread_of(o.rates) : Spread{0, 0, 0};
    const std::string figure = o.interference ? percent_number(*o.interference) : "";
    const std::string why = !o.skipped.empty() ? o.skipped : ran ? "" : not_counted_reason(o);
    std::ostringstream line;
    if (f_ == Format::kText) {
      line << column(t.key, kKeyWidth) << column(t.label, kLabelWidth);
      if (!o.skipped.empty()) {
        line << "skipped: " << o.skipped;
      } else {
        line << column(ran ? std::to_string(s.median) : "n/a", kRateWidth, true)
             << column(o.interference ? figure + " %" : "-", kInterferenceWidth, true);
        std::vector<std::string> notes;
        if (!ran) notes.push_back(why);
        if (ran && (o.rates.size() > 1 || o.not_counted))
          notes.push_back("(min " + std::to_string(s.min) + ", max " + std::to_string(s.max) + ", " + runs(o.rates.size()) +
                          (o.not_counted ? "; " + std::to_string(o.not_counted) + " more not counted" : "") + ")");
        if (o.interference && !o.server_measured) notes.push_back("(the X server not measured)");
        for (const std::string& n : notes) line << "  " << n;
      }
      line << "\n";
    } else if (f_ == Format::kCsv) {
      line << t.key << "," << csv_field(t.label) << ",";
      if (ran) line << s.median << "," << s.min << "," << s.median << "," << s.max << "," << o.rates.size() << ",,";
      else line << ",,,,0," << csv_field(why) << ",";
      line << figure << "\r\n";
    } else {
      line << (first_ ? "\n" : ",\n") << "{\"test\":" << json_string(t.key) << ",\"label\":" << json_string(t.label);
      if (ran) {
        line << ",\"result\":" << s.median << ",\"min\":" << s.min << ",\"median\":" << s.median
             << ",\"max\":" << s.max << ",\"runs\":[";
        for (size_t i = 0; i < o.rates.size(); ++i) line << (i ? "," : "") << o.rates[i];
        line << "]";
        if (o.not_counted) line << ",\"not_counted\":" << o.not_counted;
      } else {
        line << ",\"skipped\":" << json_string(why);
      }
      line << ",\"interference\":" << (o.interference ? figure : "null");
      if (t.draws && o.interference) line << ",\"x_server_measured\":" << (o.server_measured ? "true" : "false");
      line << "}";
    }
    first_ = false;
    out_ << line.str() << std::flush;
  }

  // A score of a group that is not complete is no score: shown as n/a, empty or null.
  void scores(const modul& m) {
    const bool cpu = m.vysledek[result::kQuicksort] && m.vysledek[result::kTransposition] &&
                     m.vysledek[result::kAddition] && m.vysledek[result::kMultiplication];
    bool gfx = true;
    for (int i = bench::kCpuTestCount; i < bench::kTestCount; ++i) gfx = gfx && m.vysledek[kMeasuredResults[i]];
    const std::string marks = std::to_string(static_cast<int32_t>(m.vysledek[result::kMarks]));
    const std::string marks_gfx = std::to_string(static_cast<int32_t>(m.vysledek[result::kMarksGfx]));
    if (f_ == Format::kText) {
      out_ << column("processor score", kKeyWidth + kLabelWidth)
           << (cpu ? column(marks, kRateWidth, true) : "n/a (needs the four processor tests)") << "\n"
           << column("graphics score", kKeyWidth + kLabelWidth)
           << (gfx ? column(marks_gfx, kRateWidth, true) : "n/a (needs the six drawing tests)") << "\n";
    } else if (f_ == Format::kCsv) {
      out_ << "cpu_score,processor score," << (cpu ? marks : "") << ",,,,,,\r\n"
           << "gfx_score,graphics score," << (gfx ? marks_gfx : "") << ",,,,,,\r\n";
    } else {
      out_ << "\n],\"scores\":{\"processor\":" << (cpu ? marks : "null") << ",\"graphics\":" << (gfx ? marks_gfx : "null")
           << "}}\n";
    }
    out_ << std::flush;
  }

 private:
  static std::string runs(size_t n) { return std::to_string(n) + (n == 1 ? " run" : " runs"); }
  std::ostream& out_;
  Format f_;
  bool first_ = true;
};

// The command line's side of a run: the chosen tests, each repeated, a countdown on a
// terminal, and each test printed once its last run is done.
class CommandLineHost : public bench::RunHost {
 public:
  CommandLineHost(Io& io, RunPrinter& printer, const bool (&chosen)[bench::kTestCount], int repeat)
      : io_(io), printer_(printer), chosen_(chosen), repeat_(repeat) {}
  bool wanted(int row) override { return chosen_[row]; }
  int repetitions() override { return repeat_; }
  void starting(int row, int n) override {
    if (!io_.out_is_terminal) return;
    std::string title = bench::kTests[row].key;
    if (repeat_ > 1) title += " (" + std::to_string(n) + "/" + std::to_string(repeat_) + ")";
    countdown_.emplace(io_.out, io_.bench, title);
  }
  void finished(const bench::Outcome& o) override {
    countdown_.reset();
    runs_.push_back(o);
    if (o.verdict != bench::Verdict::kSkipped && o.repetition < repeat_) return;
    reports.push_back(report_of(o.row, runs_));
    runs_.clear();
    printer_.test(reports.back());
  }
  std::vector<TestReport> reports;

 private:
  Io& io_;
  RunPrinter& printer_;
  const bool (&chosen_)[bench::kTestCount];
  int repeat_;
  std::optional<Countdown> countdown_;
  std::vector<bench::Outcome> runs_;
};

// Counted runs that differ this much from one another, relative to their median, are worth a
// warning even though none of them lost more than the allowed time to other programs.
constexpr double kMaxSpreadPercent = 5.0;

void warn_of_spread(const TestReport& t, std::ostream& err) {
  if (t.rates.size() < 2) return;
  const Spread s = spread_of(t.rates);
  const double width = static_cast<double>(s.max) - static_cast<double>(s.min);
  const double spread = s.median == 0 ? (width > 0 ? 100.0 : 0.0) : 100.0 * width / std::abs(double(s.median));
  if (spread <= kMaxSpreadPercent) return;
  err << "zorvan: warning: the counted runs of " << bench::kTests[t.row].key << " differ by " << percent_number(spread)
      << " % of their median (more than " << limit_text(kMaxSpreadPercent) << " %)\n";
}

Exit run_command(int argc, char** argv, Io& io) {
  Parsed p;
  if (auto f = parse(argc, argv, "run", kRunOptions, p)) return *f;
  if (p.has("--help")) {
    io.out << kRunHelp;
    return {};
  }
  Format format = Format::kText;
  if (auto f = parse_format(p, format)) return *f;

  int repeat = 1;
  if (auto r = p.value("--repeat")) {
    const bool digits = !r->empty() && r->size() <= 3 && r->find_first_not_of("0123456789") == std::string::npos;
    repeat = digits ? std::atoi(r->c_str()) : 0;
    if (repeat < 1 || repeat > kMaxRepeat) return usage("--repeat must be a whole number from 1 to 100, not '" + *r + "'");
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

  const std::optional<std::string> save = p.value("--save-module");
  for (const Field& f : kFields)
    if (!save && p.has(f.option)) return usage(std::string(f.option) + " describes a module: use it with --save-module");
  std::string texts[7];
  if (save) {
    // Checked before any test runs, so a missing field does not cost minutes of measuring.
    for (bool c : chosen)
      if (!c) return usage("--save-module needs all ten tests");
    if (save->empty()) return usage("--save-module needs a file name");
    std::string no_drawing;
    if (!io.bench.can_draw(no_drawing))
      return Exit{kExitFailure, "cannot save a module without the drawing tests: " + no_drawing};
    if (auto f = module_texts(p, io, texts)) return *f;
  }

  RunPrinter printer(io.out, format);
  printer.begin();
  CommandLineHost host(io, printer, chosen, repeat);
  bench::run_tests(io.bench, host);
  // This computer's record, as a run in the window leaves slot 0: a rate that did not count is 0.
  modul measured{};
  int ran = 0;
  std::vector<std::string> not_counted;
  for (const TestReport& t : host.reports) {
    if (!t.skipped.empty()) continue;
    ++ran;
    if (t.counted()) measured.vysledek[kMeasuredResults[t.row]] = static_cast<uint32_t>(spread_of(t.rates).median);
    else not_counted.push_back(std::string(bench::kTests[t.row].key) + " (" + why_not_counted(t) + ")");
  }
  spocitej_body_modulu(measured);
  printer.scores(measured);
  for (const TestReport& t : host.reports) warn_of_spread(t, io.err);

  if (ran == 0) return {kExitFailure, "no test could run"};
  if (save) {
    if (!not_counted.empty()) {
      std::string list;
      for (size_t i = 0; i < not_counted.size(); ++i) list += (i ? ", " : "") + not_counted[i];
      return Exit{kExitFailure, "module not saved: not counted: " + list};
    }
    if (!all_results_present(measured))
      return Exit{kExitFailure, "module not saved: every one of the ten tests needs a non-zero result"};
    if (!write_module(save->c_str(), texts, measured)) return Exit{kExitFailure, "cannot write the module " + *save};
    io.err << "Saved " << *save << "; please send it to " << email_autora << ". Thank you.\n";
  }
  return {};
}

// ---- zorvan report -------------------------------------------------------------------------

const char* const kReportHelp =
    "Usage: zorvan report [-r] [--format text|csv|json] MODULE...\n"
    "\n"
    "Shows module files side by side: the description, the ten rates and both scores.\n"
    "\n"
    "-r, --relative   show every rate and score of the second and later modules as a\n"
    "                 multiple of the first module's (\"-\" where the first has 0);\n"
    "                 JSON gives the figures and, under \"relative\", every module's ratios\n"
    "--format F       text (default), csv or json\n"
    "\n"
    "A module that cannot be opened is named on stderr and the others are still shown;\n"
    "the exit status is then 1.\n";

const std::vector<Option> kReportOptions = {
    {"--help", "-h", false}, {"--relative", "-r", false}, {"--format", nullptr, true}};

// The seven texts in file order: as the text table names them, and as CSV and JSON do (the
// options of `zorvan run` that set them).
const char* const kTextNames[7] = {"nickname", "name", "e-mail", "processor", "graphics card", "memory", "system"};
const char* const kTextKeys[7] = {"nickname", "name", "email", "cpu", "gpu", "memory", "os"};

struct Loaded {
  std::string path;
  modul m;
  std::string texts[7];  // UTF-8, without the line end the reader keeps
};

std::string text_of(const char* field) {
  std::string s(field);
  if (!s.empty() && s.back() == '\n') s.pop_back();
  return cp1250_to_utf8(s);
}

// The twelve numbers of a report: the ten rates in table order, then the two scores.
struct Row {
  std::string key;
  std::string label;
  int index;
};
std::vector<Row> number_rows() {
  std::vector<Row> rows;
  for (int i = 0; i < bench::kTestCount; ++i) rows.push_back({bench::kTests[i].key, bench::kTests[i].label, kMeasuredResults[i]});
  rows.push_back({"cpu_score", "processor score", result::kMarks});
  rows.push_back({"gfx_score", "graphics score", result::kMarksGfx});
  return rows;
}

// value / base to two decimals; nothing when the base is 0.
std::optional<std::string> ratio(uint32_t value, uint32_t base, bool is_score) {
  // Rates are written as signed numbers everywhere, scores are unsigned sums.
  const double v = is_score ? double(value) : double(int32_t(value));
  const double b = is_score ? double(base) : double(int32_t(base));
  if (b == 0) return std::nullopt;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v / b);
  return std::string(buf);
}

// A long path keeps its end, where the file's name is.
std::string path_tail(const std::string& p, size_t width) {
  const size_t n = utf8_length(p);
  if (n <= width) return p;
  return "…" + p.substr(utf8_prefix(p, n - (width - 1)).size());
}

std::string number(uint32_t v) { return std::to_string(static_cast<int32_t>(v)); }

void print_report(std::ostream& out, Format f, bool relative, const std::vector<Loaded>& mods) {
  const std::vector<Row> rows = number_rows();
  auto ratio_of = [&](size_t k, const Row& r) {
    return ratio(mods[k].m.vysledek[r.index], mods[0].m.vysledek[r.index],
                 r.index == result::kMarks || r.index == result::kMarksGfx);
  };
  // The first module of a relative table keeps its own figures: it is what the others are measured against.
  auto cell = [&](size_t k, const Row& r) -> std::optional<std::string> {
    if (!relative || k == 0) return number(mods[k].m.vysledek[r.index]);
    return ratio_of(k, r);
  };
  if (f == Format::kText) {
    constexpr size_t kNameWidth = 16, kMinColumn = 12, kMaxColumn = 32;
    size_t width = kMinColumn;
    for (const Loaded& l : mods) {
      for (const std::string& t : l.texts) width = std::max(width, utf8_length(t) + 2);
      width = std::max(width, utf8_length(l.path) + 2);
    }
    width = std::min(width, kMaxColumn);
    // Each line is one row: its name, then a cell per module; no blanks at its end.
    auto line = [&](const std::string& name, auto cell_text, bool numbers) {
      std::string l = column(name, kNameWidth);
      for (size_t k = 0; k < mods.size(); ++k) l += column(cell_text(k), width - 2, numbers) + "  ";
      l.erase(l.find_last_not_of(' ') + 1);
      out << l << "\n";
    };
    line("", [&](size_t k) { return path_tail(printable(mods[k].path), width - 2); }, false);
    for (int t = 0; t < 7; ++t) line(kTextNames[t], [&](size_t k) { return printable(mods[k].texts[t]); }, false);
    for (const Row& r : rows) line(r.key, [&](size_t k) { return cell(k, r).value_or("-"); }, true);
  } else if (f == Format::kCsv) {
    out << "file";
    for (const char* n : kTextKeys) out << "," << n;
    for (const Row& r : rows) out << "," << r.key;
    out << "\r\n";
    for (size_t k = 0; k < mods.size(); ++k) {
      out << csv_field(mods[k].path);
      for (const std::string& t : mods[k].texts) out << "," << csv_field(t);
      for (const Row& r : rows) out << "," << cell(k, r).value_or("");
      out << "\r\n";
    }
  } else {
    out << "{\"relative\":" << (relative ? "true" : "false") << ",\"modules\":[";
    for (size_t k = 0; k < mods.size(); ++k) {
      out << (k ? ",\n" : "\n") << "{\"file\":" << json_string(mods[k].path);
      for (int t = 0; t < 7; ++t) out << "," << json_string(kTextKeys[t]) << ":" << json_string(mods[k].texts[t]);
      out << ",\"results\":{";
      for (size_t i = 0; i < rows.size(); ++i) out << (i ? "," : "") << json_string(rows[i].key) << ":" << number(mods[k].m.vysledek[rows[i].index]);
      out << "}";
      if (relative) {
        out << ",\"relative\":{";
        for (size_t i = 0; i < rows.size(); ++i) out << (i ? "," : "") << json_string(rows[i].key) << ":" << ratio_of(k, rows[i]).value_or("null");
        out << "}";
      }
      out << "}";
    }
    out << "\n]}\n";
  }
}

Exit report_command(int argc, char** argv, Io& io) {
  Parsed p;
  if (auto f = parse(argc, argv, "report", kReportOptions, p)) return *f;
  if (p.has("--help")) {
    io.out << kReportHelp;
    return {};
  }
  Format format = Format::kText;
  if (auto f = parse_format(p, format)) return *f;
  if (p.operands.empty()) return usage("report needs at least one module file");

  std::vector<Loaded> mods;
  int status = kExitOk;
  for (const std::string& path : p.operands) {
    Loaded l{path, {}, {}};
    if (!read_module(path.c_str(), l.m)) {
      io.err << "zorvan: cannot open the module " << path << "\n";
      status = kExitFailure;
      continue;
    }
    spocitej_body_modulu(l.m);
    const char* fields[7] = {l.m.prezdivka, l.m.jmeno, l.m.email, l.m.procesor, l.m.gfxkarta, l.m.pamet, l.m.system};
    for (int t = 0; t < 7; ++t) l.texts[t] = text_of(fields[t]);
    mods.push_back(l);
  }
  if (!mods.empty()) print_report(io.out, format, p.has("--relative"), mods);
  // Each module that could not be opened has been named already.
  return {status, ""};
}

// ---- zorvan --------------------------------------------------------------------------------

const char* const kHelp =
    "Usage: zorvan                     open the benchmark window\n"
    "       zorvan run [TESTS...] ...  run tests on this computer and print their rates\n"
    "       zorvan report MODULE...    show module files side by side\n"
    "       zorvan --help | --version\n"
    "\n"
    "'zorvan run --help' and 'zorvan report --help' tell the options of each command.\n";

Exit dispatch(int argc, char** argv, Io& io) {
  const std::string first = argv[1];
  if (first == "run") return run_command(argc - 2, argv + 2, io);
  if (first == "report") return report_command(argc - 2, argv + 2, io);
  if (first == "--help" || first == "-h" || first == "help") {
    io.out << kHelp;
    return {};
  }
  if (first == "--version") {
    io.out << "zorvan " << ZORVAN_VERSION << "\n";
    return {};
  }
  if (!first.empty() && first[0] == '-') return usage("unknown option '" + first + "' (see 'zorvan --help')");
  return usage("unknown command '" + first + "' (commands: run, report; see 'zorvan --help')");
}

}  // namespace

int cli_main(int argc, char** argv, Io& io) {
  const Exit e = argc < 2 ? usage("no command given (see 'zorvan --help')") : dispatch(argc, argv, io);
  io.out << std::flush;
  if (!e.message.empty()) io.err << "zorvan: " << e.message << "\n" << std::flush;
  return e.status;
}

}  // namespace cli
