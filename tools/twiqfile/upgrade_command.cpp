/*
 * Implements the upgrade and protect commands. Each one first probes the file with trial opens to
 * learn whether work is needed and whether the file can be opened at all. It then passes a
 * conversion plan built by the library to Run, which drives ConvertSettingsFile with a
 * TerminalProgress observer and prints the outcome. The observer is told the running record count,
 * a failure and the end, and it keeps the count and failure text that Run prints. The
 * command-table wrappers decide the progress flag from whether stderr is a terminal.
 */
#include "tools/twiqfile/upgrade_command.h"

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "runtime/keyfile/errors.h"
#include "runtime/keyfile/file.h"
#include "tools/twiqfile/settings_access.h"
#include "twiqlib/store/settings_conversion.h"
#include "twiqlib/store/win_file.h"

namespace twiqfile {
namespace {

namespace kf = rt::keyfile;

// Keeps the count and the failure; on a terminal, rewrites one progress line as it goes.
class TerminalProgress : public twiq::ConversionObserver {
 public:
  TerminalProgress(std::ostream& err, bool show) : err_(err), show_(show) {}
  void Copied(uint32_t count) override {
    count_ = count;
    const auto now = std::chrono::steady_clock::now();
    // The first record is always shown, and after that at most one redraw per 100 ms. For example,
    // with a record copied every 30 ms, roughly every fourth count reaches the screen; count_
    // still tracks every one.
    if (show_ && (count == 1 || now - shown_ >= std::chrono::milliseconds(100))) {
      // The carriage return moves back to the start of the line, so each redraw overwrites the
      // previous one.
      err_ << "\rConverting Record #: " << count << std::flush;
      shown_ = now;
      line_ = true;
    }
  }
  void Failed() override {
    const int code = kf::ErrorCode();
    // The driver's own message is used for kDriverError; other codes get the generic error text.
    failure_ = "Error: " + (code == kf::kDriverError ? kf::DriverError() : kf::ErrorText());
  }
  void Ended() override {
    // A shown line is finished with the true final count, even when the last Copied was throttled.
    // The newline makes later output start on a fresh line.
    if (line_) err_ << "\rConverting Record #: " << count_ << "\n" << std::flush;
    line_ = false;
  }
  uint32_t count() const { return count_; }
  const std::string& failure() const { return failure_; }

