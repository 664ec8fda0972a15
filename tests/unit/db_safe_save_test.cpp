#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "db/module_file.h"
#include "db/moduly.h"
#include "db/safe_save.h"
#include "db/settings_file.h"
#include "tests/support/files.h"
#include "tests/support/privileges.h"
#include "tests/support/temp_folder.h"

namespace {

// A file size limit this small lets the first bytes through and fails the rest halfway.
constexpr rlim_t kSizeLimit = 20;

const std::string kTexts[7] = {"Pepa",        "Josef Nov\xE1k", "pepa@example.org", "Athlon 1200",
                               "GeForce2 MX", "256 MB",         "Windows XP"};
const std::string kPaths[6] = {"/m/a.zvn", "", "/m/Ji\xF8\xED.zvn", "", "", "rel/f.zvn"};
const int32_t kColours[7] = {255, -16777216, 0, 65280, 16777215, 8388608, 12632256};

modul results() {
  modul m{};
  for (result::Index r : kMeasuredResults) m.vysledek[r] = 1000u * static_cast<uint32_t>(r);
  return m;
}

struct Writer {
  const char* name;
  std::function<bool(const std::string&)> write;
};

const std::vector<Writer>& writers() {
  static const std::vector<Writer> w = {
      {"settings", [](const std::string& p) { return write_settings(p.c_str(), kPaths, kColours).ok(); }},
      {"module", [](const std::string& p) { return write_module(p.c_str(), kTexts, results()).ok(); }},
  };
  return w;
}

std::vector<std::string> entries(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool is_link(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::string link_text(const std::string& link) {
  char buf[PATH_MAX];
  const ssize_t n = readlink(link.c_str(), buf, sizeof buf);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

mode_t mode_of(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Runs a writer in a child whose file size limit makes writes fail halfway; the
// limit is per process, so the test itself keeps writing freely. Returns whether
// the writer reported success.
bool write_with_size_limit(const Writer& w, const std::string& path) {
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG instead of killing us
    const rlimit limit{kSizeLimit, kSizeLimit};
    setrlimit(RLIMIT_FSIZE, &limit);
    _exit(w.write(path) ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status)) << "the writer did not end normally";
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

using SafeSave = TempFolderTest;

TEST_F(SafeSave, AWriteThatFailsHalfwayLeavesThePreviousFileAndNoTemporaryFile) {
  // A 140-byte module or settings file saved before, reached directly or through a link.
  const std::string old(138, 'x');
  for (const Writer& w : writers()) {
    for (const bool through_link : {false, true}) {
      SCOPED_TRACE(std::string(w.name) + (through_link ? " through a link" : ""));
      std::filesystem::remove_all(dir_);
      mkdir(dir_.c_str(), 0700);
      mkdir(path("real").c_str(), 0700);
      write_file(path("real/file"), old + "\r\n");
      chmod(path("real/file").c_str(), 0640);
      std::string target = path("real/file");
      if (through_link) {
        ASSERT_EQ(0, symlink("real/file", path("link").c_str()));
        target = path("link");
      }
      EXPECT_FALSE(write_with_size_limit(w, target));
      EXPECT_EQ(old + "\r\n", read_file(path("real/file")));
      EXPECT_EQ(0640u, mode_of(path("real/file")));
      EXPECT_EQ(std::vector<std::string>{"file"}, entries(path("real")));
      EXPECT_EQ(through_link, is_link(path("link")));

      // Without the limit the same save goes through and the link stays a link.
      EXPECT_TRUE(w.write(target));
      EXPECT_NE(old + "\r\n", read_file(path("real/file")));
      EXPECT_GT(read_file(path("real/file")).size(), kSizeLimit);
      EXPECT_EQ(0640u, mode_of(path("real/file")));
      EXPECT_EQ(std::vector<std::string>{"file"}, entries(path("real")));
      EXPECT_EQ(through_link, is_link(path("link")));
    }
  }
}

TEST_F(SafeSave, ALinkKeepsBeingALinkAndItsTargetIsReplaced) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link name, what it points to
    std::string saved_through;
    std::string target;  // relative to the test folder
    bool target_exists;
  };
  const std::vector<Case> cases = {
      {"absolute link", {{"a.cfg", "@/data/t.cfg"}}, "a.cfg", "data/t.cfg", true},
      {"relative link into another folder", {{"a.cfg", "data/t.cfg"}}, "a.cfg", "data/t.cfg", true},
      {"chain of two links", {{"a.cfg", "b.cfg"}, {"b.cfg", "data/t.cfg"}}, "a.cfg", "data/t.cfg", true},
      {"link inside a linked folder", {{"d", "data"}, {"data/l.cfg", "t.cfg"}}, "d/l.cfg", "data/t.cfg", true},
      {"dangling link creates its target", {{"a.cfg", "data/new.cfg"}}, "a.cfg", "data/new.cfg", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir_);
    mkdir(dir_.c_str(), 0700);
    mkdir(path("data").c_str(), 0700);
    if (c.target_exists) write_file(path(c.target), "old");
    for (const auto& [link, to] : c.links) {
      const std::string dest = to[0] == '@' ? dir_ + to.substr(1) : to;
      ASSERT_EQ(0, symlink(dest.c_str(), path(link).c_str()));
    }
    EXPECT_EQ(std::filesystem::weakly_canonical(path(c.target)),
              std::filesystem::weakly_canonical(resolve_link_target(path(c.saved_through))));
    ASSERT_TRUE(save_file_safely(path(c.saved_through), "new\r\n").ok());
    EXPECT_EQ("new\r\n", read_file(path(c.target)));
    for (const auto& link : c.links) EXPECT_TRUE(is_link(path(link.first))) << link.first;
    for (const std::string& folder : {dir_, path("data")})
      for (const std::string& e : entries(folder)) EXPECT_NE('.', e[0]) << "left over: " << e;
  }
}

// The kernel applies the umask to a new file; the save reads it nowhere and leaves it as it was.
TEST_F(SafeSave, ANewFileGetsTheUsualModeAndANonFileIsNotReplaced) {
  const mode_t mask = umask(022);
  for (const auto& [umask_bits, mode] : {std::pair<mode_t, mode_t>{022, 0644}, {077, 0600}, {002, 0664}}) {
    umask(umask_bits);
    const std::string file = path("new" + std::to_string(mode) + ".cfg");
    EXPECT_TRUE(save_file_safely(file, "x").ok());
    EXPECT_EQ(mode, mode_of(file));
    EXPECT_EQ(umask_bits, umask(022)) << "the umask stays";
  }
  umask(mask);

  mkdir(path("folder.cfg").c_str(), 0700);
  for (const std::string& p : {path("folder.cfg"), path("no/such/folder.cfg"), std::string()})
    EXPECT_FALSE(save_file_safely(p, "x").ok()) << p;
  EXPECT_EQ((std::vector<std::string>{"folder.cfg", "new384.cfg", "new420.cfg", "new436.cfg"}), entries(dir_));
}

// Runs a save in a child that the kernel kills halfway through its write (the file size limit
// with SIGXFSZ at its default), as a crash or a kill would end it.
void save_killed_halfway(const std::string& path) {
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_DFL);
    const rlimit limit{kSizeLimit, kSizeLimit};
    setrlimit(RLIMIT_FSIZE, &limit);
    save_file_safely(path, std::string(1000, 'k'));
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the save was not killed";
}

// Makes a file look as a save left it this long ago; a leftover goes only once it is old.
void age(const std::string& path, time_t seconds) {
  const timespec times[2] = {{time(nullptr) - seconds, 0}, {time(nullptr) - seconds, 0}};
  ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW)) << path;
}
constexpr time_t kOld = 11 * 60, kYoung = 9 * 60;  // either side of the ten minutes

