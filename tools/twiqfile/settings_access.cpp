/*
 * Opens a settings file for the tool and reads fields from the record the open handle fills.
 * OpenSettings sets the process-wide file name and password, gives the handle a zeroed buffer
 * sized to the declaration's record length, and opens with the current declaration. When allowed,
 * it retries a layout mismatch with the older declaration. Failure codes become one-line messages
 * through OpenErrorMessage. ForEachRecordOf positions on the procedure, marker and label key and
 * walks forward while the prefix matches, so Text and Number read the record the driver just
 * loaded. OpenedFile's destructor closes the handle before removing any lock file a read-only open
 * created.
 */
#include "tools/twiqfile/settings_access.h"

#include <chrono>
#include <filesystem>

#include "runtime/keyfile/errors.h"
#include "runtime/keyfile/record.h"
#include "runtime/keyfile/share_lock.h"
#include "runtime/keyfile/text.h"
#include "twiqlib/store/win_file.h"

namespace twiqfile {

namespace kf = rt::keyfile;

namespace {

// FindField's index is used directly, so `name` must be a field of `d`.
const kf::Field& FieldNamed(const kf::FileDeclaration& d, std::string_view name) {
  return d.fields[static_cast<size_t>(d.FindField(name))];
}

// Removes the lock file of `database` unless some program holds it: taking it exclusively
// and unlinking it under its gate is the driver's own way, so no opener is misled.
void RemoveUnusedLockFile(const std::string& database) {
  kf::ShareLock lock;
  // With a zero wait, the exclusive acquire fails at once if any other program holds the lock, and
  // then the lock file stays.
  if (lock.Acquire(database, kf::ShareMode::Exclusive(), std::chrono::milliseconds(0)).ok()) {
    lock.UnlinkAndRelease();
  }
}

}  // namespace

OpenedFile::~OpenedFile() {
  // The handle is closed first so that this open no longer counts as a holder when the exclusive
  // lock is tried.
  file.reset();
  if (!remove_lock_of.empty()) RemoveUnusedLockFile(remove_lock_of);
}

std::string OpenedFile::Text(std::string_view name) const {
  const kf::Field& field = FieldNamed(file->declaration(), name);
  return std::string(kf::ClipText(kf::ReadText(record, field)));
}

int64_t OpenedFile::Number(std::string_view name) const {
  return kf::ReadNumber(record, FieldNamed(file->declaration(), name));
}

int ForEachRecordOf(OpenedFile& f, const std::string& procedure, const std::string& marker,
                    const std::function<void()>& visit) {
  const kf::FileDeclaration& d = f.file->declaration();
  // Clearing the record first leaves the label part of the key blank. SetToValue then starts at
  // the first record of this procedure and marker, or at the start when both are empty.
  kf::ClearRecord(d, f.record);
  kf::WriteText(f.record, FieldNamed(d, "PROCEDURENAME"), procedure);
  kf::WriteText(f.record, FieldNamed(d, "UNIQUEMARKER"), marker);
  f.file->SetToValue(twiq::kKeyProcedureMarkerLabel);
  int rc;
  // Keys are ordered by procedure, marker and label, so the first record whose procedure or marker
  // differs ends the run; a `break` leaves rc at kOk.
  while ((rc = f.file->Next()) == kf::kOk) {
    if (!procedure.empty() && kf::CompareKeyText(f.Text("PROCEDURENAME"), procedure) != 0) break;
    if (!marker.empty() && kf::CompareKeyText(f.Text("UNIQUEMARKER"), marker) != 0) break;
    visit();
  }
  // Running off the end of the file is a normal end, reported as success; any other code is passed
  // back as is.
  return rc == kf::kRecordNotAvailable ? kf::kOk : rc;
}

std::string OpenErrorMessage(const std::string& name, int code) {
  switch (code) {
    case kf::kFileNotFound:
      return name + ": no such settings file";
    case kf::kBadPassword:
      // The driver tells an unprotected file given a password from a wrong password.
      if (kf::DriverError().find("is not protected") != std::string::npos) {
        return name + ": the file is not protected by a password; give none";
      }
      return name +
             ": wrong or missing password (give it with --password-file, TWIQFILE_PASSWORD or "
             "--password)";
    case kf::kKeysMustBeRebuilt:
      return name + ": the keys must be rebuilt (a bulk copy into the file was not finished)";
    case kf::kLayoutMismatch:
      return name + ": the records have a layout this tool does not know";
    case kf::kFileLocked:
      return name + ": locked by another program";
    case kf::kAccessDenied:
      return name + ": permission denied (" + kf::DriverError() + ")";
    case kf::kDriverError:
      return name + ": damaged or not a settings file (" + kf::DriverError() + ")";
    default:
      return name + ": cannot be opened: " + kf::ErrorText() + " (" + std::to_string(code) + ")";
  }
}

bool OpenSettings(const std::string& name, const std::string& password, int mode,
                  bool accept_older_layout, OpenedFile& out, std::string& message) {
  twiq::SettingsFileNameVariable()->Set(name);
  twiq::SettingsPasswordVariable()->Set(password);
  // Access code 0 is reading only. Such an open must not leave the lock file behind.
  std::error_code ignored;
  // For example, kModeReadShared is 0x40, and 0x40 & 0x0F is 0, so read-shared opens qualify. A
  // lock file that already exists belongs to someone else and is never marked for removal.
  if ((mode & 0x0F) == 0 && !std::filesystem::exists(name + ".lock", ignored)) {
    out.remove_lock_of = name;
  }
  // Each call replaces both handle and buffer, so the fallback gets a buffer of the older
  // declaration's record length; Bind comes before Open so the driver reads into it.
  auto open = [&](std::shared_ptr<const kf::FileDeclaration> declaration) {
    out.file = std::make_unique<kf::File>(declaration);
    out.record.assign(declaration->record_length, std::byte{0});
    out.file->Bind(out.record);
    return out.file->Open(mode);
  };
  int rc = open(twiq::WinDeclaration());
  // If the older-layout open also fails, rc still holds kLayoutMismatch from the first try, and
  // that is the error reported.
  if (rc == kf::kLayoutMismatch && accept_older_layout) {
    if (open(twiq::Win001Declaration()) == kf::kOk) {
      out.older_layout = true;
      return true;
    }
  }
  if (rc != kf::kOk) {
    message = OpenErrorMessage(name, rc);
    // The caller never gets a handle whose open failed; remove_lock_of may still be set and is
    // handled by the destructor.
    out.file.reset();
    return false;
  }
  return true;
}

}  // namespace twiqfile
