#include "twiqlib/controllist/control_list_store.h"

#include "runtime/keyfile/errors.h"
#include "runtime/value/text.h"
#include "twiqlib/store/settings_file.h"
#include "twiqlib/store/thread_context.h"
#include "twiqlib/store/win_file.h"
#include "twiqlib/store/win_record.h"

namespace twiq {

namespace kf = rt::keyfile;

void WriteTabOrder(const ControlInventory& inventory) {
  ScopedSettingsFile file;
  StoreThreadContext& store = Store();
  for (const InventoryEntry& e : inventory) {
    ClearRecord(store.win);
    store.win.uid = static_cast<uint32_t>(e.uid);
    if (store.win_file.Get(kKeyUid) != kf::kOk) continue;
    store.win.order = e.tab_order;
    store.win_file.Put();
  }
}

void RemoveVariantSettings(std::string_view marker, std::string_view procedure) {
  // The design-time records are shared by every variant of the procedure: never removed here.
  if (rt::ClipEquals(marker, kOriginalMarker)) return;
  ScopedSettingsFile file;
  StoreThreadContext& store = Store();
  WinRecord& win = store.win;
  // The variant as the record fields hold it, cut to their width, so that every record read
  // back compares equal to what it was stored under.
  WinRecord variant;
  variant.procedure_name = procedure;
  variant.unique_marker = marker;
  ClearRecord(win);
  win.procedure_name = variant.procedure_name;
  win.unique_marker = variant.unique_marker;
  store.win_file.SetToValue(kKeyProcedureMarkerLabel);
  while (store.win_file.Next() == kf::kOk) {
    if (!win.procedure_name.SameAs(variant.procedure_name.View()) ||
        !win.unique_marker.SameAs(variant.unique_marker.View())) {
      break;
    }
    store.win_file.Delete();
  }
}

}  // namespace twiq
