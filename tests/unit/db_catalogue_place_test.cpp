#include "db/catalogue_place.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/translation.h"
#include "tests/support/catalogue.h"
#include "tests/support/files.h"
#include "tests/support/privileges.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

namespace {

const char kCatalogue[] = "locale/en/LC_MESSAGES/zorvan.mo";

// An English reader, whatever the test command's locale.
class CataloguePlace : public TempFolderTest {
 protected:
  void TearDown() override {
    translation::use_czech();
    TempFolderTest::TearDown();
  }
  ScopedEnv lang_{"LANG", "en_US.UTF-8"}, all_{"LC_ALL", nullptr}, messages_{"LC_MESSAGES", nullptr},
      language_{"LANGUAGE", nullptr};
};

bool english() { return std::string(tr("Obdélníky")) == "Rectangles"; }

void make_file(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  write_file(path, bytes);
}

// An installed copy takes the catalogue of its prefix, any other copy the one beside itself
// (its build folder), never a folder above it that another copy's prefix would be.
TEST_F(CataloguePlace, AnInstalledCopyReadsItsPrefixAndAnyOtherCopyItsOwnFolder) {
  make_file(path("usr/share/applications/zorvan.desktop"), "[Desktop Entry]\n");
  std::filesystem::create_directories(path("usr/bin"));
  std::filesystem::create_directories(path("x"));
  make_file(path("share/") + kCatalogue, read_file(ZORVAN_CATALOGUE));
  const struct {
    std::string exe_folder, catalogue;
  } cases[] = {
      {path("usr/bin/"), path("usr/share/") + kCatalogue},
      {path("build/"), path("build/") + kCatalogue},
      {path("x/"), path("x/") + kCatalogue},  // not dir_/share/...: x is no bin folder of a prefix
      {"", ""},                               // /proc/self/exe could not be read
      {"build/", ""},                         // never from the working directory
  };
  for (const auto& c : cases) EXPECT_EQ(c.catalogue, catalogue_path(c.exe_folder)) << c.exe_folder;
}

// The catalogue is used only when it is whole, a plain file within its bound, and in a place of the
// user's or root's; anything else leaves the Czech texts and says why, at once (a FIFO never blocks).
TEST_F(CataloguePlace, EnglishComesOnlyFromAWholeCatalogueInAPlaceOfTheUsersAsRootAndUnprivileged) {
  const std::string built = read_file(ZORVAN_CATALOGUE);
  const std::string file = path("copy/") + kCatalogue, folder = path("copy/locale/en/LC_MESSAGES");
  struct Case {
    const char* name;
    std::function<void()> plant;
    std::string why;  // after the path; empty: English
  };
  const std::vector<Case> cases = {
      {"the built catalogue", [&] { make_file(file, built); }, ""},
      {"the user's own link to it",
       [&] {
         make_file(path("elsewhere.mo"), built);
         std::filesystem::create_directories(folder);
         ASSERT_EQ(0, symlink(path("elsewhere.mo").c_str(), file.c_str()));
       },
       ""},
      {"none", [&] { std::filesystem::create_directories(folder); }, "No such file or directory"},
      {"a FIFO",
       [&] {
         std::filesystem::create_directories(folder);
         ASSERT_EQ(0, mkfifo(file.c_str(), 0600));
       },
       "not a plain file"},
      {"50 MB",
       [&] {
         make_file(file, built);
         ASSERT_EQ(0, truncate(file.c_str(), 50 << 20));
       },
       "File too large"},
      {"not a catalogue", [&] { make_file(file, "msgid \"Obdélníky\"\nmsgstr \"Rectangles\"\n"); },
       "not a catalogue of texts"},
      {"a folder that others may write",
       [&] {
         make_file(file, built);
         ASSERT_EQ(0, chmod(folder.c_str(), 0777));
       },
       "its folder belongs to another user or others may write in it"},
      {"a folder on the way that others may write",
       [&] {
         make_file(file, built);
         ASSERT_EQ(0, chmod(path("copy/locale").c_str(), 0757));
       },
       "its folder belongs to another user or others may write in it"},
      {"a catalogue that others may write",
       [&] {
         make_file(file, built);
         ASSERT_EQ(0, chmod(file.c_str(), 0646));
       },
       "it belongs to another user or others may write it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    remove_temp_folder(dir_);
    ASSERT_EQ(0, mkdir(dir_.c_str(), 0700));
    c.plant();
    const std::optional<std::string> why = use_environment_language(path("copy/"));
    if (c.why.empty()) {
      EXPECT_EQ(std::nullopt, why);
    } else {
      EXPECT_EQ("the English texts could not be read from " + file + ": " + c.why + "; the texts stay Czech", why);
    }
    EXPECT_EQ(c.why.empty(), english());
    // A Czech reader reads nothing, and the texts are Czech again.
    ScopedEnv czech("LANG", "cs_CZ.UTF-8");
    EXPECT_EQ(std::nullopt, use_environment_language(path("copy/")));
    EXPECT_FALSE(english());
  }
  EXPECT_EQ("the English texts could not be found: the program's own folder is not known; the texts stay Czech",
            use_environment_language(""));
  EXPECT_FALSE(english());
}

// A copy whose bin folder lies in a shared sticky folder such as /tmp: another user can make the
// prefix's share/ there, menu entry and catalogue included, but it is theirs, so it is not read;
// a script in a translation never reaches the page. Root's own files there are read.
TEST_F(CataloguePlace, ACataloguePlantedByAnotherUserBesideACopyInASharedFolderIsNotReadAsTwoUsers) {
  SKIP_UNLESS_ROOT();
  constexpr uid_t kNobody = 65534;
  const std::string shared = path("shared"), catalogue = shared + "/share/" + kCatalogue;
  const std::string planted =
      compiled_catalogue({{"cs", "en\"><script>alert(1)</script>"}, {"Obdélníky", "Rectangles"}});
  for (const bool by_root : {false, true}) {
    SCOPED_TRACE(by_root ? "made by root" : "planted by nobody");
    remove_temp_folder(shared);
    ASSERT_EQ(0, mkdir(shared.c_str(), 01777));
    ASSERT_EQ(0, chmod(shared.c_str(), 01777));
    std::filesystem::create_directories(shared + "/bin");
    make_file(shared + "/share/applications/zorvan.desktop", "[Desktop Entry]\n");
    make_file(catalogue, planted);
    if (!by_root) {
      for (const auto& e : std::filesystem::recursive_directory_iterator(shared + "/share"))
        ASSERT_EQ(0, lchown(e.path().c_str(), kNobody, kNobody));
      ASSERT_EQ(0, lchown((shared + "/share").c_str(), kNobody, kNobody));
    }
    ASSERT_EQ(catalogue, catalogue_path(shared + "/bin/"));
    const std::optional<std::string> why = use_environment_language(shared + "/bin/");
    EXPECT_EQ(by_root, english());
    if (!by_root) {
      EXPECT_EQ("the English texts could not be read from " + catalogue +
                    ": its folder belongs to another user or others may write in it; the texts stay Czech",
                why);
    } else {
      EXPECT_EQ(std::nullopt, why);
    }
    // Nobody's file in root's folders is refused too.
    if (by_root) {
      ASSERT_EQ(0, chown(catalogue.c_str(), kNobody, kNobody));
      EXPECT_EQ("the English texts could not be read from " + catalogue +
                    ": it belongs to another user or others may write it; the texts stay Czech",
                use_environment_language(shared + "/bin/"));
      EXPECT_FALSE(english());
    }
  }
}

}  // namespace
