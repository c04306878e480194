// The command line of twiqfile: a table of commands, each with its operands, its own options
// and its help text, and the parsing that turns argv into one command's invocation.
//
//   twiqfile [GLOBAL OPTIONS] COMMAND FILE [OPERANDS] [OPTIONS]
//
// Options may stand anywhere (after "--" everything is an operand); an option with a value is
// given as "--name VALUE" or "--name=VALUE". The global options (--password,
// --password-file, --help, --version) go with every command; any other option only with the
// commands that list it.
#ifndef TOOLS_TWIQFILE_COMMAND_LINE_H_
#define TOOLS_TWIQFILE_COMMAND_LINE_H_

#include <map>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "tools/twiqfile/commands.h"

namespace twiqfile {

// One parsed run of a command.
struct Invocation {
  CommonOptions common;                       // file: the first operand; the password
  std::vector<std::string> operands;          // every operand after the command, FILE first
  std::map<std::string, std::string> values;  // options with a value, by name ("marker")
  std::set<std::string> flags;                // options without one ("dry-run")

  // The option's value; "" when it was not given.
  std::string Value(const std::string& name) const;
  bool Flag(const std::string& name) const { return flags.count(name) > 0; }
};

// An option, by its name without the leading "--".
struct OptionInfo {
  const char* name;
  const char* value_name;  // nullptr for an option without a value
  const char* help;        // for the help texts; lines after the first start with 8 spaces
  bool required = false;   // the command cannot run without it
};

struct CommandInfo {
  const char* name;
  const char* operands;  // as the synopsis shows them: "FILE PROCEDURE"
  size_t min_operands;
  size_t max_operands;
  std::vector<OptionInfo> options;  // its own options (the global ones go with every command)
  const char* summary;              // for twiqfile --help: lines of at most 88 characters
  const char* description;          // for twiqfile COMMAND --help, after the synopsis
  int (*run)(const Invocation& invocation, std::ostream& out, std::ostream& err);
};

// The options every command takes: --password, --password-file, --help, --version.
std::span<const OptionInfo> GlobalOptions();

// The tool's version, as twiqfile --version prints it.
std::string VersionLine();

// One command's synopsis line: "twiqfile reset FILE PROCEDURE --marker MARKER [--dry-run]".
std::string Synopsis(const CommandInfo& command);

// twiqfile --help: every command's synopsis and summary, the global options, exit statuses.
void WriteToolHelp(std::span<const CommandInfo> commands, std::ostream& out);

// twiqfile COMMAND --help.
void WriteCommandHelp(const CommandInfo& command, std::ostream& out);

// Parses argv, handles --help, --version and bad command lines itself, and otherwise runs
// the command. The password comes from --password, --password-file or, when neither is
// given, `environment_password` (TWIQFILE_PASSWORD; nullptr when unset). Returns the exit
// status.
int RunCommandLine(std::span<const CommandInfo> commands, int argc, char** argv,
                   const char* environment_password, std::ostream& out, std::ostream& err);

}  // namespace twiqfile

#endif  // TOOLS_TWIQFILE_COMMAND_LINE_H_