 private:
  std::ostream& err_;
  bool show_;
  bool line_ = false;
  uint32_t count_ = 0;
  std::string failure_;
  std::chrono::steady_clock::time_point shown_;
};

// The outcome of opening `name` as `layout` with `password` in mode 22h (closed again).
int Probe(const std::shared_ptr<const kf::FileDeclaration>& layout, const std::string& name,
          const std::string& password) {
  // Uses its own handle with name and password set as properties, not the process-wide variables
  // OpenSettings sets. It is closed at once, leaving the file free for the conversion.
  kf::File file(layout);
  file.SetProperty(kf::kPropFileName, name);
  file.SetProperty(kf::kPropFilePassword, password);
  const int rc = file.Open(kf::kModeDenyWrite);
  file.Close();
  return rc;
}

int Run(const twiq::SettingsConversion& plan, const char* done, bool progress, std::ostream& out,
        std::ostream& err) {
  TerminalProgress observer(err, progress);
  if (twiq::ConvertSettingsFile(plan, observer) != 0) {
    err << "twiqfile: " << plan.file_name << ": " << observer.failure()
        << "; the file is unchanged\n";
    return kExitFailed;
  }
  out << plan.file_name << ": " << observer.count() << " records " << done
      << "; the old file is kept as " << plan.backup << "\n";
  return kExitOk;
}

// isatty returns 1 only when stderr is a terminal; a redirected stderr gets no progress line.
bool OnTerminal() { return isatty(STDERR_FILENO) == 1; }

int RunUpgrade(const Invocation& in, std::ostream& out, std::ostream& err) {
  return Upgrade(in.common, OnTerminal(), out, err);
}

int RunProtect(const Invocation& in, std::ostream& out, std::ostream& err) {
  return Protect(in.common, OnTerminal(), out, err);
}

}  // namespace

int Upgrade(const CommonOptions& options, bool progress, std::ostream& out, std::ostream& err) {
  const std::string& name = options.file;
  // A successful open in the current layout means there is nothing to convert.
  int rc = Probe(twiq::WinDeclaration(), name, options.password);
  if (rc == kf::kOk) {
    out << name << ": already in the current layout; nothing to do\n";
    return kExitOk;
  }
  // Only a layout mismatch leads to the older-layout probe. Other errors, such as a wrong password
  // or a lock, are reported from the first probe; if the older probe fails, its code is reported
  // instead.
  if (rc == kf::kLayoutMismatch) rc = Probe(twiq::Win001Declaration(), name, options.password);
  if (rc != kf::kOk) {
    err << "twiqfile: " << OpenErrorMessage(name, rc) << "\n";
    return kExitCannotOpen;
  }
  return Run(twiq::LayoutConversion(name, options.password, twiq::Win001Declaration(),
                                    twiq::WinDeclaration(), 1),
             "converted to the current layout", progress, out, err);
}

int Protect(const CommonOptions& options, bool progress, std::ostream& out, std::ostream& err) {
  const std::string& name = options.file;
  // An empty password or one made only of spaces, such as "   ", has no non-space character and is
  // rejected as a usage error.
  if (options.password.find_first_not_of(' ') == std::string::npos) {
    err << "twiqfile: protect needs the password (--password-file, --password or "
           "TWIQFILE_PASSWORD)\n";
    return kExitUsage;
  }
  // An open that succeeds with the given password means the file is already protected by it.
  if (Probe(twiq::WinDeclaration(), name, options.password) == kf::kOk) {
    out << name << ": already protected by this password; nothing to do\n";
    return kExitOk;
  }
  // A probe with an empty password succeeds only on an unprotected file. A bad-password code here
  // means the file is protected by some other password, and OpenErrorMessage reports it.
  const int rc = Probe(twiq::WinDeclaration(), name, "");
  if (rc == kf::kLayoutMismatch) {
    err << "twiqfile: " << name << " holds records of the oldest layout: run twiqfile upgrade "
        << "first\n";
    return kExitCannotOpen;
  }
  if (rc != kf::kOk) {
    err << "twiqfile: " << OpenErrorMessage(name, rc) << "\n";
    return kExitCannotOpen;
  }
  return Run(twiq::ProtectionConversion(name, options.password), "protected by the password",
             progress, out, err);
}

// Takes exactly one operand and no options; the command table calls RunUpgrade, which adds the
// terminal check to Upgrade.
CommandInfo UpgradeCommand() {
  return {.name = "upgrade",
          .operands = "FILE",
          .min_operands = 1,
          .max_operands = 1,
          .options = {},
          .summary = "        Converts a file of the oldest record layout to the current one.",
          .description =
              R"(Converts a settings file whose records have the oldest layout (3021 bytes, 67
fields) to the current layout, as the library does when a host first finds such a file:
every record is copied into a new file, CONVertedTemp.tps in FILE's folder, with the 48
bytes of the twelve later fields set to spaces; the old file is kept as FILE.01.bak, and
the new file takes FILE's name by an atomic rename. At every instant FILE holds either the
old file or the complete new one; a conversion that stops (error, full disk, kill) leaves
the old file in place, and the next one removes its temporary. Nobody may have the file
open for writing meanwhile (exit 4 otherwise). A protected file needs its password. On a
terminal a progress line shows the count of records converted. A file already in the
current layout is left alone.
)",
          .run = RunUpgrade};
}

CommandInfo ProtectCommand() {
  return {.name = "protect",
          .operands = "FILE",
          .min_operands = 1,
          .max_operands = 1,
          .options = {},
          .summary = "        Protects (encrypts) an unprotected file with the password.",
          .description =
              R"(Protects an unprotected settings file with the password given by --password-file,
--password or TWIQFILE_PASSWORD, as the library does when a host that supplies a password
first finds the file unprotected: every record is copied into a new protected file,
KHFU288ebukf in FILE's folder; the unprotected file is kept as FILE.01bak (it is still
readable without a password: move it somewhere safe or remove it), and the new file takes
FILE's name by an atomic rename. At every instant FILE holds either the old file or the
complete new one. Nobody may have the file open for writing meanwhile (exit 4 otherwise).
On a terminal a progress line shows the count of records copied. A file already protected
by the password is left alone.
)",
          .run = RunProtect};
}

}  // namespace twiqfile
