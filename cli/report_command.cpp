// `zorvan report`: modules read as the window reads them, each failure and each file that does
// not look like a module named on stderr, and a reporter for stdout.
#include <algorithm>
#include <ostream>

#include "bench/tests.h"
#include "cli/commands.h"
#include "cli/format.h"
#include "cli/module_source.h"
#include "zorvan_version.h"

namespace cli {
namespace {

// Put together at run time because the number of rates comes from the test table and so follows it
// when a test is added.
std::string report_help() {
  return "Usage: zorvan report [-r] [--format text|csv|json|html] MODULE...\n"
         "\n"
         "Shows module files side by side: the description, the " +
         count_word(bench::kTestCount) +
         " rates and both scores.\n"
         "A MODULE of '-' is read from standard input.\n"
         "\n"
         "-r, --relative   also give every rate and score as a ratio to the first module's\n"
         "                 (none where the first has 0): in text in brackets after each\n"
         "                 figure, in csv and json beside it, in html as a percentage\n"
         "                 beside each bar\n"
         "--format F       text (default), csv, json, or html: one page of bar charts that\n"
         "                 needs nothing else to open\n"
         "                 (zorvan report --format html *.zvn > report.html)\n"
         "\n"
         "Text keeps within the terminal's width (COLUMNS, else the terminal's, else 80):\n"
         "modules side by side while they fit, else one module a line. In csv a text of a\n"
         "module that begins with = + - @, a tab or a CR gets an apostrophe in front, so\n"
         "that a spreadsheet shows it as text and never runs it as a formula.\n"
         "\n"
         "A module that cannot be read, or is empty, is named on stderr with the reason\n"
         "and the others are still shown; the exit status is then 1. A file that does not\n"
         "look like a module is shown as the window would load it, with a warning on stderr.\n";
}

// The last value says whether the option takes an argument, which here is true of --format alone;
// it also has no short form.
const std::vector<Option> kReportOptions = {
    {"--help", "-h", false}, {"--relative", "-r", false}, {"--format", nullptr, true}};

}  // namespace

Exit report_command(int argc, char** argv, Io& io) {
  Parsed p;
  Format format;
  // A value returned here means the command is already decided, and it ends with that. The help
  // text is a temporary that lives only until this call returns, so its pointer must not be kept.
  if (auto e = begin_command({"report", kReportOptions, report_help().c_str(), true}, argc, argv, io.out, p, format))
    return *e;
  if (p.operands.empty()) return usage("report needs at least one module file (or '-' for standard input)");
  // The first read takes standard input to its end, so a second "-" would find nothing and be
  // reported as empty.
  if (std::count(p.operands.begin(), p.operands.end(), "-") > 1)
    return usage("standard input ('-') can be read only once");

  std::vector<ModuleView> mods;
  int status = kExitOk;
  // One bad module does not stop the others: it is named on stderr, sets the exit status and is
  // skipped. The order of the operands is kept, and the first module that could be read becomes
  // the base of the ratios.
  for (const std::string& path : p.operands) {
    // Messages name the path as the user gave it, made printable for the terminal.
    const std::string shown = printable(path);
    std::string bytes;
    if (auto why = read_module_bytes(path, io.stdin_fd, io.fifo_quiet_limit_ms, bytes)) {
      io.err << "zorvan: " << shown << ": " << *why << "\n";
      status = kExitFailure;
      continue;
    }
    // Only a warning: the module is still shown and the exit status stays as it was.
    if (auto problem = shape_problem(bytes))
      io.err << "zorvan: " << shown << ": does not look like a module (" << *problem << ")\n";
    ModuleView m;
    // The path is stored as given and not in its printable form, so each reporter can escape it in
    // the way its format needs.
    m.file = path;
    m.record = module_from_bytes(bytes);
    // The texts come from the record and not from the raw bytes, so they show what the module
    // reader made of the file.
    m.texts = texts_of_record(m.record);
    mods.push_back(std::move(m));
  }
  // When no module could be read, stdout stays empty, with no document that lists nothing.
  if (!mods.empty()) {
    // The values are matched to Header's members by position, so a member added or moved there
    // must be followed here. The empty ones are facts that belong to a run: its start, X server,
    // frequency scaling, interference and screen.
    const Header header{kZorvanVersion, "report",     std::nullopt, p.has("--relative"),
                        std::nullopt,   std::nullopt, std::nullopt, std::nullopt};
    make_reporter(format, io.out, io.columns())->report(header, mods);
  }
  // Each module that could not be read has been named already.
  return {status, ""};
}

}  // namespace cli
