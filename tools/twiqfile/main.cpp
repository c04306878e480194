// twiqfile: a command-line tool over settings files, for administrators and for tests.
//
// A new command is one entry of kCommands (its function in commands.h) and a section of the
// manual page twiqfile.1; a test checks that the manual page names every command.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/twiqfile/command_line.h"
#include "tools/twiqfile/commands.h"
#include "tools/twiqfile/settings_access.h"
#include "tools/twiqfile/upgrade_command.h"

namespace twiqfile {
namespace {

int RunDump(const Invocation& in, std::ostream& out, std::ostream& err) {
  const std::string key = in.Value("key");
  // An empty key value falls back to "uid", the default the help text names.
  return Dump(in.common, key.empty() ? "uid" : key, out, err);
}

int RunCheck(const Invocation& in, std::ostream& out, std::ostream& err) {
  return Check(in.common, out, err);
}

int RunList(const Invocation& in, std::ostream& out, std::ostream& err) {
  // The settings file is operand 0. PROCEDURE is the optional operand 1, and an empty string lists
  // every procedure.
  return List(in.common, in.operands.size() > 1 ? in.operands[1] : "", out, err);
}

int RunExport(const Invocation& in, std::ostream& out, std::ostream& err) {
  // export declares two operands, the procedure being operand 1. The marker option's value is
  // passed as read, so an empty value means every variant.
  return Export(in.common, in.operands[1], in.Value("marker"), out, err);
}

// Reads the whole export into memory, file or standard input ("-"), and names the source in
// messages.
int RunImport(const Invocation& in, std::ostream& out, std::ostream& err) {
  const std::string& source = in.operands[1];
  std::stringstream text;
  if (source == "-") {
    text << std::cin.rdbuf();
  } else {
    // Binary mode passes the bytes to the parser unchanged.
    std::ifstream file(source, std::ios::binary);
    if (!file) {
      err << "twiqfile: " << source << ": cannot be read\n";
      // An unreadable export yields kExitFailed, not kExitCannotOpen, which the commands use for
      // the settings file itself.
      return kExitFailed;
    }
    text << file.rdbuf();
  }
  return Import(in.common, text.str(), source == "-" ? "standard input" : source, in.Flag("create"),
                out, err);
}

int RunReset(const Invocation& in, std::ostream& out, std::ostream& err) {
  // Reset itself refuses a blank marker and TWIQ_ORIGINAL without --originals; the dry-run flag
  // only selects listing.
  ResetRequest request;
  request.procedure = in.operands[1];
  request.marker = in.Value("marker");
  request.originals = in.Flag("originals");
  request.dry_run = in.Flag("dry-run");
  return Reset(in.common, request, out, err);
}

// Each entry gives the command name, an operand synopsis with its allowed count, options (name,
// value placeholder, help), the summary and manual text, and the function that runs it. Options
// with a nullptr placeholder are the ones read with Flag. The last two entries come from
// upgrade_command.h.
const CommandInfo kCommands[] = {
    {.name = "dump",
     .operands = "FILE",
     .min_operands = 1,
     .max_operands = 1,
     .options = {{"key", "KEY",
                  "The order: uid (the default), label, feq, order, or a key's name such as\n"
                  "        ORDERKEY."}},
     .summary = "        Every record as one JSON object per line, all 79 fields by name.",
     .description =
         R"(Writes every record as one JSON object per line, all 79 fields by name ("UID",
"PROCEDURENAME", "UNIQUEMARKER", "CONTROLLABEL", ...), text without its trailing spaces, in
the order of KEY: uid (the default), label (procedure, marker, label), feq (procedure,
marker, field equate) or order (procedure, marker, tab order). Bytes from 80h up are
written as \u00XX, so the output is ASCII. For scripts; people read `list`.
)",
     .run = RunDump},
    {.name = "check",
     .operands = "FILE",
     .min_operands = 1,
     .max_operands = 1,
     .options = {},
     .summary = "        Reports damage, key problems, duplicate UIDs and duplicate records.",
     .description =
         R"(Reads every record and reports, one line each: records of the wrong size, keys that do
not list every record once or are out of order, records with UID 0, UIDs used twice, and
controls with more than one record in one variant (for the design-time marker
TWIQ_ORIGINAL: "duplicate originals"). Ends with a line giving the number of records and
problems; the exit status is 1 when there are problems.
)",
     .run = RunCheck},
    {.name = "list",
     .operands = "FILE [PROCEDURE]",
     .min_operands = 1,
     .max_operands = 2,
     .options = {},
     .summary =
         "        A table of the records for people: procedure, marker, label, type, place, text.",
     .description =
         R"(Writes a table of the records (of PROCEDURE only, when given), one line each, ordered
by procedure, marker and label: PROCEDURE, MARKER, LABEL, TYPE (the control type's name,
or its number), X, Y, WIDTH, HEIGHT and TEXT (the control's text, shortened to 40
characters, line breaks shown as spaces). Ends with a line giving the number of records
and variants.
)",
     .run = RunList},
    {.name = "export",
     .operands = "FILE PROCEDURE",
     .min_operands = 2,
     .max_operands = 2,
     .options = {{"marker", "MARKER", "Export only the variant MARKER."}},
     .summary = "        The records of one procedure (or one variant) as a JSON document.",
     .description =
         R"(Writes the records of PROCEDURE (all its variants, or only MARKER) as one JSON
document: {"format":"twiqfile export","version":1,"procedure":...,"records":[...]}, one
record per line, without UIDs.
)",
     .run = RunExport},
    {.name = "import",
     .operands = "FILE EXPORT",
     .min_operands = 2,
     .max_operands = 2,
     .options = {{"create", nullptr, "Create FILE when it does not exist."}},
     .summary = "        Adds an exported document's records, all or nothing.",
     .description =
         R"(Adds the records of an exported document (EXPORT is a file name, or - for standard
input) in one transaction: all or nothing. A record whose procedure, marker and label are
already in the file replaces that record and keeps its UID; any other record gets a new
UID, the highest in the file plus one, as the library numbers records. Every record is
checked first: unknown fields, text longer than its field, numbers out of range and a
procedure other than the document's are refused.
)",
     .run = RunImport},
    {.name = "reset",
     .operands = "FILE PROCEDURE",
     .min_operands = 2,
     .max_operands = 2,
     .options = {{"marker", "MARKER", "The variant whose records are removed.", true},
                 {"originals", nullptr,
                  "Allow MARKER to be TWIQ_ORIGINAL, the design-time state of the windows."},
                 {"dry-run", nullptr, "List the records that would be removed; change nothing."}},
     .summary = "        Removes a variant's records: its windows open as designed again.",
     .description =
         R"(Removes every record of the variant MARKER of PROCEDURE in one transaction: the
next time a host opens the window in that variant, it shows the window as designed. The
records of TWIQ_ORIGINAL hold the design-time state that edit mode resets controls to; they
are removed only with --originals (the library records them again at the window's next
opening). With --dry-run the records are listed as `list` shows them and nothing changes.
)",
     .run = RunReset},
    UpgradeCommand(),
    ProtectCommand(),
};

}  // namespace
}  // namespace twiqfile

// The password comes from the TWIQFILE_PASSWORD environment variable; std::getenv gives a null
// pointer when it is unset.
int main(int argc, char** argv) {
  return twiqfile::RunCommandLine(twiqfile::kCommands, argc, argv, std::getenv("TWIQFILE_PASSWORD"),
                                  std::cout, std::cerr);
}
