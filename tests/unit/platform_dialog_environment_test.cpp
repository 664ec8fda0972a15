// What the file dialog's environment says: LANGUAGE always, and a locale under which gettext reads
// it where the caller's would not let it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/dialog_environment.h"

namespace {

// Runs each environment with both language codes, since the choice of locale must not depend on
// the language asked for; LANGUAGE comes first in the result, and LC_ALL follows only where the
// row expects it.
TEST(DialogEnvironment, NamesTheLanguageAndALocaleThatLetsGettextReadIt) {
  using Env = std::map<std::string, std::string>;
  struct Case {
    const char* what;
    Env environment;
    // Handed straight to for_language, so no row depends on the locales installed on the test
    // machine; only the de_DE row sets it false, and that alone calls for C.UTF-8 there.
    bool available;
    const char* lc_all;  // nullptr: left as it is
  } cases[] = {
      {"LANG=C", {{"LANG", "C"}}, true, "C.UTF-8"},
      {"nothing set", {}, true, "C.UTF-8"},
      {"LC_ALL=POSIX over a Czech LANG", {{"LC_ALL", "POSIX"}, {"LANG", "cs_CZ.UTF-8"}}, true, "C.UTF-8"},
      {"LC_MESSAGES=C over an English LANG", {{"LC_MESSAGES", "C"}, {"LANG", "en_GB.UTF-8"}}, true, "C.UTF-8"},
      {"an empty LC_ALL does not count", {{"LC_ALL", ""}, {"LANG", "en_GB.UTF-8"}}, true, nullptr},
      {"a locale the system has", {{"LANG", "cs_CZ.UTF-8"}}, true, nullptr},
      {"C.UTF-8 lets gettext read LANGUAGE", {{"LANG", "C.UTF-8"}}, true, nullptr},
      {"a locale the system lacks", {{"LANG", "de_DE.UTF-8"}}, false, "C.UTF-8"},
  };
  for (const Case& c : cases) {
    for (const char* code : {"cs", "en"}) {
      SCOPED_TRACE(std::string(c.what) + ", " + code);
      // Keeps unset apart from empty: a missing name gives nullptr, while LC_ALL="" gives an empty
      // string. The pointers stay valid because the row's map outlives the call.
      const auto getenv = [&](const char* name) -> const char* {
        const auto it = c.environment.find(name);
        return it == c.environment.end() ? nullptr : it->second.c_str();
      };
      const std::vector<dialog_environment::Variable> set = dialog_environment::for_language(code, getenv, c.available);
      // Must be an ASSERT: a shorter result would make the indexing below read past the end.
      ASSERT_EQ(c.lc_all ? 2u : 1u, set.size());
      EXPECT_EQ("LANGUAGE", set[0].name);
      EXPECT_EQ(code, set[0].value);
      if (c.lc_all) {
        EXPECT_EQ("LC_ALL", set[1].name);
        EXPECT_EQ(c.lc_all, set[1].value);
      }
    }
  }
}

}  // namespace
