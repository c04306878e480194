// Opening a settings file for the tool, with a clear message for everything that can go
// wrong (unlike the library, the tool never shows boxes or ends itself on an open error).
#ifndef TOOLS_TWIQFILE_SETTINGS_ACCESS_H_
#define TOOLS_TWIQFILE_SETTINGS_ACCESS_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/keyfile/file.h"

namespace twiqfile {

// Exit statuses of the tool.
inline constexpr int kExitOk = 0;
inline constexpr int kExitProblems = 1;    // check found problems
inline constexpr int kExitUsage = 2;       // bad command line
inline constexpr int kExitCannotOpen = 3;  // missing, wrong password, damaged, locked, ...
inline constexpr int kExitFailed = 4;      // a command could not be completed (no change)

// Read only, nothing denied to others.
inline constexpr int kModeReadShared = 0x40;

// A settings file opened for reading or writing: a handle with its own record buffer.
struct OpenedFile {
  OpenedFile() = default;
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;
  // Closes the file. A read-only open leaves no trace: the driver's lock file, when this open
  // created it, is removed again unless another program uses it by then.
  ~OpenedFile();

  // The current record's text field `name` without its trailing spaces, and number field.
  std::string Text(std::string_view name) const;
  int64_t Number(std::string_view name) const;

  std::unique_ptr<rt::keyfile::File> file;
  std::vector<std::byte> record;  // the handle's bound buffer
  bool older_layout = false;      // the file holds 3021-byte records of the oldest layout
  std::string remove_lock_of;     // the database whose unused lock file to remove at the end
};

// Sets the process-wide settings file name and password to `name` and `password` and opens
// the file in `mode` (kModeReadShared for the commands that only read). A file of the oldest layout
// is opened in that layout when `accept_older_layout`. On failure returns false with a one-line
// `message` that names the file and says what is wrong.
bool OpenSettings(const std::string& name, const std::string& password, int mode,
                  bool accept_older_layout, OpenedFile& out, std::string& message);

// Calls `visit` for each record of `procedure` (every one when empty) and of its variant
// `marker` (every variant when empty), in the order of procedure, marker and label; with the
// record in f.record. Returns 0 when every record was visited, else the driver's error.
int ForEachRecordOf(OpenedFile& f, const std::string& procedure, const std::string& marker,
                    const std::function<void()>& visit);

// The message for a driver error code met while opening `name`.
std::string OpenErrorMessage(const std::string& name, int code);

}  // namespace twiqfile

#endif  // TOOLS_TWIQFILE_SETTINGS_ACCESS_H_