// Every name a folder can hold saves, the longest ones too, whose temporary name must be
// shorter than ".NAME.XXXXXX"; what a killed save left beside the file goes with the first save
// once it is old.
TEST_F(SafeSave, NamesUpTo255BytesSaveAndAKilledSavesLeftoverGoesWithTheNextSave) {
  std::string czech;  // 255 bytes of two-byte letters and one ASCII letter: no cut may split a letter
  while (czech.size() < 254) czech += "\xC5\xBE";
  czech += "z";
  for (const std::string& name :
       {std::string("m.zvn"), std::string(247, 'a'), std::string(248, 'b'), std::string(255, 'c'), czech}) {
    SCOPED_TRACE(std::to_string(name.size()) + " bytes");
    remove_temp_folder(dir_);
    mkdir(dir_.c_str(), 0700);
    const std::string file = path(name);
    ASSERT_TRUE(save_file_safely(file, "first\r\n").ok());
    save_killed_halfway(file);
    const std::vector<std::string> left = entries(dir_);
    ASSERT_EQ(2u, left.size());
    const std::string temp = left[0] == name ? left[1] : left[0];
    EXPECT_EQ('.', temp[0]);
    EXPECT_LE(temp.size(), 255u);
    EXPECT_EQ(std::count(temp.begin(), temp.end(), '\xC5'), std::count(temp.begin(), temp.end(), '\xBE'))
        << "no letter is cut in two";
    EXPECT_EQ("first\r\n", read_file(file));

    age(path(temp), kYoung);
    EXPECT_TRUE(save_file_safely(file, "second\r\n").ok());
    EXPECT_EQ(left, entries(dir_)) << "a leftover younger than ten minutes may be another save's";
    age(path(temp), kOld);
    EXPECT_TRUE(save_file_safely(file, "third\r\n").ok());
    EXPECT_EQ(std::vector<std::string>{name}, entries(dir_));
    EXPECT_EQ("third\r\n", read_file(file));
  }
  const FileResult too_long = save_file_safely(path(std::string(256, 'd')), "x");
  EXPECT_EQ(FileProblem::kSystem, too_long.problem);
  EXPECT_EQ(ENAMETOOLONG, too_long.error);
}

