// twiqfile upgrade and twiqfile protect: the library's two conversions of a settings file,
// run by an administrator at a quiet hour instead of by the first host that finds the file.
// They run the library's own conversion (settings_conversion.h), with its guarantees: the
// file's name holds the old file or the complete new one at every instant, and the old file
// is kept beside it (FILE.01.bak for the upgrade, FILE.01bak for the protection).
#ifndef TOOLS_TWIQFILE_UPGRADE_COMMAND_H_
#define TOOLS_TWIQFILE_UPGRADE_COMMAND_H_

#include <ostream>

#include "tools/twiqfile/command_line.h"
#include "tools/twiqfile/commands.h"

namespace twiqfile {

// Converts a file of the oldest record layout to the current one. A file already in the
// current layout is left alone (exit 0). `progress`: a progress line on a terminal `err`.
int Upgrade(const CommonOptions& options, bool progress, std::ostream& out, std::ostream& err);

// Protects an unprotected file with options.password (which must not be blank). A file
// already protected by that password is left alone (exit 0).
int Protect(const CommonOptions& options, bool progress, std::ostream& out, std::ostream& err);

// The two commands' entries of the command table.
CommandInfo UpgradeCommand();
CommandInfo ProtectCommand();

}  // namespace twiqfile

#endif  // TOOLS_TWIQFILE_UPGRADE_COMMAND_H_
