#include "platform/translation.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/catalogue.h"
#include "tests/support/files.h"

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

// Entries whose texts all lie in one long text stored once: entry i is the text from its i-th
// byte on, for original and translation alike, so a small file names gigabytes of texts.
std::string overlapping_catalogue(uint32_t entries, const std::string& text) {
  std::string out;
  auto u32 = [&out](uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  const uint32_t strings = 28 + 16 * entries, length = static_cast<uint32_t>(text.size());
  for (const uint32_t v : {0x950412deu, 0u, entries, 28u, 28 + 8 * entries, 0u, strings}) u32(v);
  for (int table = 0; table < 2; ++table)
    for (uint32_t i = 0; i < entries; ++i) u32(length - i), u32(strings + i);
  return out + text + '\0';
}

TEST(Translation, TheBuiltCatalogueTranslatesAndABrokenOneChangesNothing) {
  const std::string bytes = read_file(ZORVAN_CATALOGUE);
  ASSERT_TRUE(translation::use_compiled_catalogue(bytes));
  EXPECT_STREQ(tr("Obdélníky"), "Rectangles");
  EXPECT_EQ(tr(std::string("Rotace")), "Rotation");
  EXPECT_STREQ(tr("Text, který katalog nezná"), "Text, který katalog nezná");
  EXPECT_STREQ(tr(static_cast<const char*>(nullptr)), nullptr);

  // A catalogue longer than the bound, though whole: the built one with a tail.
  std::string padded = bytes;
  padded.resize(translation::kMaxCatalogueBytes + 1, '\0');
  // 340 KB whose 10,000 entries would stand for 3.6 GB of texts.
  const std::string overlapping = overlapping_catalogue(10000, std::string(180000, 'x'));
  ASSERT_LT(overlapping.size(), 341000u);
  const std::string broken[] = {"",     "not a catalogue", bytes.substr(0, 19), bytes.substr(0, bytes.size() / 2),
                                padded, overlapping};
  for (const std::string& b : broken) EXPECT_FALSE(translation::use_compiled_catalogue(b)) << b.size() << " bytes";
  EXPECT_STREQ(tr("Obdélníky"), "Rectangles") << "a catalogue that cannot be used leaves the one in use";
  // The same texts, each once, are a catalogue.
  ASSERT_TRUE(translation::use_compiled_catalogue(compiled_catalogue({{"Rotace", std::string(4000, 'x')}})));
  EXPECT_EQ(tr(std::string("Rotace")), std::string(4000, 'x'));
  translation::use_czech();
  EXPECT_STREQ(tr("Obdélníky"), "Obdélníky");
}

// A sentence with its values in, whatever the translation does with the names; one that repeats
// a name thousands of times stays within the bound and ends on a whole character.
TEST(Translation, FilledPutsEachValueInOnceAndStaysBounded) {
  EXPECT_EQ(filled("Soubor {path} nebyl nalezen.", {{"{path}", "/a/{path}.zvn"}}),
            "Soubor /a/{path}.zvn nebyl nalezen.");
  EXPECT_EQ(filled("{b} and {a}, {a}", {{"{a}", "1"}, {"{b}", "2"}}), "2 and 1, 1");
  EXPECT_EQ(filled("none", {{"{a}", "1"}}), "none");
  std::string many;
  for (int i = 0; i < 20000; ++i) many += "{path}";
  const std::string path = "/home/uživatel/" + std::string(237, 'z');  // 253 bytes, a letter of two
  const std::string out = filled(many, {{"{path}", path}});
  EXPECT_LE(out.size(), kMaxFilledBytes);
  EXPECT_GT(out.size(), kMaxFilledBytes - path.size());
  EXPECT_EQ(0u, out.size() % path.size()) << "whole values only";
  const std::string letters = filled(std::string(kMaxFilledBytes, 'a') + "ž", {});
  EXPECT_EQ(std::string(kMaxFilledBytes, 'a'), letters) << "no half of a letter at the end";
  EXPECT_EQ(filled("ab{x}", {{"{x}", "č"}}), "abč");
}

}  // namespace