// Only the program's own temporary files of that very name go, and only abandoned ones: plain
// files of the saving user whose name is ".NAME." and six letters or digits, older than ten
// minutes, that no save holds locked.
TEST_F(SafeSave, ASaveRemovesOnlyItsOwnAbandonedTemporaryFiles) {
  write_file(path("elsewhere"), "kept\n");
  for (const char* name : {".m.zvn.Ab12Cd", ".m.zvn.zzzzzz"}) write_file(path(name), "left by a killed save");
  std::vector<std::string> kept = {".m.zvn.Ab12C",  ".m.zvn.Ab12Cde", ".m.zvn.Ab-2Cd", ".m.zvn.Ab12Cd.bak",
                                   ".n.zvn.Ab12Cd", "m.zvn.Ab12Cd",   ".m.zvnxAb12Cd"};
  for (const std::string& name : kept) write_file(path(name), "not ours to remove");
  mkdir(path(".m.zvn.Folder").c_str(), 0700);
  ASSERT_EQ(0, symlink(path("elsewhere").c_str(), path(".m.zvn.Linked").c_str()));
  // A file of another user by the same pattern stays; only root can plant one here.
  if (running_as_root()) {
    write_file(path(".m.zvn.Nobody"), "another user's");
    ASSERT_EQ(0, chown(path(".m.zvn.Nobody").c_str(), 65534, 65534));
  }
  // Another save's: one that has just begun, and an old one that still holds its lock.
  write_file(path(".m.zvn.Young1"), "being written");
  write_file(path(".m.zvn.Locked"), "being written slowly");
  const int held = open(path(".m.zvn.Locked").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(0, flock(held, LOCK_EX));
  for (const std::string& name : entries(dir_)) age(path(name), name == ".m.zvn.Young1" ? kYoung : kOld);
  ASSERT_TRUE(save_file_safely(path("m.zvn"), "x").ok());
  close(held);
  std::vector<std::string> expected = kept;
  for (const char* name : {".m.zvn.Folder", ".m.zvn.Linked", ".m.zvn.Locked", ".m.zvn.Young1", "elsewhere", "m.zvn"})
    expected.push_back(name);
  if (running_as_root()) expected.push_back(".m.zvn.Nobody");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected, entries(dir_));
  EXPECT_EQ("kept\n", read_file(path("elsewhere")));
}

