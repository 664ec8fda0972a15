/*
 * Sorts a command's words into operands and options keyed by long name, then settles the output
 * format. A returned Exit ends the command there; nullopt means carry on with what was filled in.
 * begin_command runs the steps in a fixed order: a bad option is reported even beside --help, and
 * --help wins over a bad --format.
 */
#include "cli/args.h"

#include <ostream>

namespace cli {

Exit usage(const std::string& message) { return {kExitUsage, message}; }
Exit failure(const std::string& message) { return {kExitFailure, message}; }

std::optional<std::string> Parsed::value(const char* name) const {
  auto it = options.find(name);
  return it == options.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::optional<Exit> parse(int argc, char** argv, const char* command, const std::vector<Option>& known, Parsed& p) {
  bool options_ended = false;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    // "-" and an empty word are too short to be options, so they become operands.
    if (options_ended || a.size() < 2 || a[0] != '-') {
      p.operands.push_back(a);
      continue;
    }
    if (a == "--") {
      options_ended = true;
      continue;
    }
    // Only a word starting with "--" is split at its first '=': "--repeat=5" gives the name
    // "--repeat", while "-r=5" stays whole and matches no option. With npos, substr takes the
    // entire word.
    const size_t eq = a.rfind("--", 0) == 0 ? a.find('=') : std::string::npos;
    const std::string name = a.substr(0, eq);
    const Option* o = nullptr;
    for (const Option& s : known)
      if (name == s.name || (s.short_name && name == s.short_name)) o = &s;
    if (!o) return usage("unknown option '" + name + "' for '" + command + "' (see 'zorvan " + command + " --help')");
    if (!o->takes_value) {
      if (eq != std::string::npos) return usage(std::string(o->name) + " takes no value");
      p.options[o->name] = "";
    } else if (eq != std::string::npos) {
      p.options[o->name] = a.substr(eq + 1);
    } else if (i + 1 < argc) {
      // The next word is the value whatever it looks like, even "--help" or "--"; stepping i keeps
      // it from being parsed again.
      p.options[o->name] = argv[++i];
    } else {
      return usage(std::string(o->name) + " needs a value");
    }
  }
  return std::nullopt;
}

std::optional<Exit> parse_format(const Parsed& p, bool html_allowed, Format& f) {
  const std::string v = p.value("--format").value_or("text");
  if (v == "text")
    f = Format::kText;
  else if (v == "csv")
    f = Format::kCsv;
  else if (v == "json")
    f = Format::kJson;
  else if (v == "html" && html_allowed)
    f = Format::kHtml;
  else if (v == "html")
    return usage("--format html is for 'zorvan report'; a run prints text, csv or json");
  else
    return usage(std::string("--format must be ") + (html_allowed ? "text, csv, json or html" : "text, csv or json") +
                 ", not '" + v + "'");
  return std::nullopt;
}

std::optional<Exit> begin_command(const CommandLine& c, int argc, char** argv, std::ostream& out, Parsed& p,
                                  Format& format) {
  if (auto e = parse(argc, argv, c.command, c.options, p)) return e;
  if (p.has("--help")) {
    out << c.help;
    // An Exit with status 0 and no message: the command ends here, but as a success.
    return Exit{};
  }
  format = Format::kText;
  return parse_format(p, c.html_allowed, format);
}

}  // namespace cli
