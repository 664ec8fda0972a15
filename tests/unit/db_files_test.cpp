/*
 * Runs the module and settings readers and writers on real files in a temporary folder and
 * compares the outcome with expected values. Before a read the target is often filled with
 * leftovers, which shows both a field the reader forgot to set and one it touched although opening
 * failed. Written files are compared byte for byte or read back. Module layouts come from
 * module_cases(), settings layouts from settings_cases().
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "db/module_file.h"
#include "db/moduly.h"
#include "db/settings_file.h"
#include "tests/support/files.h"
#include "tests/support/module_fixtures.h"
#include "tests/support/privileges.h"
#include "tests/support/temp_folder.h"

namespace {

class DbFiles : public TempFolderTest {
 protected:
  std::string make_file(const std::string& name, const std::string& bytes) const {
    const std::string p = path(name);
    write_file(p, bytes);
    return p;
  }
};

// A slot full of leftovers, so that anything the reader fails to set shows up.
modul stale_slot() {
  modul m;
  // The fill leaves no NUL in the text fields, so a text the reader failed to terminate would run
  // on into Z characters.
  std::memset(&m, 'Z', sizeof m);
  for (uint32_t& v : m.vysledek) v = 0xDEADBEEF;
  return m;
}

}  // namespace

TEST_F(DbFiles, ModuleReaderHandlesHostileFiles) {
  for (const ModuleCase& c : module_cases()) {
    SCOPED_TRACE(c.name);
    const std::string p = make_file("m.zvn", c.bytes);
    modul m = stale_slot();
    // Damaged content is no failure: the reader returns true, and the case lists the texts and
    // results it must make of the bytes.
    ASSERT_TRUE(read_module(p.c_str(), m));
    EXPECT_EQ(texts_of(m), c.texts);
    EXPECT_EQ(results_of(m), c.results);
    EXPECT_EQ(m.vysledek[result::kMarks], 0xDEADBEEF) << "scores are not the reader's";
    EXPECT_EQ(m.vysledek[result::kMarksGfx], 0xDEADBEEF);
  }
}

TEST_F(DbFiles, ModuleThatCannotBeOpenedLeavesTheSlotAlone) {
  mkdir(path("folder.zvn").c_str(), 0700);
  mkfifo(path("pipe.zvn").c_str(), 0600);  // opening it for reading must not wait for a writer
  // On Linux fopen() can open a folder for reading and only the read then fails, so a reader must
  // notice this before it changes the slot.
  const std::vector<std::string> paths = {path("missing.zvn"), path("folder.zvn"), path("pipe.zvn"), ""};
  for (const std::string& p : paths) {
    const modul before = stale_slot();
    modul m = before;
    EXPECT_FALSE(read_module(p.c_str(), m)) << p;
    EXPECT_EQ(std::memcmp(&m, &before, sizeof m), 0) << p;
  }
}

TEST_F(DbFiles, SavedModuleLoadsBackWithTheSameResultsAndScores) {
  modul slot0{};
  const uint32_t results[10] = {5000, 3000, 200000000, 0x80000000u, 50000, 30000, 2000000, 80000, 0xFFFFFFFFu, 20000};
  for (int i = 0; i < 10; ++i) slot0.vysledek[kFileOrder[i]] = results[i];
  const std::string texts[7] = {"Pepa", "", "", "Athlon \xE8", "GF2", "256 MB", "Windows XP"};

  const std::string p = path("saved.zvn");
  ASSERT_TRUE(write_module(p.c_str(), texts, slot0).ok());
  // Results are written as signed 32-bit decimals: 0x80000000 becomes -2147483648 and 0xFFFFFFFF
  // becomes -1, and reading must restore the same bits. Empty texts keep their lines, or the later
  // ones would move up.
  EXPECT_EQ(read_file(p), join({"Pepa", "", "", "Athlon \xE8", "GF2", "256 MB", "Windows XP", "5000", "3000",
                                "200000000", "-2147483648", "50000", "30000", "2000000", "80000", "-1", "20000"}));

  clear_table();
  moduly[0] = slot0;
  ASSERT_TRUE(read_module(p.c_str(), moduly[3]));
  EXPECT_EQ(results_of(moduly[3]), results_of(slot0));
  EXPECT_STREQ(moduly[3].procesor, "Athlon \xE8\n");
  // One call scores both the original in slot 0 and the loaded copy in slot 3. The checks against
  // 0 below keep two unscored slots from passing as equal.
  spocitej_body();
  EXPECT_EQ(moduly[3].vysledek[result::kMarks], moduly[0].vysledek[result::kMarks]);
  EXPECT_EQ(moduly[3].vysledek[result::kMarksGfx], moduly[0].vysledek[result::kMarksGfx]);
  EXPECT_NE(moduly[3].vysledek[result::kMarks], 0u);
  EXPECT_NE(moduly[3].vysledek[result::kMarksGfx], 0u);
}

// The writers say why, as a value: the command line prints it, the window picks its message by it.
TEST_F(DbFiles, WritersSayWhyAFileCannotBeWritten) {
  const std::string texts[7] = {"a", "b", "c", "d", "e", "f", "g"};
  const modul slot0{};
  const int32_t colours[7] = {};
  mkdir(path("folder.zvn").c_str(), 0700);
  struct Case {
    std::string path;
    FileProblem problem;
    int error;
    const char* text;
  };
  // With kSystem, error holds the errno value. The 256-character name is one over the usual Linux
  // limit of 255.
  std::vector<Case> cases = {
      {path("no/such/dir.zvn"), FileProblem::kSystem, ENOENT, "No such file or directory"},
      {path("folder.zvn"), FileProblem::kSystem, EISDIR, "Is a directory"},
      {path(std::string(256, 'n')), FileProblem::kSystem, ENAMETOOLONG, "File name too long"},
  };
  // Writes to /dev/full fail with ENOSPC, so kNotAFile with error 0 means that the writers refuse
  // the device by its type instead of reporting a failed write.
  if (access("/dev/full", W_OK) == 0) cases.push_back({"/dev/full", FileProblem::kNotAFile, 0, "not a plain file"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    for (const FileResult& r :
         {write_module(c.path.c_str(), texts, slot0), write_settings(c.path.c_str(), texts, colours)}) {
      EXPECT_EQ(c.problem, r.problem);
      EXPECT_EQ(c.error, r.error);
      EXPECT_EQ(c.text, file_problem_text(r));
    }
  }
}

// Root reads and writes whatever the permission bits say; the test command runs
// this again as an unprivileged user.
TEST_F(DbFiles, UnprivilegedUnreadableFileAndReadOnlyFolderFail) {
  SKIP_UNLESS_UNPRIVILEGED();
  const std::string unreadable = make_file("locked.zvn", join(module_lines()));
  ASSERT_EQ(chmod(unreadable.c_str(), 0), 0);
  const modul before = stale_slot();
  modul m = before;
  EXPECT_FALSE(read_module(unreadable.c_str(), m));
  EXPECT_EQ(std::memcmp(&m, &before, sizeof m), 0);
  SettingsRead settings{};
  // No read can give seven, as a file holds six paths, so finding it afterwards means the count
  // was left alone.
  settings.paths_read = 7;
  EXPECT_EQ(EACCES, read_settings(unreadable.c_str(), settings).error);
  EXPECT_EQ(settings.paths_read, 7) << "untouched";

  const std::string ro = path("ro");
  // Mode 0500 lets the user enter and list the folder but not create files in it, hence EACCES
  // from both writers.
  ASSERT_EQ(mkdir(ro.c_str(), 0500), 0);
  const std::string texts[7] = {"a", "b", "c", "d", "e", "f", "g"};
  EXPECT_EQ(EACCES, write_module((ro + "/m.zvn").c_str(), texts, modul{}).error);
  const int32_t colours[7] = {};
  EXPECT_EQ(EACCES, write_settings((ro + "/Zorvan.cfg").c_str(), texts, colours).error);
  EXPECT_FALSE(std::filesystem::exists(ro + "/m.zvn"));
}

namespace {

// Six paths that were read and are empty, unlike an empty list, which means that none were read.
const std::vector<std::string> kNoPaths(6, "");
const std::vector<int32_t> kDefaultColours = {255, 16777215, 65280, 65535, 16711680, 16711935, 16776960};
const std::string kResetFile =
    "\r\n\r\n\r\n\r\n\r\n\r\n255\r\n16777215\r\n65280\r\n65535\r\n16711680\r\n16711935\r\n16776960\r\n";

struct SettingsCase {
  std::string name;
  std::string bytes;
  std::vector<std::string> paths;  // the ones read
  std::vector<int32_t> colours;    // the ones read
};

std::vector<SettingsCase> settings_cases() {
  // The expected paths follow from reading pieces of at most 254 characters and dropping the line
  // end or, without one, the last character. p254 fills a piece and loses its last p; the bare
  // line end left over reads as an empty second path. In p300 the ! at position 254 is lost, the
  // 46 r become the second path, and f is left where the first colour should be, so no colour is
  // read.
  const std::string p253(253, 'p'), p254(254, 'p'), p300 = std::string(253, 'p') + "!" + std::string(46, 'r');
  const std::vector<std::string> two = {"/m/a.zvn", "/m/b.zvn"};
  // Colours are read as C integers whose prefix sets the base: 010 gives 8, and 09 gives 0 because
  // 9 is no octal digit. Wider values keep their low 32 bits, so 0x1FFFFFFFF gives -1.
  return {
      {"file after reset", kResetFile, kNoPaths, kDefaultColours},
      {"paths and LF line ends",
       join({"/m/a.zvn", "", "/m/Jiří.zvn", "", "", "/m/f g.zvn", "1", "2", "3", "4", "5", "6", "7"}, "\n"),
       {"/m/a.zvn", "", "/m/Jiří.zvn", "", "", "/m/f g.zvn"},
       {1, 2, 3, 4, 5, 6, 7}},
      {"hex, octal and signs",
       join({"", "", "", "", "", "", "0xFF", "010", "0X1f", "-0x1", "-16777216", "+7", "09"}),
       kNoPaths,
       {255, 8, 31, -1, -16777216, 7, 0}},
      {"colours on one line and blank lines",
       join({"", "", "", "", "", ""}) + " 1 2\t3\r\n\r\n\n4\r5 6 7 8 junk",
       kNoPaths,
       {1, 2, 3, 4, 5, 6, 7}},
      {"253-character path",
       join({p253, "", "", "", "", "", "1 2 3 4 5 6 7"}),
       {p253, "", "", "", "", ""},
       {1, 2, 3, 4, 5, 6, 7}},
      {"254-character path shifts the others down",
       join({p254, "b", "c", "d", "e", "", "1 2 3 4 5 6 7"}),
       {p253, "", "b", "c", "d", "e"},
       {1, 2, 3, 4, 5, 6, 7}},
      {"longer path splits",
       join({p300, "b", "c", "d", "e", "f", "1 2 3 4 5 6 7"}),
       {p253, std::string(46, 'r'), "b", "c", "d", "e"},
       {}},
      {"missing seventh colour",
       join({"", "", "", "", "", "", "1", "2", "3", "4", "5", "6"}),
       kNoPaths,
       {1, 2, 3, 4, 5, 6}},
      {"unreadable colour stops the rest",
       join({"", "", "", "", "", "", "1", "2", "-", "4", "5", "6", "7"}),
       kNoPaths,
       {1, 2}},
      {"out-of-range colour keeps its low 32 bits",
       join({"", "", "", "", "", "", "4278190080", "0x1FFFFFFFF", "1", "2", "3", "4", "5"}),
       kNoPaths,
       {-16777216, -1, 1, 2, 3, 4, 5}},
      {"last line without line end loses its last character",
       "a\nb\nc\nd\ne\nfgh",
       {"a", "b", "c", "d", "e", "fg"},
       {}},
      {"file ends inside the paths", join(two), two, {}},
      {"empty file", "", {}, {}},
      {"NUL byte ends a path",
       std::string("/m/a\0junk\n", 10) + join({"", "", "", "", "", "1"}),
       {"/m/a", "", "", "", "", ""},
       {1}},
  };
}

}  // namespace

TEST_F(DbFiles, SettingsReaderHandlesEveryLayout) {
  for (const SettingsCase& c : settings_cases()) {
    SCOPED_TRACE(c.name);
    const std::string p = make_file("Zorvan.cfg", c.bytes);
    SettingsRead s;
    // No valid count is -1, so the reader has to set both, even to 0 for an empty file.
    s.paths_read = s.colours_read = -1;
    ASSERT_TRUE(read_settings(p.c_str(), s).ok());
    ASSERT_EQ(s.paths_read, static_cast<int>(c.paths.size()));
    ASSERT_EQ(s.colours_read, static_cast<int>(c.colours.size()));
    // Entries past the counts must be empty or 0, not leftovers.
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(s.paths[i], i < c.paths.size() ? c.paths[i] : "") << "path " << i;
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(s.colours[i], i < c.colours.size() ? c.colours[i] : 0) << "colour " << i;
  }
}

TEST_F(DbFiles, SettingsThatCannotBeOpenedLeaveTheResultAlone) {
  mkdir(path("Zorvan.cfg").c_str(), 0700);
  for (const std::string& p : {path("missing.cfg"), path("Zorvan.cfg")}) {
    SettingsRead s;
    s.paths[0] = "kept";
    s.paths_read = s.colours_read = 42;
    EXPECT_FALSE(read_settings(p.c_str(), s).ok()) << p;
    EXPECT_EQ(s.paths[0], "kept");
    EXPECT_EQ(s.paths_read, 42);
  }
}

TEST_F(DbFiles, SettingsWrittenAfterResetAreByteForByteAndReadBack) {
  const std::string p = path("Zorvan.cfg");
  ASSERT_TRUE(write_settings(p.c_str(), kNoPaths.data(), kDefaultColours.data()).ok());
  EXPECT_EQ(read_file(p), kResetFile);

  const std::string paths[6] = {"/m/a b.zvn", "", "/m/Ji\xF8\xED.zvn", "", "", "rel/f.zvn"};
  const int32_t colours[7] = {255, -16777216, 0, 65280, 16777215, 8388608, 12632256};
  // Writing to the same path must replace the first file: with appended text its six empty paths
  // would be read back instead. The bytes F8 and ED must return unchanged, without conversion.
  ASSERT_TRUE(write_settings(p.c_str(), paths, colours).ok());
  SettingsRead s;
  ASSERT_TRUE(read_settings(p.c_str(), s).ok());
  EXPECT_EQ(s.paths_read, 6);
  EXPECT_EQ(s.colours_read, 7);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s.paths[i], paths[i]);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(s.colours[i], colours[i]);
}
