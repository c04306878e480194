#include "twiqlib/editor/editor_record.h"

#include <limits>
#include <string>

#include "runtime/event/accept.h"
#include "runtime/event/event_codes.h"
#include "runtime/keyfile/errors.h"
#include "runtime/window/cursors.h"
#include "twiqlib/editmode/thread_cells.h"
#include "twiqlib/editor/history_record.h"
#include "twiqlib/engine/capture.h"
#include "twiqlib/store/record_update.h"
#include "twiqlib/store/thread_context.h"
#include "twiqlib/store/warnings.h"
#include "twiqlib/store/win_file.h"

namespace twiq {

namespace kf = rt::keyfile;

namespace {

constexpr int kTransactionWaitSeconds = 2;
constexpr int kAddAttempts = 3;

void SetKey(WinRecord& win, const EditorState& s) {
  win.unique_marker = s.marker;
  win.procedure_name = rt::Clip(s.procedure);
  win.control_label = rt::Clip(s.label);
}

// Reads the control's record into WIN with the change check armed, so that a save detects a
// change another station makes meanwhile. False when there is none.
bool FindRecord(EditorState& s) {
  StoreThreadContext& store = Store();
  ClearRecord(store.win);
  SetKey(store.win, s);
  if (store.win_file.Get(kKeyProcedureMarkerLabel) != kf::kOk) {
    ClearRecord(store.win);
    SetKey(store.win, s);
    return false;
  }
  const std::string position = store.win_file.Position(kKeyUid);
  store.win_file.Watch();
  return store.win_file.Reget(position) == kf::kOk;
}

// The wait cursor while the editor writes.
class WaitCursor {
 public:
  WaitCursor() { rt::SetCursor(rt::CursorCode("Wait").value_or("")); }
  ~WaitCursor() { rt::SetCursor(""); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

void SelectInfo(EditorState& s) {
  if (s.window) s.window->Select(s.Field("?INFOMESSAGE"));
}

void DeleteRequested(EditorState& s) {
  if (ShowWarning(kWarnConfirmDelete) != kButtonOk) return;
  for (;;) {
    s.response = kResponseCancelled;
    uint8_t result;
    {
      WaitCursor wait;
      result = DeleteWinRecord();
    }
    if (result == kRecordWritten) {
      s.response = kResponseCompleted;
      return;
    }
    if (ShowWarning(kWarnRecordDeleteError) != kButtonYes) return;
  }
}

}  // namespace

bool EditorRecordChanged(const EditorState& s) {
  StoreThreadContext& store = Store();
  return !SameRecord(store.win, s.saved) || store.win_file.BlobChanged();
}

bool LoadEditorRecord(EditorState& s) {
  FillCursorList(s.cursors);
  // WIN2 is opened when Reset first needs it (editor_form.cpp): most editors never do.
  OpenSettingsFile(s.hold);
  s.holds_file = true;
  if (s.request != kRequestDelete) {
    s.request = FindRecord(s) ? kRequestChange : kRequestInsert;
  }
  s.saved = Store().win;
  switch (s.request) {
    case kRequestInsert:
      s.response = kResponseCompleted;
      if (!PrimeNewRecord(s)) return false;
      s.response = kResponseCancelled;
      return true;
    case kRequestDelete:
      DeleteRequested(s);
      return false;
    default:
      return true;
  }
}

bool PrimeNewRecord(EditorState& s) {
  StoreThreadContext& store = Store();
  WinRecord& win = store.win;
  kf::File& file = store.win_file;
  win = s.saved;
  file.SetBlobSize(0);
  SetKey(win, s);
  win.description = DescriptionForLabel(rt::Clip(s.label));
  win.feq = s.feq;
  win.order = s.feq;
  CaptureControl(s.host, s.feq);
  s.saved = win;

  // The look-up and the add are one step: no other station can add the record in between.
  // When the transaction cannot start, the add goes on unframed, as the UID rule allows.
  bool framed = file.Begin(kTransactionWaitSeconds) == kf::kOk;
  auto end_frame = [&](bool commit) {
    if (!framed) return;
    if (commit) {
      file.Commit();
    } else {
      file.Rollback();
    }
  };
  if (FindRecord(s)) {
    end_frame(true);
    s.saved = win;
    s.request = kRequestChange;
    return true;
  }
  int attempts = 0;
  for (;;) {
    win = s.saved;
    file.Set(kKeyUid);
    const int rc = file.Previous();
    if (rc != kf::kOk && rc != kf::kRecordNotAvailable) {
      SaveFileError();
      win = s.saved;
      ShowWarning(kWarnRecordRetrievalError, kFileLabel);
      rt::Post(rt::event::kCloseWindow);
      return true;
    }
    const uint32_t highest = rc == kf::kOk ? uint32_t{win.uid} : 0u;
    win = s.saved;
    file.SetBlobSize(0);
    if (highest != std::numeric_limits<uint32_t>::max()) {
      win.uid = highest + 1;
      s.saved = win;
      if (file.Add() == kf::kOk) {
        end_frame(true);
        s.added_record = true;
        return true;
      }
    }
    if (++attempts < kAddAttempts) continue;
    // Nobody waits on this station's lock while the user reads the warning.
    end_frame(false);
    if (ShowWarning(kWarnAutoIncrementError) != kButtonRetry) {
      s.response = kResponseCancelled;
      return false;
    }
    attempts = 0;
    // Unframed when the transaction cannot start: the unique UID key still refuses a taken
    // number.
    framed = file.Begin(kTransactionWaitSeconds) == kf::kOk;
  }
}

void SaveEditorRecord(EditorState& s) {
  StoreThreadContext& store = Store();
  StoreHistory(store.win);
  if (s.request == kRequestInsert) {
    if (store.win_file.Put() == kf::kOk) {
      s.response = kResponseCompleted;
      rt::Post(rt::event::kCloseWindow);
      return;
    }
    const int code = kf::ErrorCode();
    SaveFileError();
    if (code == kf::kDuplicateKey) {
      ShowWarning(kWarnDuplicateKey, "WIN:KeyUID");
    } else {
      ShowWarning(kWarnRecordInsertError);
    }
    SelectInfo(s);
    return;
  }
  for (;;) {
    s.response = kResponseCancelled;
    uint8_t result = kRecordWritten;
    {
      WaitCursor wait;
      s.changed = EditorRecordChanged(s);
      if (s.changed) result = UpdateWinRecord(1);
    }
    if (result == kRecordWritten) {
      s.response = kResponseCompleted;
      rt::Post(rt::event::kCloseWindow);
      return;
    }
    if (result == kRecordChanged) {
      // The buffer holds the other station's version: the form shows it; the user's own
      // values can be recalled from the history field by field.
      if (s.window) s.window->Display();
      SelectInfo(s);
      return;
    }
    const int answer = ShowWarning(kWarnRecordUpdateError);
    if (answer == kButtonYes) continue;
    if (answer == kButtonNo) {
      rt::Post(rt::event::kCloseWindow);
      return;
    }
    if (s.window) s.window->Display();
    SelectInfo(s);
    return;
  }
}

bool CheckCloseEditor(EditorState& s) {
  s.close_refused = false;
  if (s.response == kResponseCompleted) return true;
  s.changed =
      (s.request == kRequestInsert || s.request == kRequestChange) && EditorRecordChanged(s);
  if (s.changed && ShowWarning(kWarnUpdateCancelled) == kButtonNo) {
    SelectInfo(s);
    s.close_refused = true;
    return false;
  }
  if (s.original_request == kRequestInsert && s.response == kResponseCancelled && s.added_record) {
    // Only the record this editor added is removed, found again by its UID; an error is
    // ignored (the record then stays, as after any cancelled edit).
    StoreThreadContext& store = Store();
    ClearRecord(store.win);
    store.win.uid = s.saved.uid;
    if (store.win_file.Get(kKeyUid) == kf::kOk) store.win_file.Delete();
    s.added_record = false;
  }
  return true;
}

void ReleaseEditor(EditorState& s) {
  if (s.holds_file) {
    ReleaseSettingsFile(s.hold);
    s.holds_file = false;
  }
  if (s.window && !s.window->closed()) rt::Close(s.window->ref());
  ThreadResponse() = s.response;
}

}  // namespace twiq
