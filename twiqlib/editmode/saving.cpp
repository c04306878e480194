/*
 * Saves one control's current state into its settings record in a single transaction, and keeps
 * snapshots of records so their earlier values can be written back. Snapshots::Take stores the
 * first record read for each field equate, and RollBack puts each snapshot back on the record with
 * the same UID and on the live control.
 */
#include "twiqlib/editmode/saving.h"

#include "runtime/keyfile/errors.h"
#include "runtime/program/halt.h"
#include "runtime/value/text.h"
#include "runtime/window/property_codes.h"
#include "twiqlib/engine/apply.h"
#include "twiqlib/engine/capture.h"
#include "twiqlib/store/add_with_new_uid.h"
#include "twiqlib/store/record_update.h"
#include "twiqlib/store/settings_file.h"
#include "twiqlib/store/thread_context.h"
#include "twiqlib/store/warnings.h"
#include "twiqlib/store/win_file.h"

namespace twiq {

namespace kf = rt::keyfile;

namespace {

constexpr int kSaveWaitSeconds = 2;

void SetLabelKey(WinRecord& win, std::string_view label, std::string_view marker,
                 std::string_view procedure) {
  ClearRecord(win);
  win.unique_marker = marker;
  win.procedure_name = procedure;
  win.control_label = rt::Clip(label);
}

}  // namespace

void SaveControlState(rt::Window& window, int feq, std::string_view label, std::string_view marker,
                      std::string_view procedure) {
  // Pixels is off while the control is captured, so the geometry is taken in dialog units as the
  // records hold them; it is turned back on afterwards.
  window.Set(0, rt::prop::kPixels, 0);
  {
    ScopedSettingsFile file;
    StoreThreadContext& store = Store();
    kf::File& handle = store.win_file;
    SetLabelKey(store.win, label, marker, procedure);
    // The save waits for another station's transaction as the editor's writes do; a save that
    // still cannot be stored is reported once, so no change is lost without a word.
    bool stored = false;
    if (handle.Begin(kSaveWaitSeconds) == kf::kOk) {
      const LabelLookup lookup = FindOrAddByLabel([&](WinRecord& record) {
        record.description = DescriptionForLabel(rt::Clip(label));
        record.feq = feq;
        record.order = feq;
        CaptureControl(window, feq, record);
      });
      // A found record still holds its stored values, so only the geometry is captured into it
      // before it is written; an added record already received the captured values during the add,
      // so it only needs the commit.
      if (lookup == LabelLookup::kFound) {
        CaptureGeometry(window, feq);
        stored = handle.Put() == kf::kOk && handle.Commit() == kf::kOk;
      } else if (lookup == LabelLookup::kAdded) {
        stored = handle.Commit() == kf::kOk;
      } else {
        handle.Rollback();  // already reported by the add
        // stored is set so that the failed add is not reported a second time below.
        stored = true;
      }
    }
    if (!stored) {
      SaveFileError();
      ShowWarning(kWarnUpdateOperationError, kFileLabel);
    }
  }
  window.Set(0, rt::prop::kPixels, 1);
}

void Snapshots::Take(std::string_view procedure, std::string_view marker, int feq) {
  for (const WinRecord& r : records_) {
    // Only the first snapshot for each field equate is kept, so a rollback returns to the state
    // before the first change.
    if (r.feq == feq) return;
  }
  StoreThreadContext& store = Store();
  ClearRecord(store.win);
  store.win.procedure_name = procedure;
  store.win.unique_marker = marker;
  store.win.feq = feq;
  if (store.win_file.Get(kKeyProcedureMarkerFeq) != kf::kOk) return;
  records_.push_back(store.win);
}

void Snapshots::RollBack(rt::Window& window) const {
  StoreThreadContext& store = Store();
  for (const WinRecord& snapshot : records_) {
    ClearRecord(store.win);
    store.win.uid = snapshot.uid;
    if (store.win_file.Get(kKeyUid) != kf::kOk) continue;
    // The snapshot replaces the buffer after the read, so Put writes the earlier values over the
    // current record.
    store.win = snapshot;
    ApplyControl(window, snapshot.feq);
    if (store.win_file.Put() != kf::kOk) rt::Stop(kf::ErrorText());
  }
}

}  // namespace twiq
