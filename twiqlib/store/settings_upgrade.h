// Conversions of a settings file that LocateSettingsFile finds in an older form, run while it
// probes the file: an unprotected file while the host now supplies a password is protected
// with it, and a file of the oldest record layout is converted to the current one. Both copy
// every record into a new file that then takes the old one's place (settings_conversion.h
// says what holds at every instant), showing the progress window "Converting File" while
// they copy, and both leave a backup of the old file beside it.
//
// A conversion that stops tells the user why in a box ("Error: " and the driver's message)
// and leaves the old file as it was; the caller goes on, and the next open reports what it
// cannot open. The process-wide file name and password are never changed while a conversion
// runs (it names its files on its own handles), so they are as they were on every stop.
//
// REQUIRES: no handle of this process has the settings file open (LocateSettingsFile runs
// them while it probes, before any other file work).
#ifndef TWIQLIB_STORE_SETTINGS_UPGRADE_H_
#define TWIQLIB_STORE_SETTINGS_UPGRADE_H_

#include <memory>
#include <string_view>

#include "runtime/keyfile/declaration.h"
#include "twiqlib/bindings/export.h"
#include "twiqlib/store/settings_conversion.h"

namespace twiq {

// Protects the unprotected settings file (the process-wide name) with `password`, keeping the
// old file as the name followed by ".01bak". Returns true when the file now opens with the
// password. Afterwards the password variable holds `password`.
TWIQ_INTERNAL_API bool ProtectSettingsFile(std::string_view password);

// Converts the settings file from the oldest record layout to the current one, keeping the
// old file as the name followed by ".01.bak". When the file cannot be opened in the oldest
// layout, shows "Conversion 01 error: " with the error code and text and changes nothing.
// Returns true when the file is now in the current layout.
TWIQ_INTERNAL_API bool UpgradeLayout01();

// Copies every record of the settings file (opened as `old_layout`, with the process-wide
// password) into a new file of `new_layout` that takes its place, keeping the old file as the
// name followed by ".", `number` in two digits and ".bak". Returns true on success.
TWIQ_INTERNAL_API bool CopyToNewLayout(
    std::shared_ptr<const rt::keyfile::FileDeclaration> old_layout,
    std::shared_ptr<const rt::keyfile::FileDeclaration> new_layout, int number);

// When the calling thread's last driver operation failed, shows "Error: " followed by the
// driver's message (code 90) or the error's text in a box with one OK button, and returns the
// code; returns 0 without a box otherwise.
TWIQ_INTERNAL_API int ReportConversionError();

// The observer the library's conversions run with: opens the progress window when the copy
// starts, shows the count as it grows (the display shows it while the copy goes on; the model
// is refreshed at most every few milliseconds and once at the end), reports a failure with
// ReportConversionError, and closes the window at the end.
class TWIQ_INTERNAL_API ProgressWindowObserver : public ConversionObserver {
 public:
  ProgressWindowObserver();
  ~ProgressWindowObserver() override;
  void Started() override;
  void Copied(uint32_t count) override;
  void Failed() override;
  void Ended() override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace twiq

#endif  // TWIQLIB_STORE_SETTINGS_UPGRADE_H_
