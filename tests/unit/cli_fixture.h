// The command line through its entry point: the real test table on a scripted clock and a
// recording window, captured streams, and readers that check what a script would get.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_table.h"
#include "cli/cli.h"
#include "cli/format.h"
#include "db/moduly.h"
#include "tests/support/fake_clock.h"
#include "tests/support/module_fixtures.h"
#include "tests/support/recording_window.h"
#include "tests/support/scripted_interference.h"
#include "tests/support/scripted_pace.h"
#include "tests/support/temp_folder.h"

namespace cli_test {

using Table = bench::TestRow<RecordingWindow>;
inline const Table* table() { return bench::test_table<FakeClock, RecordingWindow>(); }

// The line of the output (without its line end) whose first column is the word, padded with
// blanks; empty when there is none.
inline std::string row_of(const std::string& out, const std::string& word) {
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(word + " ", 0) == 0) return line;
  return "";
}

inline bool ends_with(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

inline bool contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// Runs the real rows on the scripted clock, each ending after a few checks and a measured
// interval of its own, so that every test gets a rate of its own; or hands out canned rates.
class ScriptedBench : public bench::Workbench {
 public:
  bool display = true;
  bool display_open = false;
  std::string server_name = "Xvfb";
  std::deque<int32_t> canned;        // used first when not empty
  std::deque<bench::Pace> paces;     // the paces of the canned rates in turn; steady when none is left
  std::set<std::string> off_screen;  // drawing tests whose window leaves the screen
  std::vector<std::string> ran;      // keys, in order
  std::vector<int32_t> returned;     // rates, in order
  int windows_opened = 0, windows_closed = 0;
  bool window_shows = true;  // the test window comes wholly on screen
  std::optional<int> server = 4321;
  ScriptedInterference load;
  std::function<void()> while_running;  // called as each test runs

  bool can_draw(std::string& why) override {
    if (!display) why = "no X display: DISPLAY is not set";
    display_open = display;
    return display;
  }
  bool open_test_window() override {
    ++windows_opened;
    return window_shows;
  }
  void close_test_window() override { ++windows_closed; }
  bool watch_test_window() override { return true; }
  bool test_window_stayed_visible() override { return !off_screen.count(ran.back()); }
  void process_test_window() override {}
  int32_t run_test(int row, bench::Pace& pace) override {
    EXPECT_TRUE(load.measuring()) << "a test runs inside its load measurement";
    ran.push_back(table()[row].key);
    if (while_running) while_running();
    int32_t rate;
    if (!canned.empty()) {
      rate = canned.front();
      canned.pop_front();
      pace = paces.empty() ? steady_pace(rate) : paces.front();
      if (!paces.empty()) paces.pop_front();
    } else {
      constexpr uint32_t kChecks = 199;  // two hundred steps of quicksort: enough for a rate above 0
      FakeClock::reset();
      FakeClock::jump_read = kChecks + 2;
      FakeClock::jump_to = 10000 + 1000 * row;
      RecordingWindow w(200, 100);
      rate = table()[row].run(table()[row].draws() ? &w : nullptr, pace);
    }
    returned.push_back(rate);
    return rate;
  }
  std::optional<int> x_server_pid() override { return server; }
  // As the real one, the server is known only once the display is open.
  std::string x_server_name() override { return display_open ? server_name : ""; }
  std::optional<bench::ScreenSize> screen_size = bench::ScreenSize{1280, 1024, 24};
  std::optional<bench::ScreenSize> screen() override { return display_open ? screen_size : std::nullopt; }
  int32_t now_ms() override { return 0; }
  bench::InterferenceMeter& interference() override { return load; }
};

struct Result {
  int status;
  std::string out, err;
};

// A fixed start time for every run of a test: 2026-12-15 10:17:00 UTC.
constexpr std::time_t kStart = 1797329820;

class Cli : public TempFolderTest {
 protected:
  void SetUp() override {
    std::memset(moduly, 0, sizeof moduly);
    TempFolderTest::SetUp();
  }

  Result call(std::vector<std::string> args, bool terminal = false, int stdin_fd = -1, bool in_terminal = false) {
    args.insert(args.begin(), "zorvan");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    std::ostringstream out, err;
    cli::Io io{out, err, terminal, bench, root_};
    io.stdin_fd = stdin_fd;
    io.in_is_terminal = in_terminal;
    io.fifo_quiet_limit_ms = fifo_quiet_limit_ms;
    io.columns = [this] { return columns; };
    io.utf8 = utf8;
    io.wall_clock = [] { return kStart; };
    io.history_file = history_file();
    const int status = cli::cli_main(static_cast<int>(argv.size()), argv.data(), io);
    return {status, out.str(), err.str()};
  }

  // This computer's record as the runs of the test keep it.
  std::string history_file() const { return path("state/zorvan/history.jsonl"); }

  // What --version says, without "zorvan " and the line end.
  std::string version() {
    const std::string v = call({"--version"}).out;
    return v.substr(7, v.size() - 8);
  }

  std::string write(const std::string& name, const std::string& bytes) const {
    const std::string p = path(name);
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  static std::string bytes_of(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // A module file of these texts and results.
  std::string module(const std::string& name, const std::vector<std::string>& texts,
                     const std::vector<std::string>& rates) const {
    std::vector<std::string> lines = texts;
    lines.insert(lines.end(), rates.begin(), rates.end());
    return write(name, join(lines));
  }

  ScriptedBench bench;
  std::string root_ = "/nonexistent";
  int fifo_quiet_limit_ms = 30000;
  size_t columns = 80;  // the terminal's width, as a report is told it
  bool utf8 = true;     // whether the output's locale is UTF-8
};

// RFC 4180 records: quoted fields may hold commas, quotes and line ends. Fails the test on
// anything else: a bare quote inside a field, or a record not ended by CR LF.
inline std::vector<std::vector<std::string>> parse_csv(const std::string& s) {
  std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
  bool quoted = false, was_quoted = false;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    std::string& field = records.back().back();
    if (quoted) {
      if (c == '"' && i + 1 < s.size() && s[i + 1] == '"')
        field += s[++i];
      else if (c == '"')
        quoted = false, was_quoted = true;
      else
        field += c;
    } else if (c == '"') {
      EXPECT_TRUE(field.empty() && !was_quoted) << "a quote inside an unquoted field at byte " << i;
      quoted = true;
    } else if (c == ',') {
      records.back().emplace_back();
      was_quoted = false;
    } else if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
      ++i;
      records.emplace_back(1);
      was_quoted = false;
    } else {
      EXPECT_FALSE(was_quoted) << "text after a closing quote at byte " << i;
      field += c;
    }
  }
  EXPECT_FALSE(quoted) << "an unclosed quote";
  EXPECT_TRUE(records.back().size() == 1 && records.back()[0].empty()) << "the last record has no line end";
  records.pop_back();
  return records;
}

// The records of a CSV output as maps from the header's column names.
inline std::vector<std::map<std::string, std::string>> csv_rows(const std::string& s) {
  const auto records = parse_csv(s);
  std::vector<std::map<std::string, std::string>> rows;
  if (records.empty()) return rows;
  for (size_t r = 1; r < records.size(); ++r) {
    EXPECT_EQ(records[r].size(), records[0].size()) << "record " << r;
    std::map<std::string, std::string> row;
    for (size_t c = 0; c < records[0].size() && c < records[r].size(); ++c) row[records[0][c]] = records[r][c];
    rows.push_back(row);
  }
  return rows;
}

// A strict reader of RFC 8259 JSON: true when the whole text is one valid value.
class JsonChecker {
 public:
  explicit JsonChecker(const std::string& s) : s_(s) {}
  bool valid() {
    ws();
    if (!value()) return false;
    ws();
    return i_ == s_.size();
  }

 private:
  void ws() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t')) ++i_;
  }
  bool lit(const char* w) {
    const size_t n = std::strlen(w);
    if (s_.compare(i_, n, w) != 0) return false;
    i_ += n;
    return true;
  }
  bool string() {
    if (i_ >= s_.size() || s_[i_] != '"') return false;
    for (++i_; i_ < s_.size(); ++i_) {
      const unsigned char c = static_cast<unsigned char>(s_[i_]);
      if (c == '"') return ++i_, true;
      if (c < 0x20) return false;
      if (c == '\\') {
        if (++i_ >= s_.size()) return false;
        const char e = s_[i_];
        if (e == 'u') {
          for (int k = 0; k < 4; ++k)
            if (++i_ >= s_.size() || !std::isxdigit(static_cast<unsigned char>(s_[i_]))) return false;
        } else if (!std::strchr("\"\\/bfnrt", e)) {
          return false;
        }
      }
    }
    return false;
  }
  bool digits() {
    const size_t start = i_;
    while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
    return i_ > start;
  }
  bool number() {
    if (i_ < s_.size() && s_[i_] == '-') ++i_;
    if (i_ < s_.size() && s_[i_] == '0')
      ++i_;
    else if (!digits())
      return false;
    if (i_ < s_.size() && s_[i_] == '.' && (++i_, !digits())) return false;
    if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
      ++i_;
      if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
      if (!digits()) return false;
    }
    return true;
  }
  bool value() {
    if (i_ >= s_.size()) return false;
    const char c = s_[i_];
    if (c == '{' || c == '[') {
      const char close = c == '{' ? '}' : ']';
      ++i_;
      ws();
      if (i_ < s_.size() && s_[i_] == close) return ++i_, true;
      for (;;) {
        ws();
        if (c == '{') {
          if (!string()) return false;
          ws();
          if (i_ >= s_.size() || s_[i_++] != ':') return false;
          ws();
        }
        if (!value()) return false;
        ws();
        if (i_ < s_.size() && s_[i_] == ',') {
          ++i_;
          continue;
        }
        return i_ < s_.size() && s_[i_++] == close;
      }
    }
    if (c == '"') return string();
    if (c == 't') return lit("true");
    if (c == 'f') return lit("false");
    if (c == 'n') return lit("null");
    return number();
  }
  const std::string& s_;
  size_t i_ = 0;
};

inline bool valid_json(const std::string& s) { return JsonChecker(s).valid() && valid_utf8(s) == s; }

// No control byte but the line ends of the format: LF, and CR only before LF.
inline bool no_raw_controls(const std::string& s) {
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '\n' || (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) continue;
    if (c < 0x20 || c == 0x7F) return false;
    if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(s[i + 1]) <= 0x9F)
      return false;
  }
  return true;
}

}  // namespace cli_test