// Two processes that save one file at the same moments, 300 times each: no save fails (neither
// takes the other's temporary file for a leftover), the file always holds one save whole, and
// nothing is left beside it.
TEST_F(SafeSave, TwoProcessesSavingOneFileAtOnceBothSucceed) {
  constexpr int kSavesEach = 300;
  const std::string file = path("m.zvn");
  const std::string contents[2] = {std::string(100, 'a') + "\r\n", std::string(5000, 'b') + "\r\n"};
  int start[2];
  ASSERT_EQ(0, pipe(start));
  pid_t savers[2];
  for (int k = 0; k < 2; ++k) {
    savers[k] = fork();
    if (savers[k] == 0) {
      close(start[1]);
      char go;
      if (read(start[0], &go, 1) != 1) _exit(100);
      int failed = 0;
      for (int i = 0; i < kSavesEach; ++i) {
        failed += !save_file_safely(file, contents[k]).ok();
        const std::string now = read_file(file);
        failed += now != contents[0] && now != contents[1];
      }
      _exit(std::min(failed, 99));
    }
  }
  close(start[0]);
  ASSERT_EQ(2, write(start[1], "go", 2));  // both start together
  close(start[1]);
  for (pid_t pid : savers) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "failed saves or torn files in one saver: " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  }
  EXPECT_EQ(std::vector<std::string>{"m.zvn"}, entries(dir_));
  const std::string last = read_file(file);
  EXPECT_TRUE(last == contents[0] || last == contents[1]);
}

// A settings folder that others may write could hold any file or link of theirs: the settings
// are neither read from it nor saved in it, nor through a link that lies in such a folder. The
// folders are the saver's own, so the test command runs this as root and again as nobody.
TEST_F(SafeSave, PrivateFilesStayOutOfFoldersThatOthersMayWriteAsRootAndUnprivileged) {
  struct Case {
    const char* name;
    mode_t mode;       // of the folder the file is in
    mode_t link_mode;  // of the folder of a link that leads to it; 0 for none
    bool usable;
  };
  const std::vector<Case> cases = {
      {"private folder", 0700, 0, true},
      {"others may read", 0755, 0, true},
      {"the group may write", 0770, 0, false},
      {"everybody may write", 0707, 0, false},
      {"sticky, everybody may write", 01777, 0, false},
      {"linked from a private folder", 0757, 0700, false},
      {"linked from a folder that others may write", 0700, 0757, false},
      {"linked from a private folder that others may read", 0700, 0755, true},
  };
  const FileRules kPrivate{true};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    remove_temp_folder(dir_);
    mkdir(dir_.c_str(), 0700);
    mkdir(path("conf").c_str(), 0700);
    write_file(path("conf/Zorvan.cfg"), "saved before\r\n");
    ASSERT_EQ(0, chmod(path("conf").c_str(), c.mode));
    std::string file = path("conf/Zorvan.cfg");
    if (c.link_mode) {
      mkdir(path("own").c_str(), 0700);
      ASSERT_EQ(0, symlink(file.c_str(), path("own/Zorvan.cfg").c_str()));
      ASSERT_EQ(0, chmod(path("own").c_str(), c.link_mode));
      file = path("own/Zorvan.cfg");
    }
    const FileProblem expected = c.usable ? FileProblem::kNone : FileProblem::kUnsafeFolder;
    FileResult opened;
    const int fd = open_saved_file(file, kPrivate, opened);
    EXPECT_EQ(expected, opened.problem);
    EXPECT_EQ(c.usable, fd >= 0);
    if (fd >= 0) close(fd);
    EXPECT_EQ(expected, try_saving(file, kPrivate).problem);
    EXPECT_EQ(expected, save_file_safely(file, "new\r\n", kPrivate).problem);
    EXPECT_EQ(c.usable ? "new\r\n" : "saved before\r\n", read_file(path("conf/Zorvan.cfg")));
    EXPECT_EQ(std::vector<std::string>{"Zorvan.cfg"}, entries(path("conf")));
    // Other files may go anywhere the user can write.
    EXPECT_TRUE(save_file_safely(path("conf/m.zvn"), "x").ok());
  }
}

