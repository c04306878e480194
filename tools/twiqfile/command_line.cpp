/*
 * Turns argv into one command's run. A first pass splits the arguments into operand words and
 * named options, looking each option up in the global table and in every command's table so it
 * knows whether the next argument is that option's value. Then --version, help requests and the
 * chosen command are handled in that order. The options are checked against that command, required
 * options and the operand count are enforced, and the password is settled from the password file,
 * --password or the environment before the command's run function gets the Invocation. Every usage
 * failure goes through Usage, which prints to err and returns kExitUsage.
 */
#include "tools/twiqfile/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <utility>

#include "tools/twiqfile/settings_access.h"
#include "twiq/twiq.h"

namespace twiqfile {

namespace {

// The lookup in RunCommandLine searches this table before any command's, so a global entry wins
// over a command option of the same name; WriteOptions prints the entries in this order, and none
// of them is required.
constexpr OptionInfo kGlobalOptions[] = {
    {"password-file", "FILE",
     "The file's password is the first line of FILE (without its line end)."},
    {"password", "PASSWORD",
     "The file's password. Every user of the machine can read it in the process list;\n"
     "        prefer --password-file or TWIQFILE_PASSWORD."},
    {"help", nullptr, "Show the help of the tool, or of the command it follows."},
    {"version", nullptr, "Show the version of the tool and its library."},
};

// WriteToolHelp prints this first, then the COMMANDS list; the raw string keeps its line breaks
// and indentation exactly as written.
constexpr const char* kToolDescription = R"(NAME
    twiqfile - list, check, export, import, reset and convert Twiq settings files

SYNOPSIS
    twiqfile [--password-file FILE] COMMAND FILE [ARGUMENTS] [OPTIONS]
    twiqfile COMMAND --help
    twiqfile --help | --version

DESCRIPTION
    A settings file holds the customisations that the users of a host program made to its
    windows: one record of 79 fields per control (or window) and window variant, named by
    the host procedure, the variant's marker and the control's label. twiqfile reads and
    writes such files alongside running programs; it opens them shared, as the library does.
    Procedure names, markers and labels match regardless of letter case.
)";

// WriteToolHelp prints this last, after the global options.
constexpr const char* kToolEnd = R"(PASSWORD
    A protected (encrypted) file needs its password. It is taken from --password-file, or
    --password, or else the environment variable TWIQFILE_PASSWORD; with none of them the
    file is opened as unprotected.

EXIT STATUS
    0   success; for check: no problems
    1   check found problems
    2   bad command line (also an unreadable or empty password file)
    3   the file cannot be opened or read: missing, wrong or missing password, damaged,
        locked by another program, or its keys must be rebuilt
    4   the command could not be completed; the file is unchanged

EXAMPLES
    twiqfile list /opt/app/demo.twiq Main
    twiqfile check /opt/app/demo.twiq
    twiqfile --password-file /etc/demo.pw export demo.twiq Main --marker FLAT > flat.json
    twiqfile import other.twiq flat.json
    twiqfile reset demo.twiq Main --marker FLAT --dry-run

    The manual page twiqfile(1) describes every command in full.
)";

// Linear search by exact, case-sensitive name; the pointer points into `options`, so it is valid
// only as long as that table is.
const OptionInfo* FindOption(std::span<const OptionInfo> options, const std::string& name) {
  for (const OptionInfo& o : options) {
    if (name == o.name) return &o;
  }
  return nullptr;
}

// Synopsis form of an option: "--marker MARKER" for one with a value, "--dry-run" for one without,
// in brackets unless required, e.g. "[--dry-run]".
std::string OptionForm(const OptionInfo& o) {
  std::string form = std::string("--") + o.name;
  if (o.value_name != nullptr) form += std::string(" ") + o.value_name;
  return o.required ? form : "[" + form + "]";
}

// Each option takes two lines: its form with the value name, indented four spaces, then its help
// indented eight.
void WriteOptions(std::span<const OptionInfo> options, std::ostream& out) {
  for (const OptionInfo& o : options) {
    out << "    --" << o.name << (o.value_name ? std::string(" ") + o.value_name : "") << "\n"
        << "        " << o.help << "\n";
  }
}

