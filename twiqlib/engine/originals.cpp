#include "twiqlib/engine/originals.h"

#include <string>

#include "runtime/keyfile/errors.h"
#include "runtime/program/halt.h"
#include "twiqlib/engine/capture.h"
#include "twiqlib/store/add_with_new_uid.h"
#include "twiqlib/store/file_error.h"
#include "twiqlib/store/record_update.h"
#include "twiqlib/store/settings_file.h"
#include "twiqlib/store/thread_context.h"
#include "twiqlib/store/warnings.h"
#include "twiqlib/store/win_file.h"
#include "twiqlib/store/win_record.h"

namespace twiq {

namespace kf = rt::keyfile;

namespace {

// The writes of one snapshot, framed in one write transaction begun at the first write: the
// first opening of a window stores all of its originals with one commit (one sync, not one
// per control), and other stations see the window's originals all at once or not at all. An
// opening that finds every original unchanged takes no write lock. When the transaction
// cannot begin (another station holds the file past the wait), each write frames itself as
// it would alone, and reports its own failures.
class SnapshotWrites {
 public:
  explicit SnapshotWrites(kf::File& file) : file_(file) {}
  ~SnapshotWrites() {
    if (own_) file_.Rollback();  // only when Finish was not reached
  }
  SnapshotWrites(const SnapshotWrites&) = delete;
  SnapshotWrites& operator=(const SnapshotWrites&) = delete;

  // Called before each write; begins the transaction at the first.
  void BeforeWrite() {
    if (tried_) return;
    tried_ = true;
    own_ = file_.Begin(kTransactionWaitSeconds) == kf::kOk;
  }
  bool began() const { return own_; }

  // Commits what the snapshot wrote; a failed commit keeps none of it and shows warning 15.
  void Finish() {
    if (!own_) return;
    own_ = false;
    if (file_.Commit() != kf::kOk) {
      SaveFileError();
      ShowWarning(kWarnUpdateOperationError, kFileLabel);
    }
  }

 private:
  // As long as adding one missing record waits (FindOrAddByLabel): stations opening windows
  // at once take turns.
  static constexpr int kTransactionWaitSeconds = 10;
  kf::File& file_;
  bool tried_ = false;
  bool own_ = false;
};

}  // namespace

uint8_t SnapshotOriginals(rt::Window& window, std::string_view procedure) {
  StoreThreadContext& store = Store();
  WinRecord& win = store.win;
  SnapshotWrites writes(store.win_file);
  const int last = window.LastField();
  for (int feq = 0; feq <= last; ++feq) {
    std::string label;
    if (feq == 0) {
      label = kWindowLabel;
    } else {
      label = window.FieldName(feq);
      if (rt::IsBlank(label)) continue;
    }
    ClearRecord(win);
    win.unique_marker = kOriginalMarker;
    win.procedure_name = procedure;
    win.control_label = label;
    // A missing original is added in one step with its look-up, so two stations opening the
    // window at once never give a control two originals. Outside the snapshot's transaction
    // the look-up comes first, so that an unchanged window takes no write lock.
    LabelLookup lookup = LabelLookup::kFailed;
    if (!writes.began()) {
      const WinRecord key = win;
      if (store.win_file.Get(kKeyProcedureMarkerLabel) == kf::kOk) {
        lookup = LabelLookup::kFound;
      } else {
        win = key;
        writes.BeforeWrite();
      }
    }
    if (lookup != LabelLookup::kFound) {
      lookup = FindOrAddByLabel([&](WinRecord& record) {
        record.description = DescriptionForLabel(label);
        record.feq = feq;
        record.order = feq;
        CaptureControl(window, feq, record);
      });
    }
    if (lookup == LabelLookup::kFound) {
      store.win2 = win;
      CaptureControl(window, feq, win);
      if (!SameRecord(win, store.win2)) {
        writes.BeforeWrite();
        store.win_file.Put();
      }
    }
  }
  writes.Finish();
  return 0;
}

bool ResetToOriginal(std::string_view marker, std::string_view label, std::string_view procedure) {
  StoreThreadContext& store = Store();
  WinRecord& win = store.win;
  WinRecord& win2 = store.win2;
  SettingsFileHold hold;
  OpenSettingsFile(hold, SettingsFiles::kWinAndWin2);
  bool reset = false;
  win.procedure_name = procedure;
  win.unique_marker = marker;
  win.control_label = label;
  if (store.win_file.Get(kKeyProcedureMarkerLabel) == kf::kOk) {
    win2.procedure_name = procedure;
    win2.unique_marker = kOriginalMarker;
    win2.control_label = label;
    if (store.win2_file.Get(kKeyProcedureMarkerLabel) == kf::kOk) {
      const uint32_t uid = win.uid;
      const auto kept_marker = win.unique_marker;
      const int32_t feq = win.feq;
      const int32_t order = win.order;
      win = win2;
      win.uid = uid;
      win.unique_marker = kept_marker;
      win.feq = feq;
      win.order = order;
      if (store.win_file.Put() != kf::kOk) rt::Stop(DescribeFileError(CurrentFileError()));
      reset = true;
    }
  }
  ReleaseSettingsFile(hold);
  return reset;
}

}  // namespace twiq