// The rule holds for every folder on the way to a private file, not only for the last one: a
// folder that others may write could have its entries swapped; in a sticky one only the user's
// or root's own entries count. And no one else may write the file itself.
TEST_F(SafeSave, EveryFolderOnTheWayAndThePrivateFileItselfAreTheUsersAsRootAndUnprivileged) {
  struct Case {
    const char* name;
    mode_t up;    // of a folder two levels above the file
    mode_t file;  // of the file
    FileProblem expected;
  };
  const std::vector<Case> cases = {
      {"private all the way", 0755, 0644, FileProblem::kNone},
      {"a folder on the way that others may write", 0777, 0600, FileProblem::kUnsafeFolder},
      {"a folder on the way that the group may write", 0770, 0600, FileProblem::kUnsafeFolder},
      {"the user's own folder in a sticky folder", 01777, 0600, FileProblem::kNone},
      {"a file that the group may write", 0755, 0660, FileProblem::kUnsafeFile},
      {"a file that everybody may write", 0755, 0666, FileProblem::kUnsafeFile},
  };
  const FileRules kPrivate{true};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    remove_temp_folder(dir_);
    mkdir(dir_.c_str(), 0700);
    ASSERT_EQ(0, mkdir(path("up").c_str(), 0700));
    ASSERT_EQ(0, mkdir(path("up/conf").c_str(), 0700));
    const std::string file = path("up/conf/Zorvan.cfg");
    write_file(file, "saved before\r\n");
    ASSERT_EQ(0, chmod(file.c_str(), c.file));
    ASSERT_EQ(0, chmod(path("up").c_str(), c.up));
    FileResult opened;
    const int fd = open_saved_file(file, kPrivate, opened);
    EXPECT_EQ(c.expected, opened.problem);
    if (fd >= 0) close(fd);
    std::string bytes;
    EXPECT_EQ(c.expected, read_saved_file(file, kPrivate, 100, bytes).problem);
    EXPECT_EQ(c.expected == FileProblem::kNone ? "saved before\r\n" : "", bytes);
    EXPECT_EQ(c.expected, save_file_safely(file, "new\r\n", kPrivate).problem);
    EXPECT_EQ(c.expected == FileProblem::kNone ? "new\r\n" : "saved before\r\n", read_file(file));
    // A folder made for private files below is refused the same way, and nothing is made.
    const FileProblem made = make_folders(path("up/conf/new/zorvan/"), kPrivate).problem;
    EXPECT_EQ(c.expected == FileProblem::kUnsafeFolder ? c.expected : FileProblem::kNone, made);
    EXPECT_EQ(made == FileProblem::kNone, std::filesystem::is_directory(path("up/conf/new/zorvan")));
    // Other files follow no such rule.
    EXPECT_TRUE(save_file_safely(path("up/conf/m.zvn"), "x").ok());
  }
}

// A private file is read whole, up to a bound, and only from a plain file: a FIFO in its place
// neither blocks nor counts, a longer file is refused whole.
TEST_F(SafeSave, APrivateFileIsReadWholeWithinItsBoundAndOnlyFromAPlainFileAsRootAndUnprivileged) {
  const FileRules kPrivate{true};
  std::string bytes;
  write_file(path("exact"), std::string(100, 'x'));
  EXPECT_TRUE(read_saved_file(path("exact"), kPrivate, 100, bytes).ok());
  EXPECT_EQ(std::string(100, 'x'), bytes);
  write_file(path("longer"), std::string(101, 'x'));
  const FileResult longer = read_saved_file(path("longer"), kPrivate, 100, bytes);
  EXPECT_EQ(EFBIG, longer.error);
  EXPECT_EQ("", bytes);
  ASSERT_EQ(0, mkfifo(path("fifo").c_str(), 0600));
  EXPECT_EQ(FileProblem::kNotAFile, read_saved_file(path("fifo"), kPrivate, 100, bytes).problem);
  EXPECT_EQ(ENOENT, read_saved_file(path("missing"), kPrivate, 100, bytes).error);
}

TEST_F(SafeSave, AReadOnlyFolderKeepsItsFilesUnprivileged) {
  SKIP_UNLESS_UNPRIVILEGED();
  const std::string ro = path("ro");
  mkdir(ro.c_str(), 0700);
  write_file(ro + "/file", "saved before\r\n");
  chmod(ro.c_str(), 0500);
  for (const Writer& w : writers()) {
    SCOPED_TRACE(w.name);
    EXPECT_FALSE(w.write(ro + "/file"));
    EXPECT_FALSE(w.write(ro + "/new"));
    EXPECT_EQ("saved before\r\n", read_file(ro + "/file"));
    EXPECT_EQ(std::vector<std::string>{"file"}, entries(ro));
  }
}