// Prints the problem, then the command's synopsis when the command is known or the general form
// otherwise, and where to find help; it always returns kExitUsage so callers can return its result
// directly.
int Usage(std::ostream& err, const std::string& problem, const CommandInfo* command) {
  err << "twiqfile: " << problem << "\n";
  if (command != nullptr) {
    err << "Usage: " << Synopsis(*command) << "\n"
        << "Try 'twiqfile " << command->name << " --help' for more information.\n";
  } else {
    err << "Usage: twiqfile [--password-file FILE] COMMAND FILE ...\n"
        << "Try 'twiqfile --help' for more information.\n";
  }
  return kExitUsage;
}

// An option as given: its name without "--" and its value, if it takes one.
struct GivenOption {
  std::string name;
  std::optional<std::string> value;
};

// The first line of `path`, without its line end. False with `problem` when the file cannot
// be read or holds no password.
bool ReadPasswordFile(const std::string& path, std::string& password, std::string& problem) {
  // Binary mode keeps a Windows line end's '\r' in the line, and the step below strips it, so CRLF
  // and LF files give the same password.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    problem = "cannot read the password file " + path + ": " + std::strerror(errno);
    return false;
  }
  // Only the first line is read; an empty file, or one that starts with a line end, leaves
  // `password` empty and is refused below.
  std::getline(in, password);
  if (!password.empty() && password.back() == '\r') password.pop_back();
  if (password.empty()) {
    problem = "the password file " + path + " holds no password on its first line";
    return false;
  }
  return true;
}

}  // namespace

// An option given as "--name=" also yields "", so this cannot tell it from an absent one;
// values.count can.
std::string Invocation::Value(const std::string& name) const {
  auto it = values.find(name);
  return it == values.end() ? std::string() : it->second;
}

std::span<const OptionInfo> GlobalOptions() { return kGlobalOptions; }

std::string VersionLine() {
  return std::string("twiqfile ") + TWIQ_VERSION + " (library " + twiq_version() + ")";
}

// `operands` must not be null; an empty string adds nothing, so a command without operands gets no
// double space.
std::string Synopsis(const CommandInfo& command) {
  std::string line = std::string("twiqfile ") + command.name;
  if (*command.operands) line += std::string(" ") + command.operands;
  for (const OptionInfo& o : command.options) line += " " + OptionForm(o);
  return line;
}

// Each synopsis is shown without its "twiqfile " prefix, and the command's summary follows on the
// next line as given.
void WriteToolHelp(std::span<const CommandInfo> commands, std::ostream& out) {
  out << kToolDescription << "\nCOMMANDS\n";
  for (const CommandInfo& c : commands) {
    out << "    " << Synopsis(c).substr(std::strlen("twiqfile ")) << "\n" << c.summary << "\n";
  }
  out << "\n    Each command's options and details: twiqfile COMMAND --help.\n\nOPTIONS\n";
  WriteOptions(kGlobalOptions, out);
  out << "\n" << kToolEnd;
}

// The global options are listed after the command's own, and also for a command that has none.
void WriteCommandHelp(const CommandInfo& command, std::ostream& out) {
  out << "Usage: " << Synopsis(command) << "\n\n" << command.description;
  if (!command.options.empty()) {
    out << "\nOptions:\n";
    WriteOptions(command.options, out);
  }
  out << "\nGlobal options:\n";
  WriteOptions(kGlobalOptions, out);
}

