#include "twiqlib/controllist/control_list_store.h"

#include "runtime/keyfile/errors.h"
#include "runtime/value/text.h"
#include "twiqlib/store/record_update.h"
#include "twiqlib/store/settings_file.h"
#include "twiqlib/store/thread_context.h"
#include "twiqlib/store/warnings.h"
#include "twiqlib/store/win_file.h"
#include "twiqlib/store/win_record.h"

namespace twiq {

namespace kf = rt::keyfile;

namespace {

// As long as edit mode's saves wait for another station's transaction.
constexpr int kWriteWaitSeconds = 2;

// Commits the transaction on the thread's WIN handle when `done`; otherwise (or when the
// commit fails) rolls it back and shows `warning` once. Returns whether it was committed.
bool Finish(bool done, int32_t warning) {
  kf::File& handle = Store().win_file;
  if (done && handle.Commit() == kf::kOk) return true;
  SaveFileError();  // keeps the error for the warning and rolls the transaction back
  ShowWarning(warning, kFileLabel);
  return false;
}

}  // namespace

bool WriteTabOrder(const ControlInventory& inventory) {
  ScopedSettingsFile file;
  StoreThreadContext& store = Store();
  bool done = store.win_file.Begin(kWriteWaitSeconds) == kf::kOk;
  for (const InventoryEntry& e : inventory) {
    if (!done) break;
    ClearRecord(store.win);
    store.win.uid = static_cast<uint32_t>(e.uid);
    if (store.win_file.Get(kKeyUid) != kf::kOk) continue;
    if (store.win.order == e.tab_order) continue;
    store.win.order = e.tab_order;
    done = store.win_file.Put() == kf::kOk;
  }
  return Finish(done, kWarnUpdateOperationError);
}

bool RemoveVariantSettings(std::string_view marker, std::string_view procedure) {
  if (rt::ClipEquals(marker, kOriginalMarker)) return true;
  ScopedSettingsFile file;
  StoreThreadContext& store = Store();
  WinRecord& win = store.win;
  // The variant as the record fields hold it, cut to their width, so that every record read
  // back compares equal to what it was stored under.
  WinRecord variant;
  variant.procedure_name = procedure;
  variant.unique_marker = marker;
  bool done = store.win_file.Begin(kWriteWaitSeconds) == kf::kOk;
  ClearRecord(win);
  win.procedure_name = variant.procedure_name;
  win.unique_marker = variant.unique_marker;
  if (done) store.win_file.SetToValue(kKeyProcedureMarkerLabel);
  while (done && store.win_file.Next() == kf::kOk) {
    if (!win.procedure_name.SameAs(variant.procedure_name.View()) ||
        !win.unique_marker.SameAs(variant.unique_marker.View())) {
      break;
    }
    done = store.win_file.Delete() == kf::kOk;
  }
  return Finish(done, kWarnDeleteOperationError);
}

}  // namespace twiq
