/*
 * Turns benchmark runs into lines of JSON and back, keeps them in one bounded file, and measures a
 * result against the best one before it. Writing goes from append through line_of to test_object,
 * reading from read through run_of_line to test_of, so a member changed on one path must change on
 * the other. The file is the only lasting state, and append and forget change it under a lock.
 * Reading is strict: one member of a wrong type or range drops its whole run. The comparisons work
 * on runs already in memory.
 */
#include "db/history.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "db/json_text.h"
#include "db/settings_place.h"
#include "db/utf8_text.h"
#include "platform/proc_text.h"

namespace history {
namespace {

const char kFileName[] = "history.jsonl";
const char kVersionKey[] = "zorvan_history";
// A run's line stays far below this (ten tests with their paces take about 6.5 KiB); a longer
// line is none of this format's.
constexpr size_t kMaxLineBytes = 64 * 1024;
// A pace holds a rate for each quarter second of a ten-second test; a longer one is damaged.
constexpr size_t kMaxPaceSlices = 256;
// The folder and the file are the user's own, as the settings are (db/safe_save.h).
const FileRules kPrivate{true};

// The comma comes first, so this can only follow another member. The value is made valid UTF-8
// beforehand, because json_string copies the bytes it doesn't escape as they are.
std::string text_member(const char* key, const std::string& value) {
  return ",\"" + std::string(key) + "\":" + json_string(valid_utf8(value));
}

std::string optional_number(const std::optional<double>& v) { return v ? exact_number(*v) : "null"; }

// Result, min and max are written only for a counted test, and test_of asks for them on the same
// condition.
std::string test_object(const TestRecord& t) {
  std::string s = "{\"test\":" + json_string(valid_utf8(t.test)) + ",\"counted\":" + (t.counted ? "true" : "false");
  if (t.counted)
    s += ",\"result\":" + std::to_string(t.result) + ",\"min\":" + std::to_string(t.min) +
         ",\"max\":" + std::to_string(t.max);
  s += ",\"runs\":" + std::to_string(t.runs) + ",\"tries_not_counted\":" + std::to_string(t.tries_not_counted) +
       ",\"measured\":" + (t.measured ? std::to_string(*t.measured) : "null") +
       ",\"steadiness\":" + optional_number(t.steadiness) + ",\"interference\":" + optional_number(t.interference) +
       ",\"pace\":[";
  for (size_t i = 0; i < t.pace.size(); ++i) s += (i ? "," : "") + std::to_string(t.pace[i]);
  s += "],\"reason\":" + (t.counted ? std::string("null") : json_string(valid_utf8(t.reason))) + "}";
  return s;
}

// A number of the line that must be a whole number within [low, high].
template <class Int>
bool whole(const JsonValue* v, Int low, Int high, Int& out) {
  // The range is checked before the cast, since casting a double that doesn't fit Int is
  // undefined. 2.5 fails against its floor; 1e999, which strtod turns into infinity, equals its
  // floor but fails the upper bound.
  if (!v || v->type != JsonValue::Type::kNumber || v->number != std::floor(v->number) ||
      v->number < static_cast<double>(low) || v->number > static_cast<double>(high))
    return false;
  out = static_cast<Int>(v->number);
  return true;
}

// A text of the line: missing is empty; any other type makes the line damaged.
bool text(const JsonValue& o, const char* key, std::string& out) {
  const JsonValue* v = o.find(key);
  if (!v) return true;
  if (v->type != JsonValue::Type::kString) return false;
  out = valid_utf8(v->text);
  return true;
}

bool is_null(const JsonValue* v) { return !v || v->type == JsonValue::Type::kNull; }

// A percent, or null.
bool percent(const JsonValue* v, std::optional<double>& out) {
  if (is_null(v)) return true;
  if (v->type != JsonValue::Type::kNumber || !(v->number >= 0) || v->number > 100) return false;
  out = v->number;
  return true;
}

// A refusal can leave t half filled, so run_of_line drops it with the run. The lookups may precede
// the check for an object, because find gives null for other types.
bool test_of(const JsonValue& o, TestRecord& t) {
  const JsonValue* key = o.find("test");
  const JsonValue* counted = o.find("counted");
  if (o.type != JsonValue::Type::kObject || !key || key->type != JsonValue::Type::kString || !counted ||
      counted->type != JsonValue::Type::kBool)
    return false;
  t.test = valid_utf8(key->text);
  t.counted = counted->boolean;
  if (t.counted && (!whole<int32_t>(o.find("result"), INT32_MIN, INT32_MAX, t.result) ||
                    !whole<int32_t>(o.find("min"), INT32_MIN, INT32_MAX, t.min) ||
                    !whole<int32_t>(o.find("max"), INT32_MIN, INT32_MAX, t.max)))
    return false;
  if (!whole<int>(o.find("runs"), 0, INT_MAX, t.runs) ||
      !whole<int>(o.find("tries_not_counted"), 0, INT_MAX, t.tries_not_counted))
    return false;
  if (const JsonValue* m = o.find("measured"); !is_null(m)) {
    int32_t measured;
    if (!whole<int32_t>(m, INT32_MIN, INT32_MAX, measured)) return false;
    t.measured = measured;
  }
  if (!percent(o.find("steadiness"), t.steadiness) || !percent(o.find("interference"), t.interference)) return false;
  const JsonValue* pace = o.find("pace");
  if (!pace || pace->type != JsonValue::Type::kArray || pace->items.size() > kMaxPaceSlices) return false;
  for (const JsonValue& r : pace->items) {
    int64_t rate;
    // Up to 2^53 a double holds each whole number exactly, so the rate comes back as it was
    // written.
    if (!whole<int64_t>(&r, 0, int64_t{1} << 53, rate)) return false;
    t.pace.push_back(rate);
  }
  if (const JsonValue* reason = o.find("reason"); !is_null(reason)) {
    if (reason->type != JsonValue::Type::kString) return false;
    t.reason = valid_utf8(reason->text);
  }
  return true;
}

// The last `limit` bytes of the file, from the start of a line: a line cut by the limit is left
// out. 0 or the error.
int read_end(int fd, size_t limit, std::string& out) {
  out.clear();
  struct stat st;
  if (fstat(fd, &st) != 0) return errno;
  const off_t size = st.st_size;
  const off_t start = size > static_cast<off_t>(limit) ? size - static_cast<off_t>(limit) : 0;
  out.resize(static_cast<size_t>(size - start));
  size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = pread(fd, &out[done], out.size() - done, start + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;  // the file got shorter meanwhile
    done += static_cast<size_t>(n);
  }
  out.resize(done);
  if (start > 0) {
    const size_t first_end = out.find('\n');
    out.erase(0, first_end == std::string::npos ? out.size() : first_end + 1);
  }
  return 0;
}

// The newest whole lines of `text` (which ends with a line end) that keep within both bounds.
std::string newest_lines(const std::string& text, const Bound& bound) {
  // Walks back from the end, with begin on the start of the oldest line kept so far. For "a\nbb\n"
  // begin is 5, the search from 3 finds the line end at 1, and the line starts at 2; with
  // bound.runs at 1 the result is "bb\n".
  size_t begin = text.size(), lines = 0;
  while (begin > 0 && lines < bound.runs) {
    // Searching from begin - 2 passes over the line end that closes this very line. With begin at
    // 1 the subtraction would wrap around.
    const size_t before = begin >= 2 ? text.rfind('\n', begin - 2) : std::string::npos;
    const size_t start = before == std::string::npos ? 0 : before + 1;
    // The first line that doesn't fit ends the walk, even if an older one is shorter, so the kept
    // lines are an unbroken stretch.
    if (text.size() - start > bound.bytes) break;
    begin = start;
    ++lines;
  }
  return text.substr(begin);
}

// Counts line ends, so empty and damaged lines count against bound.runs too, just as in
// newest_lines.
size_t lines_in(const std::string& text) {
  size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

}  // namespace

// json_string escapes line ends inside the texts, so the one at the close is the only one, and a
// run stays one line.
std::string line_of(const RunRecord& run) {
  std::string s = "{\"" + std::string(kVersionKey) + "\":" + std::to_string(kFormatVersion) +
                  ",\"time\":" + std::to_string(run.time) + text_member("version", run.version) +
                  text_member("from", run.from) + text_member("machine", run.computer.machine) +
                  text_member("cpu", run.computer.cpu) + text_member("gpu", run.computer.gpu) +
                  text_member("memory", run.computer.memory) + text_member("os", run.computer.os) +
                  text_member("kernel", run.computer.kernel);
  if (!run.x_server.empty()) s += text_member("x_server", run.x_server);
  if (run.screen)
    s += ",\"screen\":{\"width\":" + std::to_string(run.screen->width) +
         ",\"height\":" + std::to_string(run.screen->height) + ",\"depth\":" + std::to_string(run.screen->depth) + "}";
  s += ",\"machine_unsteady\":" + optional_number(run.machine_unsteady) + ",\"tests\":[";
  for (size_t i = 0; i < run.tests.size(); ++i) s += (i ? "," : "") + test_object(run.tests[i]);
  return s + "]}\n";
}

std::optional<RunRecord> run_of_line(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (line.size() > kMaxLineBytes) return std::nullopt;
  const std::optional<JsonValue> v = parse_json(line);
  int format = 0;
  // Both bounds are the same, so only this version passes. Valid JSON that is no object fails too,
  // since find gives null.
  if (!v || !whole<int>(v->find(kVersionKey), kFormatVersion, kFormatVersion, format)) return std::nullopt;
  RunRecord r;
  if (!whole<int64_t>(v->find("time"), 0, int64_t{1} << 40, r.time)) return std::nullopt;
  Computer& c = r.computer;
  for (const auto& [key, field] : {std::pair<const char*, std::string*>{"version", &r.version},
                                   {"from", &r.from},
                                   {"machine", &c.machine},
                                   {"cpu", &c.cpu},
                                   {"gpu", &c.gpu},
                                   {"memory", &c.memory},
                                   {"os", &c.os},
                                   {"kernel", &c.kernel},
                                   {"x_server", &r.x_server}})
    if (!text(*v, key, *field)) return std::nullopt;
  if (const JsonValue* s = v->find("screen"); !is_null(s)) {
    Screen screen;
    if (!whole<int>(s->find("width"), 1, 1 << 20, screen.width) ||
        !whole<int>(s->find("height"), 1, 1 << 20, screen.height) || !whole<int>(s->find("depth"), 1, 64, screen.depth))
      return std::nullopt;
    r.screen = screen;
  }
  if (!percent(v->find("machine_unsteady"), r.machine_unsteady)) return std::nullopt;
  const JsonValue* tests = v->find("tests");
  if (!tests || tests->type != JsonValue::Type::kArray) return std::nullopt;
  for (const JsonValue& t : tests->items) {
    TestRecord test;
    if (!test_of(t, test)) return std::nullopt;
    r.tests.push_back(std::move(test));
  }
  return r;
}

std::string folder_of(const char* xdg_state_home, const char* home) {
  const std::string base = xdg_base_folder(xdg_state_home, home, ".local/state/");
  return base.empty() ? "" : base + "zorvan/";
}

std::string file_in(const std::string& folder) { return folder.empty() ? "" : folder + kFileName; }

std::string this_users_file() { return file_in(folder_of(std::getenv("XDG_STATE_HOME"), home_folder())); }

Computer this_computer(const MachineDescription& machine, const std::string& root) {
  // Filled by position, so the order must follow the fields of Computer. Machine and kernel stay
  // empty when no id is found or uname fails.
  Computer c{"", machine.cpu, machine.gpu, machine.memory, machine.os, ""};
  std::string id;
  for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    // An unreadable file counts as empty, and the second is tried only when the first gave
    // nothing. The trailing line end must go, or it would change the hash.
    id = read_proc_text(root + file).value_or("");
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
    if (!id.empty()) break;
  }
  if (!id.empty()) {
    // FNV-1a over a key of this program's own and the id: it tells machines apart and gives
    // nothing of the id away that another program could use.
    uint64_t hash = 14695981039346656037u;
    // The product wraps modulo 2^64, as FNV-1a expects. Another key text would change the hash and
    // cut new runs off from those on record, since same_computer compares it.
    for (const unsigned char ch : "zorvan history\n" + id) hash = (hash ^ ch) * 1099511628211u;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016" PRIx64, hash);
    c.machine = hex;
  }
  utsname u{};
  if (uname(&u) == 0) c.kernel = u.release;
  return c;
}

FileResult read(const std::string& file, Record& out, const Bound& bound) {
  out = Record{};
  FileResult why;
  const int fd = open_saved_file(file, kPrivate, why);
  if (fd < 0) return why.problem == FileProblem::kSystem && why.error == ENOENT ? FileResult{} : why;
  std::string text;
  // Only bound.bytes applies when reading; bound.runs is enforced by append.
  const int error = read_end(fd, bound.bytes, text);
  close(fd);
  if (error) return {FileProblem::kSystem, error};
  int number = 0;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find('\n', start);
    if (end == std::string::npos) break;  // being written, or cut short
    ++number;
    const std::string_view line(text.data() + start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    if (std::optional<RunRecord> run = run_of_line(line)) {
      out.runs.push_back(std::move(*run));
    } else if (out.skipped++ == 0) {
      // The old value of skipped is 0 only at the first refused line, so later ones just add to
      // the count.
      out.first_skipped = number;
    }
  }
  return {};
}

FileResult append(const std::string& file, const RunRecord& run, const Bound& bound) {
  const size_t slash = file.rfind('/');
  if (slash != std::string::npos && slash > 0)
    if (FileResult r = make_folders(file.substr(0, slash), kPrivate); !r.ok()) return r;
  FileResult why;
  // The descriptor stays open until the rewrite below is done. Without the lock, a line that
  // another program appends in between could be lost in the rewrite.
  const int fd = open_locked_for_append(file, kPrivate, kLockWaitMs, why);
  if (fd < 0) return why;
  std::string line = line_of(run);
  struct stat st;
  int error = fstat(fd, &st) != 0 ? errno : 0;
  // A line that a crash cut short ends before this one, so that this one stays whole.
  char last = '\n';
  // After a file that ends in half a line, this one starts with a line end. The fragment becomes a
  // line of its own, which read judges separately, and the new run isn't spoiled.
  if (!error && st.st_size > 0 && pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') line.insert(0, "\n");
  if (!error) error = write_all(fd, line);
  std::string text;
  // Read back after the write, so text ends with the line end that newest_lines counts on.
  if (!error) error = read_end(fd, bound.bytes, text);
  FileResult result{error ? FileProblem::kSystem : FileProblem::kNone, error};
  // st holds the size before the write, so the new line is added: 4190000 bytes and a line of 6500
  // make 4196500, over the default 4194304. The size can't come from text, which read_end has
  // already limited to bound.bytes.
  if (!error && (static_cast<size_t>(st.st_size) + line.size() > bound.bytes || lines_in(text) > bound.runs))
    result = save_file_safely(file, newest_lines(text, bound), kPrivate);
  close(fd);
  return result;
}

FileResult forget(const std::string& file) {
  FileResult why;
  const int fd = open_locked_for_append(file, kPrivate, kLockWaitMs, why);
  // No folder: no record to empty.
  if (fd < 0) return why.problem == FileProblem::kSystem && why.error == ENOENT ? FileResult{} : why;
  // The file is replaced by an empty one, which read takes as a record without runs.
  const FileResult r = save_file_safely(file, "", kPrivate);
  close(fd);
  return r;
}

bool same_computer(const RunRecord& a, const RunRecord& b, bool draws) {
  const Computer &x = a.computer, &y = b.computer;
  // A new version of this program or of the kernel starts a new yardstick. The os text isn't
  // compared, and two runs without a machine id can still match by the rest.
  if (x.machine != y.machine || x.cpu != y.cpu || x.memory != y.memory || x.kernel != y.kernel ||
      a.version != b.version)
    return false;
  // These facts matter only to a drawing test. Two missing screens are equal; a missing and a
  // known one are not.
  return !draws || (x.gpu == y.gpu && a.x_server == b.x_server && a.screen == b.screen);
}

std::optional<Best> best_of(const std::vector<RunRecord>& earlier, const RunRecord& now, const std::string& test,
                            bool draws) {
  std::optional<Best> best;
  for (const RunRecord& r : earlier) {
    if (!same_computer(r, now, draws)) continue;
    // The comparison is strict, so among equal results the first in earlier wins, which is the
    // oldest when the runs come from read.
    for (const TestRecord& t : r.tests)
      if (t.test == test && t.counted && (!best || t.result > best->result)) best = Best{t.result, r.time};
  }
  return best;
}

std::optional<BelowBest> below_best(const std::vector<RunRecord>& earlier, const RunRecord& now,
                                    const std::string& test, bool draws, int32_t result) {
  const std::optional<Best> best = best_of(earlier, now, test, draws);
  // A best of 0 can't be divided by, and a negative one would turn the sign of the share.
  if (!best || best->result <= 0) return std::nullopt;
  // A best of 2000 and a result of 1890 give 5.5 percent, which is returned; 1900 gives exactly 5
  // and is not. A better result gives a negative share and ends there too. The difference is taken
  // in double, where it can't overflow.
  const double percent = 100.0 * (static_cast<double>(best->result) - result) / best->result;
  if (percent <= kMarginPercent) return std::nullopt;
  return BelowBest{percent, *best};
}

}  // namespace history