TEST_F(SafeSave, ALoopOfLinksIsAnErrorAndChangesNothing) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> links;  // link name, what it points to
    std::string saved;
  };
  const std::vector<Case> cases = {
      {{{"a.cfg", "a.cfg"}}, "a.cfg"},
      {{{"a.cfg", "b.cfg"}, {"b.cfg", "a.cfg"}}, "a.cfg"},
      {{{"d", "d/x"}}, "d/a.cfg"},  // a folder on the way that points into itself
  };
  for (const Case& c : cases) {
    for (const Writer& w : writers()) {
      SCOPED_TRACE(std::string(w.name) + " saved as " + c.saved);
      remove_temp_folder(dir_);
      mkdir(dir_.c_str(), 0700);
      for (const auto& [link, to] : c.links) ASSERT_EQ(0, symlink(to.c_str(), path(link).c_str()));
      EXPECT_FALSE(w.write(path(c.saved)));
      for (const auto& [link, to] : c.links) EXPECT_EQ(to, link_text(path(link)));
      EXPECT_EQ(c.links.size(), entries(dir_).size());
    }
  }
}

// Runs fn in a child process as the user (root stays root, another user gets nogroup and no
// other groups). True when fn returned true there.
bool as_user(uid_t uid, const std::function<bool()>& fn) {
  const pid_t pid = fork();
  if (pid == 0) {
    constexpr gid_t kNoGroup = 65534;
    if (uid != 0 &&
        (setgroups(0, nullptr) != 0 || setresgid(kNoGroup, kNoGroup, kNoGroup) != 0 || setresuid(uid, uid, uid) != 0))
      _exit(2);
    _exit(fn() ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "could not act as user " << uid;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A link in a shared sticky folder such as /tmp, planted by one user, must not send another
// user's save to a file of theirs, whatever fs.protected_symlinks says: only the saver's own
// links and those of the folder's owner are followed there, as the kernel's rule has it.
TEST_F(SafeSave, ALinkPlantedByAnotherUserRedirectsNoSaveAsTwoUsers) {
  SKIP_UNLESS_ROOT();
  constexpr uid_t kRoot = 0, kNobody = 65534, kUser = 65533;
  struct Case {
    const char* name;
    uid_t folder_owner;
    mode_t folder_mode;
    uid_t link_owner, saver;
    bool folder_link;  // the link stands for the saver's folder, not for the file
    bool followed;
  };
  const std::vector<Case> cases = {
      {"another user's link, root saves", kRoot, 01777, kNobody, kRoot, false, false},
      {"another user's link, a user saves", kRoot, 01777, kNobody, kUser, false, false},
      {"another user's link to a folder on the way", kRoot, 01777, kNobody, kUser, true, false},
      {"the saver's own link", kRoot, 01777, kUser, kUser, false, true},
      {"the saver's own link to a folder on the way", kRoot, 01777, kUser, kUser, true, true},
      {"the folder owner's link", kNobody, 01777, kNobody, kUser, false, true},
      {"a folder that is not sticky", kRoot, 0777, kNobody, kUser, false, true},
      {"a sticky folder that not everybody may write", kRoot, 01775, kNobody, kUser, false, true},
  };
  ASSERT_EQ(0, chmod(dir_.c_str(), 0711));
  for (const Case& c : cases) {
    for (const Writer& w : writers()) {
      SCOPED_TRACE(std::string(c.name) + ", " + w.name);
      remove_temp_folder(path("shared"));
      remove_temp_folder(path("own"));
      // The saver's own folder and file, which the saver may write.
      ASSERT_EQ(0, mkdir(path("own").c_str(), 0700));
      write_file(path("own/file"), "secret\n");
      ASSERT_EQ(0, chmod(path("own/file").c_str(), 0600));
      ASSERT_EQ(0, chown(path("own/file").c_str(), c.saver, c.saver ? 65534 : 0));
      ASSERT_EQ(0, chown(path("own").c_str(), c.saver, c.saver ? 65534 : 0));
      ASSERT_EQ(0, mkdir(path("shared").c_str(), 0700));
      ASSERT_EQ(0, chown(path("shared").c_str(), c.folder_owner, 0));
      ASSERT_EQ(0, chmod(path("shared").c_str(), c.folder_mode));
      // Planted: a link to the file, or a link to its folder with the file's name after it.
      const std::string link = c.folder_link ? path("shared/d") : path("shared/l.zvn");
      const std::string saved = c.folder_link ? path("shared/d/file") : link;
      const std::string to = c.folder_link ? path("own") : path("own/file");
      ASSERT_EQ(0, symlink(to.c_str(), link.c_str()));
      ASSERT_EQ(0, lchown(link.c_str(), c.link_owner, 0));

      // The command line's check before measuring follows the same rule and changes nothing.
      EXPECT_EQ(c.followed, as_user(c.saver, [&] { return try_saving(saved).ok(); }));
      EXPECT_EQ("secret\n", read_file(path("own/file")));
      // The settings, private files, follow in a folder that others may write only the saver's own links.
      const bool followed = c.followed && (std::string(w.name) != "settings" || c.link_owner == c.saver);
      EXPECT_EQ(followed, as_user(c.saver, [&] { return w.write(saved); }));
      EXPECT_EQ(followed, read_file(path("own/file")) != "secret\n");
      EXPECT_EQ(0600u, mode_of(path("own/file")));
      EXPECT_EQ(to, link_text(link));
      EXPECT_EQ(std::vector<std::string>{"file"}, entries(path("own")));
      EXPECT_EQ(std::vector<std::string>{link.substr(link.rfind('/') + 1)}, entries(path("shared")));
    }
  }
}

// The settings folder that another user made in a shared sticky folder, with a link in it to a
// file of the saver's: the settings are neither read from it nor saved in it, and both the
// folder and the saver's file stay as they were. Root's folders count as the user's own, as ssh
// has it.
TEST_F(SafeSave, AFolderOfAnotherUserHoldsNoPrivateFileAsTwoUsers) {
  SKIP_UNLESS_ROOT();
  constexpr uid_t kRoot = 0, kNobody = 65534, kUser = 65533;
  struct Case {
    uid_t folder_owner;
    mode_t folder_mode;
    uid_t saver;
    bool usable;
  };
  const std::vector<Case> cases = {
      {kNobody, 0777, kRoot, false}, {kNobody, 0777, kUser, false}, {kNobody, 0755, kUser, false},
      {kRoot, 0755, kUser, true},    {kUser, 0700, kUser, true},
  };
  ASSERT_EQ(0, chmod(dir_.c_str(), 0711));
  const FileRules kPrivate{true};
  for (const Case& c : cases) {
    SCOPED_TRACE("folder of " + std::to_string(c.folder_owner) + ", mode " + std::to_string(c.folder_mode) +
                 ", saved by " + std::to_string(c.saver));
    remove_temp_folder(path("shared"));
    remove_temp_folder(path("own"));
    ASSERT_EQ(0, mkdir(path("own").c_str(), 0700));
    write_file(path("own/file"), "secret\n");
    ASSERT_EQ(0, chown(path("own/file").c_str(), c.saver, 0));
    ASSERT_EQ(0, chown(path("own").c_str(), c.saver, 0));
    ASSERT_EQ(0, mkdir(path("shared").c_str(), 01777));
    ASSERT_EQ(0, chmod(path("shared").c_str(), 01777));
    const std::string folder = path("shared/zorvan"), cfg = folder + "/Zorvan.cfg";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0700));
    ASSERT_EQ(0, symlink(path("own/file").c_str(), cfg.c_str()));
    ASSERT_EQ(0, lchown(cfg.c_str(), c.folder_owner, 0));
    ASSERT_EQ(0, chown(folder.c_str(), c.folder_owner, 0));
    ASSERT_EQ(0, chmod(folder.c_str(), c.folder_mode));

    EXPECT_EQ(c.usable, as_user(c.saver, [&] {
                FileResult why;
                const int fd = open_saved_file(cfg, kPrivate, why);
                if (fd >= 0) close(fd);
                return fd >= 0 && why.ok();
              }));
    EXPECT_EQ(c.usable, as_user(c.saver, [&] {
                SettingsRead s;
                return write_settings(cfg.c_str(), kPaths, kColours).ok() && read_settings(cfg.c_str(), s).ok() &&
                       s.paths[2] == kPaths[2];
              }));
    if (!c.usable) {
      EXPECT_EQ("secret\n", read_file(path("own/file")));
    }
    EXPECT_EQ(path("own/file"), link_text(cfg));
    EXPECT_EQ(std::vector<std::string>{"Zorvan.cfg"}, entries(folder));
    EXPECT_EQ(std::vector<std::string>{"file"}, entries(path("own")));
  }
}

}  // namespace
