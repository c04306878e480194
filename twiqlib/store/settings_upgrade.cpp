/*
 * Runs the two settings-file conversions, password protection and the copy out of the oldest
 * record layout, through ConvertSettingsFile with a ProgressWindowObserver. The observer expects
 * Started first, then any number of Copied, then Ended. Started builds the window and binds its
 * count to State::count. Copied updates that count. Ended closes the window and forgets it, so a
 * second Ended, such as the one from the destructor, does nothing. Failures reach the user in a
 * message box built from the driver's last error.
 */
#include "twiqlib/store/settings_upgrade.h"

#include <chrono>
#include <cstdint>
#include <string>

#include "runtime/event/accept.h"
#include "runtime/event/runtime_thread.h"
#include "runtime/keyfile/errors.h"
#include "runtime/keyfile/file.h"
#include "runtime/value/text.h"
#include "runtime/window/window_registry.h"
#include "twiqlib/bindings/message_box.h"
#include "twiqlib/store/win_file.h"
#include "twiqlib/windows/progress_window.h"

namespace twiq {
namespace {

namespace kf = rt::keyfile;

// How often the count reaches the window model while records are copied.
constexpr auto kRefreshInterval = std::chrono::milliseconds(25);

// Both read the process-wide variables when called, so a conversion uses the name and password as
// they stand when it starts.
std::string SettingsName() { return rt::Clip(SettingsFileNameVariable()->Get()); }
std::string SettingsPassword() { return rt::Clip(SettingsPasswordVariable()->Get()); }

}  // namespace

// The window's binding holds the address of count, so State lives behind a unique_ptr and never
// moves while the window exists.
struct ProgressWindowObserver::State {
  uint32_t count = 0;  // bound to ?RecordCount
  std::shared_ptr<rt::Window> window;
  bool stacked = false;  // on its thread's window stack (rt::Open)
  std::chrono::steady_clock::time_point shown;
};

ProgressWindowObserver::ProgressWindowObserver() : state_(std::make_unique<State>()) {}

ProgressWindowObserver::~ProgressWindowObserver() { Ended(); }

void ProgressWindowObserver::Started() {
  State& s = *state_;
  s.count = 0;
  rt::VarBindings bindings;
  bindings.vars.emplace(std::string(kProgressCountUse), rt::VarRef::ULong(&s.count));
  rt::Status status;
  // BuildWindow can leave window null; then Copied only stores the count and Ended returns at
  // once.
  s.window = rt::BuildWindow(ProgressWindowDefinition(), rt::CurrentThread(), bindings, &status);
  // On a runtime thread the window goes on the thread's stack, where every display shows it
  // (its loop never runs: nothing in it takes input).
  s.stacked = s.window && rt::CurrentThread() != 0 && rt::Open(s.window->ref()).ok();
  s.shown = std::chrono::steady_clock::now();
}

// The count always reaches the bound variable, but the window is redisplayed only for the first
// record and then at most once per kRefreshInterval. With shown at 0 ms, count 1 at 2 ms displays,
// count 2 at 20 ms does not (18 ms since), and count 3 at 30 ms does (28 ms since).
void ProgressWindowObserver::Copied(uint32_t count) {
  State& s = *state_;
  s.count = count;
  if (!s.window) return;
  const auto now = std::chrono::steady_clock::now();
  if (count == 1 || now - s.shown >= kRefreshInterval) {
    s.window->Display(kProgressCountFeq);
    s.shown = now;
  }
}

void ProgressWindowObserver::Failed() { ReportConversionError(); }

// The last Display shows the final count even when Copied skipped it. A window put on the thread's
// stack is closed with rt::Close, any other with rt::CloseWindow.
void ProgressWindowObserver::Ended() {
  State& s = *state_;
  if (!s.window) return;
  s.window->Display(kProgressCountFeq);
  if (s.stacked) {
    rt::Close(s.window->ref());
  } else {
    rt::CloseWindow(s.window->ref());
  }
  s.window = nullptr;
  s.stacked = false;
}

int ReportConversionError() {
  const int code = kf::ErrorCode();
  if (code == kf::kOk) return 0;
  MessageBoxRequest box;
  box.text = "Error: " + (code == kf::kDriverError ? kf::DriverError() : kf::ErrorText());
  ShowMessageBox(box);
  return code;
}

// The password variable is set after the conversion whatever its result.
bool ProtectSettingsFile(std::string_view password) {
  const std::string clipped = rt::Clip(password);
  ProgressWindowObserver progress;
  const int rc = ConvertSettingsFile(ProtectionConversion(SettingsName(), clipped), progress);
  SettingsPasswordVariable()->Set(clipped);
  return rc == kf::kOk;
}

bool CopyToNewLayout(std::shared_ptr<const kf::FileDeclaration> old_layout,
                     std::shared_ptr<const kf::FileDeclaration> new_layout, int number) {
  ProgressWindowObserver progress;
  return ConvertSettingsFile(LayoutConversion(SettingsName(), SettingsPassword(),
                                              std::move(old_layout), std::move(new_layout), number),
                             progress) == kf::kOk;
}

// The probe opens the file with the oldest layout's declaration, so no copy starts unless the file
// really is in that layout.
bool UpgradeLayout01() {
  kf::File probe(Win001Declaration());
  probe.SetProperty(kf::kPropFileName, SettingsName());
  const int rc = probe.Open(kf::kModeDenyWrite);
  if (rc != kf::kOk) {
    MessageBoxRequest box;
    box.text = "Conversion 01 error: " + std::to_string(rc) + " " + kf::ErrorText();
    ShowMessageBox(box);
    return false;
  }
  probe.Close();
  return CopyToNewLayout(Win001Declaration(), WinDeclaration(), 1);
}

}  // namespace twiq
