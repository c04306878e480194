// The working state of one property editor, from its opening to its return. The record
// itself is the thread's WIN buffer (thread_context.h), to which the form's controls are bound.
//
// Thread safety: belongs to the editor's call on the host thread.
#ifndef TWIQLIB_EDITOR_EDITOR_STATE_H_
#define TWIQLIB_EDITOR_EDITOR_STATE_H_

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/resize/window_resizer.h"
#include "runtime/window/window.h"
#include "twiqlib/editor/picklists.h"
#include "twiqlib/store/settings_file.h"
#include "twiqlib/store/win_record.h"
#include "twiqlib/windows/property_editor_window.h"

namespace twiq {

inline constexpr int32_t kRequestInsert = 1;
inline constexpr int32_t kRequestChange = 2;
inline constexpr int32_t kRequestDelete = 3;

struct EditorState {
  EditorState(int control, rt::Window& host_window) : feq(control), host(host_window) {}

  // The call.
  int feq;
  rt::Window& host;
  std::string label;
  std::string marker;
  std::string procedure;

  int32_t request = 0;           // 1 insert, 2 change once loaded; 3 while a delete runs
  int32_t original_request = 0;  // ThreadRequest on entry
  int32_t response = 2;          // 1 completed, 2 cancelled

  WinRecord saved;  // the record as loaded or added: unsaved changes are measured against it
  CursorTable cursors;
  EditorFormVars vars;

  bool initialised = false;
  bool refresh_forced = false;
  bool close_refused = false;
  bool changed = false;
  bool added_record = false;  // this editor added the record it edits

  SettingsFileHold hold;
  bool holds_file = false;
  std::shared_ptr<rt::Window> window;  // the editor's window once opened
  rt::WindowResizer resizer;

  int Field(const char* control_label) const {
    return window ? window->FieldByLabel(control_label) : 0;
  }
};

}  // namespace twiq

#endif  // TWIQLIB_EDITOR_EDITOR_STATE_H_
