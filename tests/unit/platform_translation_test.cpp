#include "platform/translation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

using translation::Language;

TEST(Translation, LanguageIsChosenAsGettextReadsTheEnvironment) {
  struct Case {
    std::map<std::string, std::string> env;
    Language expected;
  };
  const Case cases[] = {
      {{}, Language::kCzech},
      {{{"LANG", "C"}}, Language::kCzech},
      {{{"LANG", "POSIX"}}, Language::kCzech},
      {{{"LANG", "C.UTF-8"}}, Language::kCzech},
      {{{"LANG", "cs_CZ.UTF-8"}}, Language::kCzech},
      {{{"LANG", "cs_CZ@euro"}}, Language::kCzech},
      {{{"LANG", "en_US.UTF-8"}}, Language::kEnglish},
      {{{"LANG", "de_DE.UTF-8"}}, Language::kEnglish},
      {{{"LANG", "sk_SK.UTF-8"}}, Language::kEnglish},
      // LC_ALL over LC_MESSAGES over LANG; an empty value counts as unset.
      {{{"LANG", "en_GB.UTF-8"}, {"LC_MESSAGES", "cs_CZ.UTF-8"}}, Language::kCzech},
      {{{"LANG", "cs_CZ.UTF-8"}, {"LC_MESSAGES", "cs_CZ.UTF-8"}, {"LC_ALL", "en_US.UTF-8"}}, Language::kEnglish},
      {{{"LANG", "en_US.UTF-8"}, {"LC_ALL", ""}}, Language::kEnglish},
      // LANGUAGE: its first Czech or English entry, and only under a locale other than C.
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "cs"}}, Language::kCzech},
      {{{"LANG", "cs_CZ.UTF-8"}, {"LANGUAGE", "de:en_GB:cs"}}, Language::kEnglish},
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "de::cs_CZ"}}, Language::kCzech},
      {{{"LANG", "cs_CZ.UTF-8"}, {"LANGUAGE", "de"}}, Language::kCzech},
      {{{"LANG", "C"}, {"LANGUAGE", "en"}}, Language::kCzech},
      {{{"LANGUAGE", "en"}}, Language::kCzech},
      {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "en"}}, Language::kEnglish},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& [name, value] : c.env) shown += name + "=" + value + " ";
    const Language got = translation::language_of([&](const char* name) -> const char* {
      const auto found = c.env.find(name);
      return found == c.env.end() ? nullptr : found->second.c_str();
    });
    EXPECT_EQ(got, c.expected) << shown;
  }
}

class TranslationFile : public TempFolderTest {};

TEST_F(TranslationFile, TheBuiltCatalogueTranslatesAndABrokenOneChangesNothing) {
  ASSERT_TRUE(translation::use_catalogue(ZORVAN_CATALOGUE));
  EXPECT_STREQ(tr("Obdélníky"), "Rectangles");
  EXPECT_EQ(tr(std::string("Rotace")), "Rotation");
  EXPECT_STREQ(tr("Text, který katalog nezná"), "Text, který katalog nezná");
  EXPECT_STREQ(tr(static_cast<const char*>(nullptr)), nullptr);

  const std::string catalogue = std::string(ZORVAN_CATALOGUE);
  std::ifstream in(catalogue, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string broken[] = {"", "not a catalogue", bytes.substr(0, 19), bytes.substr(0, bytes.size() / 2)};
  for (const std::string& b : broken) {
    const std::string path = dir_ + "/broken.mo";
    std::ofstream(path, std::ios::binary) << b;
    EXPECT_FALSE(translation::use_catalogue(path)) << b.size() << " bytes";
  }
  EXPECT_FALSE(translation::use_catalogue(dir_ + "/missing.mo"));
  EXPECT_STREQ(tr("Obdélníky"), "Rectangles") << "a catalogue that cannot be read leaves the one in use";
  translation::use_czech();
  EXPECT_STREQ(tr("Obdélníky"), "Obdélníky");
}

}  // namespace
