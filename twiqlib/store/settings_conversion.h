// Converting a settings file into a new form: every record copied into a new file, which then
// takes the old file's place. The two conversions of settings_upgrade.h (the protection of an
// unprotected file and the upgrade of the oldest record layout) and the settings-file tool run
// this one routine.
//
// What it guarantees, at every instant, whatever stops it (an error, a full disk, a kill):
// the settings file's name holds either the old file, intact, or the new file, complete.
//   1. The old file is opened in mode 22h (others may read, nobody else may write) and stays
//      open until it is replaced, so no station changes it while its records are copied.
//   2. A leftover temporary of an earlier, stopped conversion is removed; the new file is
//      created as that temporary in the settings file's own folder (never the current
//      folder, which may be unwritable or shared, and only a same-folder rename is atomic).
//   3. Records are read in file order and appended in one bulk transaction without key
//      maintenance; the keys are built once at the end.
//   4. The old file is kept under the backup name: a hard link where the file system has
//      them (no copying, however large the file), else an atomic copy; an earlier backup is
//      replaced by rename, so a backup in the making never stands under the name.
//   5. The new file takes the old one's name by fsync and atomic rename (File::ReplaceWith),
//      with every other station kept out meanwhile.
// A conversion stopped before step 5 leaves the old file in place and removes its temporary;
// a killed one may leave the temporary (and a backup), which the next conversion replaces.
//
// Thread safety: a conversion uses handles of its own, bound to buffers of its own; it never
// changes the process-wide file name and password. Two conversions of one file exclude each
// other through the open of step 1 (the second fails with 32).
#ifndef TWIQLIB_STORE_SETTINGS_CONVERSION_H_
#define TWIQLIB_STORE_SETTINGS_CONVERSION_H_

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/keyfile/declaration.h"
#include "twiqlib/bindings/export.h"

namespace twiq {

// Temporary names of the new file, in the settings file's folder.
inline constexpr std::string_view kProtectionTemporary = "KHFU288ebukf";
inline constexpr std::string_view kLayoutTemporary = "CONVertedTemp.tps";
// Backup suffix of the protection.
inline constexpr std::string_view kProtectionBackupSuffix = ".01bak";

// The stages of a conversion after which an observer hears from it, in order.
enum class ConversionStep {
  kOldOpened,        // the old file is open in mode 22h
  kLeftoverRemoved,  // no temporary of an earlier conversion remains
  kNewOpened,        // the temporary is created and open
  kCopyFinished,     // every record is appended and committed
  kKeysBuilt,        // the new file's keys are built
  kNewClosed,        // the new file is complete and closed
  kBackedUp,         // the backup copy of the old file is in place
  kReplaced,         // the new file has the settings file's name
};

// What a conversion tells whoever runs it. Every member has an empty default.
class TWIQ_INTERNAL_API ConversionObserver {
 public:
  virtual ~ConversionObserver();
  // Before the first record is read (the progress window opens).
  virtual void Started() {}
  // After each record appended: `count` records are copied so far.
  virtual void Copied(uint32_t count) { (void)count; }
  virtual void Reached(ConversionStep step) { (void)step; }
  // A file operation failed: the calling thread's driver error state (rt::keyfile::ErrorCode()
  // and the rest) describes it. The conversion stops after this.
  virtual void Failed() {}
  // The conversion is over, finished or stopped (the progress window closes).
  virtual void Ended() {}
};

struct SettingsConversion {
  std::string file_name;  // the settings file, as the process names it
  std::shared_ptr<const rt::keyfile::FileDeclaration> old_layout;
  std::shared_ptr<const rt::keyfile::FileDeclaration> new_layout;
  std::string old_password;  // what the old file opens with ("" unprotected)
  std::string new_password;  // what the new file is protected by ("" unprotected)
  std::string temporary;     // the new file's name while it is built (a name, no folder)
  std::string backup;        // where the old file is kept (a full name)
};

// Protecting the unprotected file `file_name` with `password` (WIN copied to WIN2), backup
// named as the file with ".01bak" appended.
TWIQ_INTERNAL_API SettingsConversion ProtectionConversion(const std::string& file_name,
                                                          const std::string& password);
// Converting `file_name` (protected by `password`, or "") from `old_layout` to `new_layout`;
// the backup is named as the file followed by ".", `number` in two digits and ".bak".
TWIQ_INTERNAL_API SettingsConversion
LayoutConversion(const std::string& file_name, const std::string& password,
                 std::shared_ptr<const rt::keyfile::FileDeclaration> old_layout,
                 std::shared_ptr<const rt::keyfile::FileDeclaration> new_layout, int number);

// The temporary's full name: in the settings file's folder.
TWIQ_INTERNAL_API std::string TemporaryPath(const SettingsConversion& conversion);

// Runs the conversion. Returns 0 when the new file has taken the old one's place, otherwise
// the error code of the operation that failed (already told to `observer`).
TWIQ_INTERNAL_API int ConvertSettingsFile(const SettingsConversion& conversion,
                                          ConversionObserver& observer);

}  // namespace twiq

#endif  // TWIQLIB_STORE_SETTINGS_CONVERSION_H_
