#include "platform/dialog_environment.h"

namespace dialog_environment {

std::vector<Variable> for_language(const std::string& code, const std::function<const char*(const char*)>& getenv,
                                   bool locale_available) {
  std::string messages;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = getenv(name);
    if (v && *v) {
      messages = v;
      break;
    }
  }
  std::vector<Variable> set{{"LANGUAGE", code}};
  if (!locale_available || messages.empty() || messages == "C" || messages == "POSIX")
    set.push_back({"LC_ALL", "C.UTF-8"});
  return set;
}

}  // namespace dialog_environment