int RunCommandLine(std::span<const CommandInfo> commands, int argc, char** argv,
                   const char* environment_password, std::ostream& out, std::ostream& err) {
  // Whether an option takes a value must be known before its command is: options may come
  // first. Every option name means the same in every command.
  auto lookup = [&](const std::string& name) -> const OptionInfo* {
    if (const OptionInfo* o = FindOption(kGlobalOptions, name)) return o;
    for (const CommandInfo& c : commands) {
      if (const OptionInfo* o = FindOption(c.options, name)) return o;
    }
    return nullptr;
  };
  // `words` holds the command name and the operands in the order typed; `given` keeps the options
  // in order, so a later value can override an earlier one.
  std::vector<std::string> words;
  std::vector<GivenOption> given;
  bool options_end = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // A lone "-", an empty argument, any word not starting with '-' and everything after "--" are
    // operands.
    if (options_end || arg.size() < 2 || arg[0] != '-') {
      words.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_end = true;
      continue;
    }
    // -h is the only short option; any other single-dash word, such as "-x", is refused next.
    if (arg == "-h") arg = "--help";
    if (arg.rfind("--", 0) != 0) return Usage(err, "unknown option " + arg, nullptr);
    GivenOption option;
    const size_t equals = arg.find('=');
    // For "--marker=FLAT" equals is 8, so the name is substr(2, 6) = "marker"; without '=' the
    // whole rest of the argument is the name.
    option.name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    const OptionInfo* known = lookup(option.name);
    if (known == nullptr) return Usage(err, "unknown option --" + option.name, nullptr);
    // The value comes from after '=' or else from the next argument, even one starting with "--":
    // "--marker --dry-run" makes "--dry-run" the marker.
    if (known->value_name != nullptr) {
      if (equals != std::string::npos) {
        option.value = arg.substr(equals + 1);
      } else if (i + 1 < argc) {
        option.value = argv[++i];
      } else {
        return Usage(err, "--" + option.name + " needs a value", nullptr);
      }
    } else if (equals != std::string::npos) {
      return Usage(err, "--" + option.name + " takes no value", nullptr);
    }
    given.push_back(std::move(option));
  }
  auto has = [&](const char* name) {
    return std::any_of(given.begin(), given.end(),
                       [&](const GivenOption& o) { return o.name == name; });
  };

  // --version is checked before the words are looked at, so it wins even over an unknown command
  // or missing operands.
  if (has("version")) {
    out << VersionLine() << "\n";
    return kExitOk;
  }
  // "twiqfile help reset" thus shows reset's help, and "twiqfile help" alone shows the tool's.
  if (!words.empty() && words[0] == "help") {  // twiqfile help [COMMAND]
    words.erase(words.begin());
    given.push_back({"help", std::nullopt});
  }
  if (words.empty()) {
    if (has("help")) {
      WriteToolHelp(commands, out);
      return kExitOk;
    }
    return Usage(err, "no command given", nullptr);
  }
  const CommandInfo* command = nullptr;
  for (const CommandInfo& c : commands) {
    if (words[0] == c.name) command = &c;
  }
  if (command == nullptr) return Usage(err, "unknown command " + words[0], nullptr);
  if (has("help")) {
    WriteCommandHelp(*command, out);
    return kExitOk;
  }

  Invocation invocation;
  // The first pass accepted any option some command knows; here each one must be global or belong
  // to this command.
  for (GivenOption& o : given) {
    if (FindOption(kGlobalOptions, o.name) == nullptr &&
        FindOption(command->options, o.name) == nullptr) {
      return Usage(err, std::string(command->name) + " does not take --" + o.name, command);
    }
    if (o.value) {
      invocation.values[o.name] = std::move(*o.value);  // the last one given counts
    } else {
      invocation.flags.insert(o.name);
    }
  }
  // Only a value can satisfy a required option, because options without a value go to `flags`, not
  // `values`.
  for (const OptionInfo& o : command->options) {
    if (o.required && invocation.values.count(o.name) == 0) {
      return Usage(err, std::string(command->name) + " needs " + OptionForm(o), command);
    }
  }
  // words[0] is the command name, so FILE counts as the first operand for min_operands and
  // max_operands.
  invocation.operands.assign(words.begin() + 1, words.end());
  if (invocation.operands.size() < command->min_operands ||
      invocation.operands.size() > command->max_operands) {
    return Usage(err, "usage: " + Synopsis(*command), command);
  }
  if (!invocation.operands.empty()) invocation.common.file = invocation.operands[0];

  // Giving both --password and --password-file is refused, while either one overrides
  // TWIQFILE_PASSWORD without a message.
  const bool password_given = invocation.values.count("password") > 0;
  const bool password_file_given = invocation.values.count("password-file") > 0;
  if (password_given && password_file_given) {
    return Usage(err, "give the password once: --password or --password-file", command);
  }
  if (password_file_given) {
    std::string problem;
    // A bad password file ends with kExitUsage, but it prints only the problem, without the usage
    // lines.
    if (!ReadPasswordFile(invocation.values["password-file"], invocation.common.password,
                          problem)) {
      err << "twiqfile: " << problem << "\n";
      return kExitUsage;
    }
  } else if (password_given) {
    invocation.common.password = invocation.values["password"];
  } else if (environment_password != nullptr) {
    // An empty TWIQFILE_PASSWORD is copied as an empty password; with no source at all,
    // common.password keeps its default.
    invocation.common.password = environment_password;
  }
  return command->run(invocation, out, err);
}

}  // namespace twiqfile
