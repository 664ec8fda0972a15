/*
 * Compares a run's results with earlier runs on this computer and adds the run to the same record.
 * The RunHistory constructor reads the record once, below_best compares with that copy while the
 * tests go on, and keep appends the run at the end. When the record cannot be read, one flag makes
 * below_best return nothing and keep do nothing, so callers need no checks of their own. The free
 * functions turn a test's summary into its stored entry and back, and word the comparison for the
 * command line and the window.
 */
#include "cli/run_history.h"

#include <ostream>

#include "bench/bench_table.h"
#include "bench/outcome.h"
#include "cli/format.h"
#include "platform/translation.h"
#include "zorvan_version.h"

namespace cli {
namespace {

// Keeps a figure and its percent sign on one line.
const char* const kNbsp = "\u00a0";

// The window writes a share below the best in whole percent, rounded up, as its status does.
std::string window_percent(double p) { return std::to_string(bench::shown_percent(p)) + kNbsp + "%"; }

// For 5 March 2026, tm_mon is 2 and tm_year is 126, so the text before translation is "5. 3.
// 2026", without leading zeros.
std::string window_date(int64_t time) {
  const std::time_t t = static_cast<std::time_t>(time);
  std::tm local{};
  localtime_r(&t, &local);
  // TRANSLATORS: a day as the window writes it; {day}, {month} and {year} are numbers.
  return filled(tr("{day}. {month}. {year}"), {{"{day}", std::to_string(local.tm_mday)},
                                               {"{month}", std::to_string(local.tm_mon + 1)},
                                               {"{year}", std::to_string(local.tm_year + 1900)}});
}

}  // namespace

// Only neighbouring outcomes of the same row are joined: rows 0, 0, 2 give two summaries, the
// first of two repetitions, while rows 0, 2, 0 would give three. No outcomes give no summaries.
std::vector<bench::TestSummary> summaries_of(const std::vector<bench::Outcome>& outcomes) {
  std::vector<bench::TestSummary> tests;
  for (size_t begin = 0, end; begin < outcomes.size(); begin = end) {
    for (end = begin + 1; end < outcomes.size() && outcomes[end].row == outcomes[begin].row;) ++end;
    tests.push_back(bench::summarise(
        bench::kTests[outcomes[begin].row],
        {outcomes.begin() + static_cast<std::ptrdiff_t>(begin), outcomes.begin() + static_cast<std::ptrdiff_t>(end)}));
  }
  return tests;
}

// Returns the bare sentence; the RunHistory constructor adds the program's name before it and the
// line end after it.
std::string skipped_lines_warning(const std::string& file, const history::Record& record) {
  return printable(file) + ": " + std::to_string(record.skipped) +
         (record.skipped == 1 ? " line that is no run of this record was"
                              : " lines that are no runs of this record were") +
         " skipped (the first is line " + std::to_string(record.first_skipped) + ")";
}

// The pointer leads into bench::kTests, so the caller does not own it and must check it for null
// before use.
const bench::Test* test_of_key(const std::string& key) {
  for (const bench::Test& t : bench::kTests)
    if (key == t.key) return &t;
  return nullptr;
}

// Holds a reference to `err`, which must outlive the object because keep may still write to it.
RunHistory::RunHistory(std::string file, RunFacts facts, std::ostream& err) : file_(std::move(file)), err_(err) {
  now_.time = facts.started;
  now_.version = kZorvanVersion;
  now_.from = facts.from;
  now_.computer = std::move(facts.computer);
  now_.x_server = std::move(facts.x_server);
  if (facts.screen) now_.screen = history::Screen{facts.screen->width, facts.screen->height, facts.screen->depth};
  if (file_.empty()) {
    usable_ = false;
    err_ << "zorvan: this computer's record is not kept: neither XDG_STATE_HOME nor a home folder is known\n";
    return;
  }
  // The record is read only here, and keep appends to the file without touching record_, so this
  // object never compares a run with itself.
  const FileResult r = history::read(file_, record_);
  if (!r.ok()) {
    usable_ = false;
    err_ << "zorvan: this computer's record is not kept: " << printable(file_) << ": " << file_problem_text(r) << "\n";
    return;
  }
  // Skipped lines leave usable_ set: the runs that could be read still serve for comparison, and
  // the new run is still appended.
  if (record_.skipped) err_ << "zorvan: " << skipped_lines_warning(file_, record_) << "\n";
}

std::optional<history::BelowBest> RunHistory::below_best(const bench::Test& test, int32_t result) const {
  if (!usable_) return std::nullopt;
  return history::below_best(record_.runs, now_, test.key, test.draws(), result);
}

// A test that did not count has no result to set beside the best; test_record stores none for it
// either.
std::optional<history::BelowBest> RunHistory::below_best(const bench::TestSummary& t) const {
  if (t.status != bench::TestStatus::kCounted) return std::nullopt;
  return below_best(*t.test, t.result);
}

void RunHistory::keep(const std::vector<bench::TestSummary>& tests, std::optional<double> machine_unsteady) {
  if (!usable_) return;
  // Works on a copy, so now_ keeps its X server and screen when they are cleared below.
  history::RunRecord run = now_;
  run.machine_unsteady = machine_unsteady;
  // Becomes true only for a drawing test that has an entry. A run whose drawing tests were all
  // skipped is therefore kept without X server and screen.
  bool draws = false;
  for (const bench::TestSummary& t : tests)
    if (std::optional<history::TestRecord> r = test_record(t)) {
      run.tests.push_back(std::move(*r));
      draws = draws || t.test->draws();
    }
  if (run.tests.empty()) return;
  // The X server and the screen tell only of drawing tests.
  if (!draws) {
    run.x_server.clear();
    run.screen.reset();
  }
  // A failure is only reported: keep returns nothing, so it cannot change the exit status, and
  // `zorvan run` has printed its scores by then.
  if (const FileResult r = history::append(file_, run); !r.ok())
    err_ << "zorvan: this run was not kept in this computer's record: " << printable(file_) << ": "
         << file_problem_text(r) << "\n";
}

// summary_of does the reverse, so a field added to the entry has to be carried in both functions.
std::optional<history::TestRecord> test_record(const bench::TestSummary& t) {
  if (t.status == bench::TestStatus::kSkipped) return std::nullopt;
  history::TestRecord r;
  r.test = t.test->key;
  r.counted = t.status == bench::TestStatus::kCounted;
  // An entry holds either the result with its range or the reason it did not count. The measured
  // rate, steadiness, interference and pace are stored in both cases.
  if (r.counted) {
    r.result = t.result;
    r.min = t.min;
    r.max = t.max;
  } else {
    r.reason = t.reason;
  }
  r.runs = t.runs;
  r.tries_not_counted = t.tries_not_counted;
  r.measured = t.measured;
  r.steadiness = t.steadiness;
  r.interference = t.interference;
  r.pace = t.pace;
  return r;
}

// The summary keeps a pointer to `test`, which must outlive it, as the entries of bench::kTests
// do. The status is never kSkipped, because test_record makes no entry for a skipped test.
bench::TestSummary summary_of(const bench::Test& test, const history::TestRecord& r) {
  bench::TestSummary t;
  t.test = &test;
  t.status = r.counted ? bench::TestStatus::kCounted : bench::TestStatus::kNotCounted;
  if (r.counted) {
    // The entry stores no median of its own, so the result fills both fields.
    t.result = t.median = r.result;
    t.min = r.min;
    t.max = r.max;
  }
  t.runs = r.runs;
  t.tries_not_counted = r.tries_not_counted;
  t.interference = r.interference;
  t.reason = r.reason;
  t.measured = r.measured;
  t.steadiness = r.steadiness;
  t.pace = r.pace;
  return t;
}

std::string date_text(int64_t time) {
  const std::time_t t = static_cast<std::time_t>(time);
  std::tm local{};
  localtime_r(&t, &local);
  // A date such as 2026-12-15 needs 11 of these bytes with its terminator.
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", &local);
  return buf;
}

std::string below_best_sentence(const history::BelowBest& b) {
  return bench::percent_rounded_up(b.percent) + " % below this computer's best of " + date_text(b.best.time);
}

std::string below_best_hint(const history::BelowBest& b) {
  // TRANSLATORS: the hint of a counted result that fell below this computer's best on record;
  // {percent} is how far ("31 %"), {best} the best result, {date} its day.
  return filled(tr("Výsledek je o {percent} nižší než nejlepší výsledek tohoto počítače ({best} z {date}); "
                   "započítal se."),
                {{"{percent}", window_percent(b.percent)},
                 {"{best}", std::to_string(b.best.result)},
                 {"{date}", window_date(b.best.time)}});
}

// Prepares two wordings and takes the first that fits together with the status. For two notes of
// 12 % and 31 %, the first lists both tests with their days, and the second says only that 2 tests
// fell by up to 31 %.
std::string status_with_below_best(
    const std::function<std::string(const std::function<bool(const std::string&)>& fits)>& status,
    const std::vector<std::pair<std::string, history::BelowBest>>& notes,
    const std::function<bool(const std::string&)>& fits) {
  // Past this line there is at least one note, which the use of notes[0] below relies on.
  if (notes.empty()) return status(fits);
  double worst = 0;
  std::string items;
  for (const auto& [name, b] : notes) {
    worst = std::max(worst, b.percent);
    // TRANSLATORS: one test in the list of tests below this computer's best: {test} its name,
    // {percent} how far below, {date} the day of the best.
    items += (items.empty() ? "" : ", ") +
             filled(tr("{test} (o {percent}, nejlepší z {date})"),
                    {{"{test}", name}, {"{percent}", window_percent(b.percent)}, {"{date}", window_date(b.best.time)}});
  }
  const size_t n = notes.size();
  const std::string named = n == 1
                                ? filled(tr("{test} je o {percent} pod nejlepším výsledkem tohoto počítače z {date}."),
                                         {{"{test}", notes[0].first},
                                          {"{percent}", window_percent(notes[0].second.percent)},
                                          {"{date}", window_date(notes[0].second.best.time)}})
                                : filled(tr("Pod nejlepšími výsledky tohoto počítače: {tests}."), {{"{tests}", items}});
  // Czech needs separate forms for 1, for 2 to 4 and for 5 or more. N_ only marks the texts for
  // translation; tr looks up the chosen one afterwards.
  const char* counted = n == 1 ? N_("{count} test byl pod nejlepším výsledkem tohoto počítače (o {percent}).")
                        : n < 5 ? N_("{count} testy byly pod nejlepšími výsledky tohoto počítače (až o {percent}).")
                                : N_("{count} testů bylo pod nejlepšími výsledky tohoto počítače (až o {percent}).");
  const std::string short_form =
      filled(tr(counted), {{"{count}", std::to_string(n)}, {"{percent}", window_percent(worst)}});
  std::string text;
  for (const std::string& said : {" " + named, " " + short_form}) {
    // `status` gets a check that adds the sentence to each text it tries, so it can pick a wording
    // that leaves room. Given the plain `fits`, it could use up the space and crowd the sentence
    // out.
    text = status([&](const std::string& t) { return fits(t + said); }) + said;
    // When neither wording fits, the loop ends with the counted one in `text`, and that is
    // returned all the same.
    if (fits(text)) break;
  }
  return text;
}

}  // namespace cli
