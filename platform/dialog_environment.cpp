/*
 * Chooses the settings from the locale translation::locale_of reports for LC_MESSAGES; it returns
 * them as a list and sets nothing itself, so applying them is left to the caller.
 */
#include "platform/dialog_environment.h"

#include "platform/translation.h"

namespace dialog_environment {

std::vector<Variable> for_language(const std::string& code, const std::function<const char*(const char*)>& getenv,
                                   bool locale_available) {
  const std::string messages = translation::locale_of("LC_MESSAGES", getenv);
  std::vector<Variable> set{{"LANGUAGE", code}};
  if (!locale_available || messages.empty() || messages == "C" || messages == "POSIX")
    set.push_back({"LC_ALL", "C.UTF-8"});
  return set;
}

}  // namespace dialog_environment
