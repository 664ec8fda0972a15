// The command line's words: options in the GNU style, and how a command ends.
#pragma once
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/reporter.h"

namespace cli {

// Exit statuses: 2 is a usage error, 1 a failure while doing what was asked, 3 a run in which
// not every wanted test counted (the others were measured and reported).
constexpr int kExitOk = 0, kExitFailure = 1, kExitUsage = 2, kExitNotAllCounted = 3;

// How a command ends; a message is an error on its way up to cli_main, which prints it as one line.
struct Exit {
  int status = kExitOk;
  std::string message;
};
Exit usage(const std::string& message);
Exit failure(const std::string& message);

struct Option {
  const char* name;        // "--repeat"
  const char* short_name;  // "-r" or nullptr
  bool takes_value;
};

struct Parsed {
  std::vector<std::string> operands;
  std::map<std::string, std::string> options;  // by long name; flags map to ""
  bool has(const char* name) const { return options.count(name) != 0; }
  std::optional<std::string> value(const char* name) const;
};

// "--name value", "--name=value", "-r"; "--" ends the options, and "-" alone is an operand.
// A repeated option's last value counts.
std::optional<Exit> parse(int argc, char** argv, const char* command, const std::vector<Option>& known, Parsed& p);

// --format: text unless given; `html` only where the command allows it.
std::optional<Exit> parse_format(const Parsed& p, bool html_allowed, Format& f);

// What every command does first: parses its words, prints its help when asked, reads
// --format. An Exit when the command ends there (help printed, or a usage error).
struct CommandLine {
  const char* command;
  const std::vector<Option>& options;
  const char* help;
  bool html_allowed;
};
std::optional<Exit> begin_command(const CommandLine& c, int argc, char** argv, std::ostream& out, Parsed& p,
                                  Format& format);

}  // namespace cli
