/*
 * Turns the parsed command line of `zorvan run` into a RunRequest and refuses what cannot work
 * before any test is run. run_command calls read_repetitions, choose_tests and check_module in
 * that order; each returns nothing to go on, or an Exit that ends the command. check_module has to
 * come after choose_tests because it reads the chosen flags. It finishes in describe, which fills
 * in the module's texts and the detected machine that the run later uses for its header and its
 * record. The option table and the help text stand here too and must agree with these checks.
 */
#include "cli/run_request.h"

#include <cstdlib>

#include "bench/bench_table.h"
#include "bench/mereni.h"
#include "bench/outcome.h"
#include "bench/runner.h"
#include "bench/steadiness.h"
#include "cli/format.h"
#include "db/cp1250.h"
#include "db/history.h"
#include "db/machine.h"
#include "db/module_file.h"
#include "platform/translation.h"

namespace cli {
namespace {

// The limit is also written out in the error message of read_repetitions and in the help, and the
// parser takes at most three digits; a new limit has to be changed in all these places.
constexpr int kMaxRepeat = 100;  // a hundred ten-second runs is already over sixteen minutes
// read_repetitions accepts exactly one character, so a limit above 9 would need a different check
// there, not just another number here. The help spells out the range as well.
constexpr int kMaxRetries = 9;

// The tests' keys, in the order of the test table, of one group or of all.
std::string key_list(std::optional<bench::Group> group = std::nullopt) {
  std::string s;
  for (const bench::Test& t : bench::kTests)
    if (!group || t.group == *group) s += (s.empty() ? "" : ", ") + std::string(t.key);
  return s;
}

// A key `cpu` gives `--cpu`. kRunOptions lists the options by hand, so a text added to
// kModuleTexts needs its option there too.
std::string option_of(const ModuleText& t) { return std::string("--") + t.key; }

// The seven texts of the module in Windows-1250, in file order, as the window's boxes would
// hold them. Saving needs a nickname and every required text; a run that saves nothing takes
// what it finds.
std::optional<Exit> describe(const Parsed& p, Io& io, bool saving, RunRequest& run) {
  // An alias for the array inside the request: what is written to it below is what the header
  // shows and what write_module saves.
  std::string* texts = run.texts;
  // Looks at every given text before the computer is examined, so a line break in any of them is
  // refused first.
  for (const ModuleText& t : kModuleTexts) {
    if (auto v = p.value(option_of(t).c_str()); v && v->find_first_of("\r\n") != std::string::npos)
      return usage(option_of(t) + " must be one line");
  }
  // value_or makes a missing nickname and an empty one the same case.
  if (saving && p.value("--nickname").value_or("").empty()) return usage("--save-module needs --nickname");
  // Done also when nothing is saved, because the run's record identifies the computer by
  // run.machine.
  run.machine = detect_machine(io.machine_root);
  const MachineTexts detected = machine_texts(run.machine);
  // kModuleTexts, the detected texts and run.texts share one index, so their order must stay the
  // same.
  for (int i = 0; i < kModuleTextCount; ++i) {
    const ModuleText& t = kModuleTexts[i];
    std::optional<std::string> text = p.value(option_of(t).c_str());
    // A given text wins over the detected one even when it is empty. With a save, a required text
    // given as an empty string is thus refused below and not quietly replaced.
    if (!text && detected[i]) {
      text = *detected[i];
      // This is a failure and not a usage error: the command line was well formed, but the
      // computer did not yield the text. The message names the option that supplies it.
      if (saving && t.required && text->empty())
        return failure(std::string("cannot find out the ") + t.what + " of this computer; give it with " +
                       option_of(t));
    }
    if (saving && t.required && text->empty()) return usage(option_of(t) + " must not be empty");
    // The cut comes before the conversion because utf8_prefix works on UTF-8, which the
    // Windows-1250 text no longer is. An optional text that was neither given nor detected becomes
    // empty.
    texts[i] = utf8_to_cp1250(utf8_prefix(text.value_or(""), static_cast<size_t>(t.limit)));
  }
  return std::nullopt;
}

// The save's own checks before anything is measured: its links, what stands at the name, and a
// temporary file of the save's own name made and removed in the folder.
std::optional<Exit> try_save_path(const std::string& path) {
  // The results are not known yet, so the trial is given the largest size of a module instead of a
  // real one. It does not replace the check at the real write, which can still fail after the
  // tests and is reported by finish.
  const FileResult r = try_saving(path, {}, largest_module_bytes());
  if (!r.ok()) return failure(path + ": " + file_problem_text(r));
  return std::nullopt;
}

}  // namespace

// Figures built in from constants, such as the interference limit and the test count, follow the
// code by themselves. Others are plain text and must be edited by hand: the ranges of --repeat and
// --retries, the 5 % spread that run_command.cpp warns about, and the lengths of the module's
// texts.
std::string run_help() {
  return std::string() +
         "Usage: zorvan run [TESTS...] [--repeat N] [--retries N] [--no-wait]\n"
         "                  [--format text|csv|json]\n"
         "                  [--save-module FILE --nickname NICK [--name NAME] [--email ADDRESS]\n"
         "                   [--cpu TEXT] [--gpu TEXT] [--memory TEXT] [--os TEXT]]\n"
         "\n"
         "Runs the named tests for " +
         count_word(bench::kDelkaMereniMs / 1000) +
         " seconds each, in the window's order, and prints each rate\n"
         "in operations per second as it comes, then the processor and graphics scores. Before\n"
         "them stand the program's version, the start time and the description of this computer.\n"
         "\n"
         "Beside each rate stands its interference: the share of the test's time during which\n"
         "other programs kept it (and, for a drawing test, the X server) from a processor, time\n"
         "a quota held back the program's processor time, and other programs' time on the same\n"
         "processor cores. Above " +
         bench::limit_text(bench::kMaxInterferencePercent) +
         " % the rate is not counted, as in the window, nor is the rate\n"
         "of a drawing test whose window was covered even in part, nor of a processor test whose\n"
         "program was stopped for more than " +
         bench::limit_text(bench::kMaxStoppedPercent) +
         " % of its time.\n"
         "\n"
         "Each test also keeps its pace: its rate in every quarter second. A test counts only\n"
         "when it ran at one speed throughout, its slowest quarter second at least " +
         bench::limit_text(bench::kMinSteadyPercentCpu) +
         " %\n"
         "of its fastest (" +
         bench::limit_text(bench::kMinSteadyPercentDrawing) +
         " % for a drawing test); a steady test counts however fast it\n"
         "was. Every test shows its measured rate, its steadiness and its pace, also when it\n"
         "did not count; a result, a score or a module holds only rates that counted. Text\n"
         "names them result, measured, steady and load (the interference) and draws the pace\n"
         "beneath, in block characters where the locale is UTF-8, else in ASCII; CSV has no\n"
         "pace; JSON also lists every try.\n"
         "\n"
         "Before each test the run waits, 30 s at most in all, until other programs leave the\n"
         "processor (never for a limit on this program's processor time, which waiting does not\n"
         "lift: the test runs and is judged), nor with --no-wait. A test that other programs, a\n"
         "stop or a wandering pace disturbed runs again, until " +
         std::to_string(bench::kUnsteadyTriesOfAWanderingMachine) +
         " tries in a row wandered:\n"
         "then the machine cannot hold still, stderr says so once, and no test is tried again.\n"
         "The output names the X server's process and the processors' frequency scaling where\n"
         "they are known.\n"
         "\n"
         "Every run, counted or not, is kept in this computer's record\n"
         "($XDG_STATE_HOME/zorvan/history.jsonl, else ~/.local/state/zorvan/; see 'zorvan history\n"
         "--help'). A counted result more than " +
         bench::limit_text(history::kMarginPercent) +
         " % below this computer's best on record has a note\n"
         "beside it (\"N % below this computer's best of DATE\"), and still counts. A record that\n"
         "cannot be used (a folder of another user, or one that others may write) is said in\n"
         "one line on stderr, and the run measures as ever.\n"
         "\n"
         "TESTS     " +
         key_list(bench::Group::kProcessor) +
         " (the group 'cpu'),\n"
         "          " +
         key_list(bench::Group::kDrawing) +
         " (the group 'gfx');\n"
         "          all " +
         count_word(bench::kTestCount) +
         " when none is named. Drawing tests need an X display; without one\n"
         "          they are reported as skipped and the others still run.\n"
         "--repeat N            run each test N times (1 to 100); the median of the counted runs\n"
         "                      is the result (the lower middle one for an even count), min and\n"
         "                      max are shown; runs that differ by more than 5 % of the median\n"
         "                      are a warning on stderr\n"
         "--retries N           how often a disturbed test runs again (0 to 9, default 2, as in\n"
         "                      the window)\n"
         "--no-wait             run each test at once, without waiting for quiet first; the load\n"
         "                      during the test still decides whether it counts\n"
         "--format F            text (default), csv or json; stdout holds nothing else, and the\n"
         "                      countdown (the test's place in the run, its seconds left and\n"
         "                      the run's expected time left) goes to stderr on a terminal\n"
         "--save-module FILE    write a module file of the results, as '" +
         printable(tr("Uložit modul...")) +
         "' does;\n"
         "                      needs all " +
         count_word(bench::kTestCount) +
         " tests counted with non-zero results; its folder\n"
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
         "3 when some did not count (each is named with the reason; so on a machine that cannot\n"
         "hold still), 1 when no test could run or the module was not saved, 2 for a wrong\n"
         "command line, 130 or 143 when interrupted.\n";
}

// The second field is a short form, which only --help has; the third says whether the option takes
// a value. The functions below ask for options by these exact spellings, so a renamed option must
// be renamed there too.
const std::vector<Option> kRunOptions = {
    {"--help", "-h", false},       {"--repeat", nullptr, true}, {"--retries", nullptr, true},
    {"--no-wait", nullptr, false}, {"--format", nullptr, true}, {"--save-module", nullptr, true},
    {"--nickname", nullptr, true}, {"--name", nullptr, true},   {"--email", nullptr, true},
    {"--cpu", nullptr, true},      {"--gpu", nullptr, true},    {"--memory", nullptr, true},
    {"--os", nullptr, true},
};

std::optional<Exit> read_repetitions(const Parsed& p, RunRequest& run) {
  if (auto r = p.value("--repeat")) {
    // The length is checked before atoi, which keeps the number within 0 to 999 and out of
    // overflow. "007" passes as 7, while "1000" fails by its length and "-5" by its sign.
    const bool digits = !r->empty() && r->size() <= 3 && r->find_first_not_of("0123456789") == std::string::npos;
    // Text that is not a number becomes 0, which the range check below refuses, so one message
    // serves both cases.
    run.repeat = digits ? std::atoi(r->c_str()) : 0;
    if (run.repeat < 1 || run.repeat > kMaxRepeat)
      return usage("--repeat must be a whole number from 1 to 100, not '" + *r + "'");
  }
  if (auto r = p.value("--retries")) {
    // One character only: "2" gives 2, while "10", "02" and an empty value are refused. Leading
    // zeros are thus allowed for --repeat but not here.
    const bool digit = r->size() == 1 && (*r)[0] >= '0' && (*r)[0] - '0' <= kMaxRetries;
    if (!digit)
      return usage("--retries must be a whole number from 0 to " + std::to_string(kMaxRetries) + ", not '" + *r + "'");
    run.retries = (*r)[0] - '0';
  }
  run.wait_for_quiet = !p.has("--no-wait");
  return std::nullopt;
}

// Flags are only set here and never cleared, so run.chosen must come in all false. Since they are
// kept by table row, the order of the names on the command line is lost.
std::optional<Exit> choose_tests(const Parsed& p, RunRequest& run) {
  for (const std::string& name : p.operands) {
    bool known = false;
    for (int i = 0; i < bench::kTestCount; ++i) {
      // A name may be a test's key or a group. The groups are told apart by draws(), so "gfx"
      // matches each row that draws and "cpu" each of the others.
      const bool match = name == bench::kTests[i].key || (name == "cpu" && !bench::kTests[i].draws()) ||
                         (name == "gfx" && bench::kTests[i].draws());
      // Joining with the earlier value lets names overlap: "cpu" followed by the key of a
      // processor test still chooses that test once.
      run.chosen[i] = run.chosen[i] || match;
      known = known || match;
    }
    // `known` covers one name at a time, so a wrong name is refused even when others beside it
    // matched.
    if (!known) return usage("unknown test '" + name + "' (tests: " + key_list() + "; groups: cpu, gfx)");
  }
  // Tests the operands and not the flags: naming nothing means the whole table.
  if (p.operands.empty())
    for (bool& c : run.chosen) c = true;
  return std::nullopt;
}

// The checks that need only the command line come first, then the trial in the folder, then the
// display. The nickname and the texts are judged last, in describe, so a missing nickname is
// reported only after the folder has been tried.
std::optional<Exit> check_module(const Parsed& p, Io& io, RunRequest& run) {
  run.save = p.value("--save-module");
  const std::optional<std::string>& save = run.save;
  // Without a save these options would have no effect, so they are refused instead of being
  // ignored.
  for (const ModuleText& t : kModuleTexts)
    if (!save && p.has(option_of(t).c_str()))
      return usage(option_of(t) + " describes a module: use it with --save-module");
  if (save) {
    // Looks at the flags and not at the names given, so "cpu gfx" is as good as naming no test.
    for (bool c : run.chosen)
      if (!c) return usage("--save-module needs all " + count_word(bench::kTestCount) + " tests");
    if (save->empty()) return usage("--save-module needs a file name");
  }
  // Creates and removes a file, so it waits until the checks above have passed.
  if (save)
    if (auto f = try_save_path(*save)) return *f;
  // A module needs the drawing tests: without a display it is refused before anything is measured.
  bool draws = false;
  // True when at least one chosen test draws; a run of processor tests alone never asks for the
  // display.
  for (int i = 0; i < bench::kTestCount; ++i) draws = draws || (run.chosen[i] && bench::kTests[i].draws());
  std::string no_drawing;
  // `save` is tested last, so can_draw is also called for a plain run with drawing tests; moving
  // it forward would skip that call. Without a save, a missing display is no error here, and the
  // drawing tests are reported as skipped later.
  if (draws && !io.bench.can_draw(no_drawing) && save)
    return failure("cannot save a module without the drawing tests: " + no_drawing);
  // Called for every run, saved or not, because it also fills run.machine.
  return describe(p, io, save.has_value(), run);
}

}  // namespace cli
