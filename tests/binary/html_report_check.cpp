// `zorvan report --format html` in a real browser: the built program writes the pages, headless
// Chromium opens them from files, and its screenshots are sampled bar by bar (colour, and length
// within a pixel of the value's share of its chart) at a desktop width and at 360 px, for 3, 20
// and 100 modules (every bar with its name beside it, and in the DOM its number, nickname and
// file); the page raises no console message, the English page (LANG=en_US.UTF-8) has the Czech
// page's markup and bars, and hostile module texts give the browser's DOM no element or attribute
// of their own. The page of `zorvan history --format html` opens too, with its points in their
// colours. Everything lives in one folder under $TMPDIR, removed at the end.
//
// Usage: html_report_check ZORVAN [SCREENSHOT_FOLDER]
// With a folder, also writes report-3.png, report-20.png, report-100.png, report-100-narrow.png
// and history.png there for the documentation.
#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/binary/html_markup.h"

extern char** environ;

namespace {

int failures = 0, passes = 0;

void check(bool ok, const std::string& what) {
  if (ok) {
    ++passes;
  } else {
    ++failures;
    std::cout << "FAIL: " << what << "\n";
  }
}

std::string read_file(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs a program in a process group of its own with stdout and stderr to files, and ends the
// whole group once the program has ended or its time is up. Returns its exit status, or -1.
int run(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& out,
        const std::string& err, int seconds, const std::string& folder = "") {
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&files, folder.c_str());
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);
  pid_t pid;
  const int spawned = posix_spawn(&pid, argv[0], &files, &attr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attr);
  if (spawned != 0) return -1;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  bool ended = false;
  while (!ended) {
    const pid_t w = waitpid(pid, &status, WNOHANG);
    if (w == pid) {
      ended = true;
    } else if (std::chrono::steady_clock::now() > deadline) {
      kill(-pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  // Helpers the browser left behind (its zygote, a crash handler) end with it.
  kill(-pid, SIGKILL);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  uint32_t at(int x, int y) const {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
  }
};

bool load_png(const std::string& path, Image& img) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  png.format = PNG_FORMAT_RGBA;
  img.width = static_cast<int>(png.width);
  img.height = static_cast<int>(png.height);
  img.rgba.resize(PNG_IMAGE_SIZE(png));
  return png_image_finish_read(&png, nullptr, img.rgba.data(), 0, nullptr) != 0;
}

// The page's track: a frame of this colour around a background of the other.
constexpr uint32_t kTrackFrame = 0x8a9aab, kTrackBackground = 0xdde3e9;

struct Track {
  int x, y, width, height;
};

// Every frame of a track, top to bottom.
std::vector<Track> find_tracks(const Image& img) {
  std::vector<Track> tracks;
  for (int y = 1; y + 1 < img.height; ++y)
    for (int x = 1; x + 1 < img.width; ++x) {
      if (img.at(x, y) != kTrackFrame || img.at(x - 1, y) == kTrackFrame || img.at(x, y - 1) == kTrackFrame) continue;
      int w = 0, h = 0;
      while (x + w < img.width && img.at(x + w, y) == kTrackFrame) ++w;
      while (y + h < img.height && img.at(x, y + h) == kTrackFrame) ++h;
      if (w > 20 && h >= 10) tracks.push_back({x, y, w, h});
    }
  return tracks;
}

struct Machine {
  std::string nickname;
  std::vector<int64_t> results;  // the ten file lines
  std::string file;              // where its module is written, below the report's folder
};

// Names the machines' files after their place in the list, unless they have a name already.
std::vector<Machine> with_files(std::vector<Machine> machines) {
  for (size_t k = 0; k < machines.size(); ++k)
    if (machines[k].file.empty()) machines[k].file = "m" + std::to_string(k) + ".zvn";
  return machines;
}

// The scores as the program computes them, in 32-bit unsigned arithmetic.
std::vector<int64_t> figures_in_page_order(const Machine& m) {
  const auto u = [&](int i) { return static_cast<uint32_t>(m.results[i]); };
  const bool cpu_complete = u(0) && u(1) && u(2) && u(3);
  bool gfx_complete = true;
  for (int i = 4; i < 10; ++i) gfx_complete = gfx_complete && u(i);
  const uint32_t cpu = cpu_complete ? (u(0) + u(1) + u(2) / 10000 + u(3) / 10000) / 10 : 0;
  const uint32_t gfx = gfx_complete ? (u(4) + u(5) + u(7) + u(8) + u(9)) / 1000 + u(6) / 10000 : 0;
  std::vector<int64_t> f = {cpu, gfx};
  for (int64_t r : m.results) f.push_back(static_cast<int32_t>(r));
  return f;
}

// The window's default colours of rows 0 to 6, then the rest of its colour boxes' list.
const uint32_t kColours[] = {0xff0000, 0xffffff, 0x00ff00, 0xffff00, 0x0000ff, 0xff00ff, 0x00ffff,
                             0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080,
                             0x808080, 0xc0c0c0, 0xc0dcc0, 0xa6caf0, 0xfffbf0, 0xa0a0a4};

// Module texts are Windows-1250: the Czech letters these pages use, from UTF-8.
std::string cp1250(const std::string& utf8) {
  static const std::pair<const char*, char> kLetters[] = {{"á", '\xE1'}, {"č", '\xE8'}, {"é", '\xE9'}, {"ě", '\xEC'},
                                                          {"í", '\xED'}, {"ř", '\xF8'}, {"š", '\x9A'}, {"ú", '\xFA'},
                                                          {"ů", '\xF9'}, {"ý", '\xFD'}, {"ž", '\x9E'}};
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    bool letter = false;
    for (const auto& [u, b] : kLetters)
      if (utf8.compare(i, std::char_traits<char>::length(u), u) == 0) {
        out += b;
        i += std::char_traits<char>::length(u);
        letter = true;
        break;
      }
    if (!letter) out += utf8[i++];
  }
  return out;
}

void write_module(const std::string& path, const std::vector<std::string>& texts, const std::vector<int64_t>& results) {
  std::ofstream f(path, std::ios::binary);
  for (const std::string& t : texts) f << cp1250(t) << "\r\n";
  for (int64_t r : results) f << r << "\r\n";
}

class Browser {
 public:
  Browser(std::string dir) : dir_(std::move(dir)) {
    for (const char* var : {"PATH", "LANG", "TZ"})
      if (const char* v = getenv(var)) env_.push_back(std::string(var) + "=" + v);
    // Nothing of the browser's own lands in the user's home or the system's temporary folder.
    env_.push_back("HOME=" + dir_ + "/home");
    env_.push_back("XDG_CONFIG_HOME=" + dir_ + "/home/config");
    env_.push_back("XDG_CACHE_HOME=" + dir_ + "/home/cache");
    env_.push_back("TMPDIR=" + dir_ + "/home/tmp");
    std::filesystem::create_directories(dir_ + "/home/tmp");
    for (const char* p : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
      if (access(p, X_OK) == 0) binary_ = p;
  }
  bool found() const { return !binary_.empty(); }

  // Opens the page at a window size; the screenshot's path, the console lines and the DOM.
  bool open(const std::string& page, int width, int height, const std::string& png, std::string& console,
            std::string* dom = nullptr) {
    std::vector<std::string> args = {binary_,
                                     "--headless=new",
                                     "--no-sandbox",
                                     "--disable-gpu",
                                     "--disable-background-networking",
                                     "--disable-component-update",
                                     "--disable-sync",
                                     "--disable-extensions",
                                     "--no-first-run",
                                     "--no-default-browser-check",
                                     "--hide-scrollbars",
                                     "--force-device-scale-factor=1",
                                     "--user-data-dir=" + dir_ + "/profile" + std::to_string(runs_++),
                                     "--enable-logging=stderr",
                                     "--v=0",
                                     "--window-size=" + std::to_string(width) + "," + std::to_string(height)};
    args.push_back(dom ? "--dump-dom" : "--screenshot=" + png);
    args.push_back("file://" + page);
    const std::string out = dir_ + "/browser.out", err = dir_ + "/browser.err";
    // A loaded machine may start the browser slowly; it gets minutes, not seconds.
    const int status = run(args, env_, out, err, 150);
    console.clear();
    std::istringstream lines(read_file(err));
    for (std::string line; std::getline(lines, line);)
      if (line.find(":CONSOLE") != std::string::npos) console += line + "\n";
    if (dom) *dom = read_file(out);
    if (status != 0) std::cout << "chromium exited with " << status << ":\n" << read_file(err).substr(0, 2000) << "\n";
    return status == 0 && (dom || access(png.c_str(), R_OK) == 0);
  }

 private:
  std::string dir_, binary_;
  std::vector<std::string> env_;
  int runs_ = 0;
};

// Every bar of the screenshot against its module's figure: the charts in page order, the
// modules in order within each.
void check_bars(const std::string& what, const Image& img, const std::vector<Machine>& machines) {
  const std::vector<Track> tracks = find_tracks(img);
  const size_t expected = 12 * machines.size();
  check(tracks.size() == expected,
        what + ": " + std::to_string(tracks.size()) + " bars found, " + std::to_string(expected) + " expected");
  if (tracks.size() != expected) return;
  for (size_t t = 0; t < tracks.size(); ++t) {
    const size_t chart = t / machines.size(), k = t % machines.size();
    int64_t max = 0;
    for (const Machine& m : machines) max = std::max(max, figures_in_page_order(m)[chart]);
    const int64_t value = figures_in_page_order(machines[k])[chart];
    const Track& tr = tracks[t];
    const int inner = tr.width - 2, y = tr.y + tr.height / 2;
    int length = 0;
    while (length < inner && img.at(tr.x + 1 + length, y) != kTrackBackground) ++length;
    const double share = max > 0 && value > 0 ? static_cast<double>(value) / static_cast<double>(max) : 0.0;
    const std::string where = what + ", chart " + std::to_string(chart) + ", module " + std::to_string(k) + " (" +
                              std::to_string(value) + " of " + std::to_string(max) + ")";
    check(std::fabs(length - share * inner) <= 1.0,
          where + ": bar of " + std::to_string(length) + " px, " + std::to_string(share * inner) + " expected");
    check(tr.y > (t == 0 ? 0 : tracks[t - 1].y + tracks[t - 1].height - 1), where + ": bars overlap");
    check(tr.x + tr.width <= img.width, where + ": the bar leaves the window");
    if (length >= 3) {
      char got[16], want[16];
      std::snprintf(got, sizeof got, "#%06x", img.at(tr.x + 1 + length / 2, y));
      std::snprintf(want, sizeof want, "#%06x", kColours[k % 20]);
      check(std::string(got) == want, where + ": colour " + got + ", " + want + " expected");
    }
  }
}

// Every bar has its name beside it (to its left on a wide page, above it on a narrow one): dark
// text pixels in the name's part of the bar's row.
void check_names(const std::string& what, const Image& img, const std::vector<Track>& tracks) {
  for (size_t t = 0; t < tracks.size(); ++t) {
    const Track& tr = tracks[t];
    const bool beside = tr.x > 100;
    const int top = beside ? tr.y : (t == 0 ? std::max(0, tr.y - 40) : tracks[t - 1].y + tracks[t - 1].height);
    const int bottom = beside ? tr.y + tr.height : tr.y;
    const int right = beside ? tr.x - 2 : img.width / 2;
    int dark = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < right; ++x) {
        const uint32_t c = img.at(x, y);
        dark += ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 3 * 110;
      }
    check(dark >= 20,
          what + ", bar " + std::to_string(t) + ": no name beside it (" + std::to_string(dark) + " dark pixels)");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: html_report_check ZORVAN [SCREENSHOT_FOLDER]\n";
    return 2;
  }
  const std::string zorvan = std::filesystem::absolute(argv[1]);
  const std::string shots = argc > 2 ? std::string(std::filesystem::absolute(argv[2])) : "";
  const char* tmp = getenv("TMPDIR");
  std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/zorvan_html_XXXXXX";
  if (!mkdtemp(dir.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  Browser browser(dir);
  if (!browser.found()) {
    std::cout << "FAIL: no chromium (Debian package chromium; scripts/setup.sh --tests installs it)\n";
    std::filesystem::remove_all(dir);
    return 1;
  }

  // The console is read from the browser's log: a page that breaks its policy must show there,
  // or the check of the report's pages would prove nothing.
  {
    const std::string canary = dir + "/canary.html";
    std::ofstream(canary) << "<!DOCTYPE html><meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
                             "'none'\"><script>console.log(1)</script>";
    std::string console;
    check(browser.open(canary, 200, 100, dir + "/canary.png", console), "the canary page opens");
    check(console.find("Content Security Policy") != std::string::npos,
          "a blocked script shows in the console log, so the log is read:\n" + console);
  }

  // zorvan's environment is the locale alone: none, the program's own Czech texts, unless given.
  auto report = [&](const std::string& name, const std::vector<Machine>& machines,
                    const std::vector<std::string>& texts, bool relative, const std::vector<std::string>& env = {}) {
    std::vector<std::string> args = {zorvan, "report", "--format", "html"};
    if (relative) args.push_back("-r");
    // Named as a user in that folder names them, so that the pages show short paths.
    for (size_t k = 0; k < machines.size(); ++k) {
      const std::string file = name + "/" + machines[k].file;
      std::filesystem::create_directories(std::filesystem::path(dir + "/" + file).parent_path());
      std::vector<std::string> t = texts;
      if (t[0].empty()) t[0] = machines[k].nickname;
      write_module(dir + "/" + file, t, machines[k].results);
      args.push_back(file);
    }
    const std::string page = dir + "/" + name + ".html";
    const int status = run(args, env, page, dir + "/zorvan.err", 60, dir);
    check(status == 0, "zorvan report " + name + " exits with 0, not " + std::to_string(status) + ": " +
                           read_file(dir + "/zorvan.err"));
    return page;
  };
  const std::vector<std::string> description = {"",       "Jan Novák", "jan@example.cz", "Athlon 1200", "GeForce2 MX",
                                                "256 MB", "Windows XP"};

  // Three machines: every bar length from a sliver to full, a zero, and the window's first colours.
  const std::vector<Machine> three = with_files({
      {"Tento počítač", {20618, 51776, 199849749, 211100449, 2119717, 1142240, 6131759, 1563836, 194852, 590028}, ""},
      {"Alfa", {4100, 9800, 98000000, 81000000, 310000, 95000, 2900000, 120000, 41000, 60000}, ""},
      {"Beta", {3600, 100, 120000000, 64000000, 280000, 0, 3400000, 150000, 52000, 48000}, ""},
  });
  const std::string page3 = report("three", three, description, true);
  // The same page in English: marked so, the same markup, and its bars as the Czech page's.
  const std::string english3 = report("three-en", three, description, true, {"LANG=en_US.UTF-8"});
  {
    const std::string czech = read_file(page3), english = read_file(english3);
    check(czech.find("<html lang=\"cs\">") != std::string::npos, "the Czech page is marked Czech");
    check(english.find("<html lang=\"en\">") != std::string::npos, "the English page is marked English");
    check(english.find("<h2>Summary <small>(points and ranks)</small></h2>") != std::string::npos,
          "the English page's texts are English");
    check(markup_of(english) == markup_of(czech), "the English page has the markup of the Czech one");
  }
  struct Shot {
    std::string what, page, png;
    int w, h;
  };
  const Shot shots3[] = {{"3 modules at 900 px", page3, "three900.png", 900, 2000},
                         {"3 modules at 360 px", page3, "three360.png", 360, 3600},
                         {"3 modules in English at 900 px", english3, "three-en.png", 900, 2000}};
  for (const Shot& shot : shots3) {
    const std::string png = dir + "/" + shot.png;
    std::string console;
    if (!browser.open(shot.page, shot.w, shot.h, png, console)) {
      check(false, shot.what + ": chromium made no screenshot");
      continue;
    }
    check(console.empty(), shot.what + ": the page raised console messages:\n" + console);
    Image img;
    check(load_png(png, img), shot.what + ": the screenshot reads");
    check_bars(shot.what, img, three);
    if (!shots.empty() && &shot == &shots3[0])
      std::filesystem::copy_file(png, shots + "/report-3.png", std::filesystem::copy_options::overwrite_existing);
  }

  // Twenty machines: the seven colours of the window, then the rest of its list, names that
  // are long, and the page still laid out without overlaps.
  std::vector<Machine> twenty;
  for (int k = 0; k < 20; ++k) {
    Machine m{"Počítač č. " + std::to_string(k + 1) + (k % 5 == 4 ? " s velmi dlouhou přezdívkou na celý řádek" : ""),
              {},
              "m" + std::to_string(k) + ".zvn"};
    for (int i = 0; i < 10; ++i) m.results.push_back(1000 + ((k * 7919 + i * 104729) % 9000) * (i + 1));
    twenty.push_back(m);
  }
  const std::string page20 = report("twenty", twenty, description, false);
  {
    const std::string png = dir + "/twenty.png";
    std::string console;
    if (browser.open(page20, 900, 7600, png, console)) {
      check(console.empty(), "20 modules: the page raised console messages:\n" + console);
      Image img;
      check(load_png(png, img), "20 modules: the screenshot reads");
      check_bars("20 modules at 900 px", img, twenty);
      if (!shots.empty()) {
        const std::string cut = dir + "/twenty-top.png";
        std::string ignored;
        if (browser.open(page20, 900, 1500, cut, ignored))
          std::filesystem::copy_file(cut, shots + "/report-20.png", std::filesystem::copy_options::overwrite_existing);
      }
    } else {
      check(false, "20 modules: chromium made no screenshot");
    }
  }

  // A hundred machines, three nicknames shared among them and files of the same name in different
  // folders: every bar named with its number, nickname and a file name that tells it apart, the
  // whole path in the summary, at a desktop's width and a phone's, the whole page in one screenshot.
  std::vector<Machine> hundred;
  for (int k = 0; k < 100; ++k) {
    const char* shared[] = {"Pepa", "Jana", "Karel"};
    Machine m{k % 8 == 3 ? shared[k % 3] : "Stroj " + std::to_string(k + 1),
              {},
              k % 10 == 0 ? "lab" + std::to_string(k / 10) + "/pc.zvn" : "pc" + std::to_string(k) + ".zvn"};
    for (int i = 0; i < 10; ++i) m.results.push_back(1000 + ((k * 7919 + i * 104729) % 9000) * (i + 1));
    hundred.push_back(m);
  }
  const std::string page100 = report("hundred", hundred, description, false);
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1280, 34000}, {360, 76000}}) {
    const std::string what = "100 modules at " + std::to_string(w) + " px";
    const std::string png = dir + "/hundred" + std::to_string(w) + ".png";
    std::string console;
    if (!browser.open(page100, w, h, png, console)) {
      check(false, what + ": chromium made no screenshot");
      continue;
    }
    check(console.empty(), what + ": the page raised console messages:\n" + console);
    Image img;
    check(load_png(png, img), what + ": the screenshot reads");
    check_bars(what, img, hundred);
    check_names(what, img, find_tracks(img));
    if (!shots.empty()) {
      const std::string cut = dir + "/hundred-top.png";
      std::string ignored;
      if (browser.open(page100, w, w > 400 ? 1100 : 1400, cut, ignored))
        std::filesystem::copy_file(cut, shots + (w > 400 ? "/report-100.png" : "/report-100-narrow.png"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
  }
  {
    std::string dom, console;
    check(browser.open(page100, 1280, 900, "", console, &dom), "the page of 100 modules opens");
    size_t labels = 0;
    for (size_t at = dom.find("<div class=\"name\""); at != std::string::npos;
         at = dom.find("<div class=\"name\"", at + 1))
      ++labels;
    check(labels == 12 * hundred.size(), "100 modules: " + std::to_string(labels) + " bar names, 1200 expected");
    for (size_t k = 0; k < hundred.size(); ++k) {
      // "pc7.zvn" by its name; the ten "pc.zvn" by their folders too ("lab3/pc.zvn").
      const std::string& f = hundred[k].file;
      const std::string label = "<span class=\"k\">" + std::to_string(k + 1) + "</span><span>" + hundred[k].nickname +
                                "</span><span class=\"f\">" + f + "</span></div>";
      size_t count = 0;
      for (size_t at = dom.find(label); at != std::string::npos; at = dom.find(label, at + 1)) ++count;
      check(count == 12, "100 modules, module " + std::to_string(k + 1) + ": " + std::to_string(count) +
                             " of 12 bars carry " + label);
      check(dom.find("colspan=\"5\">hundred/" + f + "</td>") != std::string::npos,
            "100 modules, module " + std::to_string(k + 1) + ": its whole path is not in the summary");
    }
  }

  // Hostile texts: the browser's DOM has the same tags and attributes as with plain texts.
  const std::vector<Machine> pair = {three[0], three[1]};
  const std::string hostile_page =
      report("hostile", pair,
             {"<script>console.error(1)</script>", "\" onmouseover=\"alert(1)", "Tom & Jerry's <b>bold",
              "\x1B[31m\x07<img src=x onerror=alert(1)>", "\x81\x83\x88\x90\x98 <style>*{color:red}</style>",
              "</div><div class=track>", "&amp; &#60;"},
             true);
  const std::string plain_page = report("plain", pair, {"p", "p", "p", "p", "p", "p", "p"}, true);
  std::string hostile_dom, plain_dom, console;
  check(browser.open(hostile_page, 900, 900, "", console, &hostile_dom), "the hostile page opens");
  check(console.empty(), "the hostile page raised console messages:\n" + console);
  check(browser.open(plain_page, 900, 900, "", console, &plain_dom), "the plain page opens");
  check(hostile_dom.find("<body") != std::string::npos, "the DOM was dumped");
  check(markup_of(hostile_dom) == markup_of(plain_dom), "hostile texts add no tag or attribute to the DOM");
  check(hostile_dom.find("&lt;script&gt;console.error(1)&lt;/script&gt;") != std::string::npos,
        "the script tag stands as text");

  // This computer's record drawn: addition counted, then 30 % below its best, then not counted
  // at the rate it measured; quicksort counted once. One plot each, the three kinds of point in
  // their colours on the screenshot and in the DOM, no console message.
  {
    const std::string state = dir + "/state";
    std::filesystem::create_directories(state + "/zorvan");
    std::filesystem::permissions(state, std::filesystem::perms::owner_all);
    std::filesystem::permissions(state + "/zorvan", std::filesystem::perms::owner_all);
    auto line = [](int64_t time, const std::string& tests) {
      return "{\"zorvan_history\":1,\"time\":" + std::to_string(time) +
             ",\"version\":\"1.22\",\"from\":\"command line\",\"machine\":\"m\",\"cpu\":\"c\",\"gpu\":\"g\","
             "\"memory\":\"1 GB\",\"os\":\"o\",\"kernel\":\"k\",\"machine_unsteady\":null,\"tests\":[" +
             tests + "]}\n";
    };
    auto counted = [](const char* test, int rate) {
      const std::string r = std::to_string(rate);
      return std::string("{\"test\":\"") + test + "\",\"counted\":true,\"result\":" + r + ",\"min\":" + r +
             ",\"max\":" + r + ",\"runs\":1,\"tries_not_counted\":0,\"measured\":" + r +
             ",\"steadiness\":98.0,\"interference\":0.1,\"pace\":[],\"reason\":null}";
    };
    const std::string not_counted =
        "{\"test\":\"addition\",\"counted\":false,\"runs\":0,\"tries_not_counted\":1,\"measured\":900,"
        "\"steadiness\":40.0,\"interference\":0.1,\"pace\":[],\"reason\":\"its speed changed\"}";
    std::ofstream(state + "/zorvan/history.jsonl")
        << line(1797329820, counted("addition", 1000) + "," + counted("quicksort", 5000))
        << line(1797416220, counted("addition", 700)) << line(1797502620, not_counted);
    const std::string page = dir + "/history.html";
    const int status = run({zorvan, "history", "--format", "html"}, {"XDG_STATE_HOME=" + state, "TZ=UTC"}, page,
                           dir + "/zorvan.err", 60);
    check(status == 0,
          "zorvan history exits with 0, not " + std::to_string(status) + ": " + read_file(dir + "/zorvan.err"));
    std::string dom, console;
    check(browser.open(page, 900, 1200, "", console, &dom), "the record's page opens");
    check(console.empty(), "the record's page raised console messages:\n" + console);
    auto count = [&](const std::string& part) {
      size_t n = 0;
      for (size_t at = dom.find(part); at != std::string::npos; at = dom.find(part, at + 1)) ++n;
      return n;
    };
    check(count("<section id=") == 2 && count("<section id=\"addition\">") == 1,
          "the record's page has a plot for addition and quicksort");
    // Each kind once in the legend, whose best is a counted point too.
    check(count("class=\"counted\"") == 2 + 3 && count("class=\"not-counted\"") == 1 + 1 &&
              count("class=\"best\"") == 1 + 2,
          "the record's page draws two best points, three counted and one not");
    const std::string png = dir + "/history.png";
    if (browser.open(page, 900, 1200, png, console)) {
      Image img;
      check(load_png(png, img), "the record's screenshot reads");
      size_t blue = 0, grey = 0, orange = 0;
      for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
          const uint32_t c = img.at(x, y);
          blue += c == 0x1f5fbf;
          grey += c == 0x8a8a8a;
          orange += c == 0xe06000;
        }
      check(blue >= 4 * 9 && grey >= 2 * 4 && orange >= 3 * 4,
            "the record's points show in their colours: " + std::to_string(blue) + " blue, " + std::to_string(grey) +
                " grey, " + std::to_string(orange) + " orange pixels");
      if (!shots.empty())
        std::filesystem::copy_file(png, shots + "/history.png", std::filesystem::copy_options::overwrite_existing);
    } else {
      check(false, "the record's page: chromium made no screenshot");
    }
  }

  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::cout << passes << " passed, " << failures << " failed\n";
  return failures ? 1 : 0;
}
