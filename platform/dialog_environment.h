// The environment the toolkit's file dialog (GTK's, which reads gettext's variables) takes its
// language from, made to say the program's; without the toolkit, so that the rule is tested
// without a display.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace dialog_environment {

struct Variable {
  std::string name, value;
};

// What to set so that the dialog speaks the language of `code` ("cs", "en"): LANGUAGE naming it,
// and, where gettext would not read LANGUAGE (a locale of C or POSIX, or none) or the system
// lacks the environment's locale (`locale_available` false), a locale of C.UTF-8 in LC_ALL,
// which every system has and under which gettext reads LANGUAGE.
std::vector<Variable> for_language(const std::string& code, const std::function<const char*(const char*)>& getenv,
                                   bool locale_available);

}  // namespace dialog_environment
