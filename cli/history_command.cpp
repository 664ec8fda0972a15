// `zorvan history`: this computer's record, every run of the window and of `zorvan run`, listed
// or drawn by a reporter, and emptied when asked.
#include <unistd.h>

#include <ostream>

#include "cli/commands.h"
#include "cli/format.h"
#include "cli/run_history.h"
#include "db/history.h"
#include "zorvan_version.h"

namespace cli {
namespace {

// The limits in this text are read from the history module's own constants, so it follows them
// when they change. The byte bound goes through whole division: a bound of 1.5 MiB would read as
// 1.
std::string history_help() {
  return "Usage: zorvan history [--format text|csv|json|html] [--forget [--yes]]\n"
         "\n"
         "Lists this computer's record: every run of the window and of 'zorvan run', oldest\n"
         "first, each with the computer it measured and, for every test that ran, its result\n"
         "when it counted, else why not, and the evidence either way (measured rate, steadiness,\n"
         "load and pace). A counted result that is the best on record for this computer is\n"
         "marked; one more than " +
         bench::limit_text(history::kMarginPercent) +
         " % below the best before it has a note. The computer is the\n"
         "same while its machine id, processor, memory, kernel and the program's version are;\n"
         "for drawing tests also its graphics card, X server and screen.\n"
         "\n"
         "The record is $XDG_STATE_HOME/zorvan/history.jsonl (~/.local/state/zorvan/ without\n"
         "XDG_STATE_HOME), one line of JSON a run; it keeps the newest " +
         std::to_string(history::Bound{}.runs) + " runs within " +
         std::to_string(history::Bound{}.bytes / (1024 * 1024)) +
         " MiB.\n"
         "\n"
         "--format F   text (default), csv, json, or html: one page with a plot of each\n"
         "             test over time, counted results filled, the others hollow at the\n"
         "             rate they measured, the best ringed\n"
         "--forget     empty the record, after a question on a terminal\n"
         "--yes        with --forget: without the question (needed when standard input is no\n"
         "             terminal)\n";
}

// Of these options only --format takes a value. That --yes needs --forget is checked in
// history_command, not by this table.
const std::vector<Option> kHistoryOptions = {
    {"--help", "-h", false}, {"--format", nullptr, true}, {"--forget", nullptr, false}, {"--yes", nullptr, false}};

// A line from standard input, at most a few bytes of it: the answer to a question.
std::string answer(int fd) {
  // Reading byte by byte leaves whatever follows the newline unread. End of input or a failed read
  // ends the line too, so the caller may get an empty answer, which it takes as a no.
  std::string line;
  char c;
  while (line.size() < 64 && read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

// With --yes the record is not read first, so one that cannot be read still gets as far as
// history::forget. Without it, the record must be readable and the answer a yes before anything is
// changed.
Exit forget(const std::string& file, const Parsed& p, Io& io) {
  if (!p.has("--yes")) {
    if (!io.in_is_terminal)
      return usage("--forget asks before it empties the record, and standard input is no terminal; add --yes");
    history::Record record;
    const FileResult r = history::read(file, record);
    if (!r.ok()) return failure(file + ": " + file_problem_text(r));
    // The flush puts the question on the screen before answer() blocks, since read() on the
    // descriptor flushes no stream.
    io.err << "Forget the " << record.runs.size() << (record.runs.size() == 1 ? " run" : " runs") << " on record in "
           << printable(file) << "? [y/N] " << std::flush;
    const std::string a = answer(io.stdin_fd);
    // The match is exact: "Yes", " y" and an empty line all keep the record, and the command then
    // ends as a failure.
    if (a != "y" && a != "Y" && a != "yes") return failure("nothing was forgotten");
  }
  if (const FileResult r = history::forget(file); !r.ok()) return failure(file + ": " + file_problem_text(r));
  io.err << "The record " << printable(file) << " is empty.\n";
  return {};
}

// What the reporters print of the record: each run's tests with the best marked, and each
// counted result set beside the best before it, as the run itself set it.
HistoryView view_of(const std::string& file, const history::Record& record) {
  // Each HistoryRun points into record.runs, so the record must outlive the view and its runs must
  // not be moved or changed meanwhile.
  HistoryView view{kZorvanVersion, file, {}};
  // Holds the runs before the current one, which joins at the end of its turn and so is never
  // compared with itself. With counted results 100, 120, 110 on one computer, the third is set
  // against 120, while the best mark is sought in the whole record.
  std::vector<history::RunRecord> earlier;
  for (const history::RunRecord& run : record.runs) {
    HistoryRun r{&run, iso8601_local(static_cast<std::time_t>(run.time)), {}, std::nullopt, {}};
    const std::string texts[] = {"", "", "", run.computer.cpu, run.computer.gpu, run.computer.memory, run.computer.os};
    // The array above has seven entries, so kModuleTextCount must not exceed that.
    for (int i = 0; i < kModuleTextCount; ++i) r.machine.texts[i] = texts[i];
    if (run.screen) r.screen = bench::ScreenSize{run.screen->width, run.screen->height, run.screen->depth};
    for (const history::TestRecord& t : run.tests) {
      const bench::Test* test = test_of_key(t.test);
      if (!test) continue;  // a test this version does not have
      HistoryTest h{summary_of(*test, t), false, std::nullopt};
      if (t.counted) {
        const std::optional<history::Best> best = history::best_of(record.runs, run, t.test, test->draws());
        // The time is compared as well as the result, so when two runs at different times both
        // reached 500, only the one best_of picked is marked.
        h.best = best && best->result == t.result && best->time == run.time;
        h.below = history::below_best(earlier, run, t.test, test->draws(), t.result);
      }
      r.tests.push_back(std::move(h));
    }
    view.runs.push_back(std::move(r));
    earlier.push_back(run);
  }
  return view;
}

}  // namespace

Exit history_command(int argc, char** argv, Io& io) {
  Parsed p;
  Format format;
  // Kept in a variable because begin_command gets a bare pointer into it.
  const std::string help = history_help();
  if (auto e = begin_command({"history", kHistoryOptions, help.c_str(), true}, argc, argv, io.out, p, format))
    return *e;
  if (!p.operands.empty()) return usage("history takes no operands (see 'zorvan history --help')");
  if (p.has("--yes") && !p.has("--forget")) return usage("--yes goes with --forget");
  const std::string& file = io.history_file;
  if (file.empty())
    return failure("this computer's record has no place: neither XDG_STATE_HOME nor a home folder is known");
  if (p.has("--forget")) return forget(file, p, io);
  history::Record record;
  if (const FileResult r = history::read(file, record); !r.ok()) return failure(file + ": " + file_problem_text(r));
  // The warning goes to the error stream, so CSV or JSON on standard output stays parseable, and
  // the runs that could be read are still shown.
  if (record.skipped) io.err << "zorvan: " << skipped_lines_warning(file, record) << "\n";
  const HistoryView view = view_of(file, record);
  if (format == Format::kText)
    make_text_run_reporter(io.out, io.utf8)->history(view);
  else
    make_reporter(format, io.out, io.columns())->history(view);
  return {};
}

}  // namespace cli
