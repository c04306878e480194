/*
 * Feeds user input into the event system from any thread: window geometry, tab and list choices,
 * scrolling, mouse, keys, characters, menu commands and activation. Raw input becomes a message
 * queued under State().mu on the owner thread of its window, and that window's procedures run it
 * when its loop accepts. Choices made on a control change the control at once and queue the
 * resulting event. Mouse input goes to the capturing window when there is one, and keys and
 * characters go to the window with the focus. Mouse and command input for a window below its
 * thread's top window is refused.
 */
#include "runtime/event/input.h"

#include <algorithm>

#include "runtime/event/event_codes.h"
#include "runtime/event/message.h"
#include "runtime/event/os_window.h"
#include "runtime/event/thread_state.h"
#include "runtime/window/list_rows.h"
#include "runtime/window/property_codes.h"
#include "runtime/window/window_registry.h"

namespace rt {
namespace {

using internal::QueueEntry;
using internal::State;
using internal::ThreadRecord;

// Every caller shown holds State().mu, which PushLocked relies on.
void PushMessageLocked(ThreadRecord& owner, WindowRef window, Message m) {
  QueueEntry e;
  e.kind = QueueEntry::Kind::kMessage;
  e.window = window;
  e.message = m;
  internal::PushLocked(owner, std::move(e));
}

// Double clicks count as presses, and these are the messages that move the focus to their window
// in SendMouse; releases and moves never do.
bool IsPress(uint32_t message) {
  return message == msg::kLButtonDown || message == msg::kRButtonDown ||
         message == msg::kMButtonDown || message == msg::kLButtonDblClk ||
         message == msg::kRButtonDblClk;
}

// A thread with no windows passes. Otherwise only the last window of the stack takes input, which
// refuses a window behind a nested loop as a modal one would.
Status CheckTop(const ThreadRecord& owner, const Window& w) {
  if (owner.windows.empty() || owner.windows.back()->ref() == w.ref()) return Status::Ok();
  return Status::Failed("window " + w.label() + " is behind window " +
                        owner.windows.back()->label() + " of the same thread");
}

// The target is whichever window holds State().focus when this is called, not the window under the
// pointer. lparam is 0 because a key has no point.
Status SendToFocus(uint32_t message, uintptr_t wparam) {
  std::lock_guard lock(State().mu);
  ThreadRecord* owner = nullptr;
  auto w = internal::FindOpenLocked(State().focus, &owner);
  if (!w || w->closed()) return Status::Failed("no window has the focus");
  PushMessageLocked(*owner, w->ref(), Message{ClientHandleOf(w->ref()), message, wparam, 0});
  return Status::Ok();
}

// `size` kept within [minimum, maximum]; a limit of 0 or less is no limit.
int64_t WithinLimits(int64_t size, int64_t minimum, int64_t maximum) {
  // Taking the larger of maximum and minimum lets the minimum win a conflict: size 500, minimum
  // 300, maximum 200 gives 300. With no limits a negative size becomes 0.
  if (maximum > 0) size = std::min(size, std::max(maximum, minimum));
  if (minimum > 0) size = std::max(size, minimum);
  return std::max<int64_t>(0, size);
}

// Queues `event` for `field` of `window` on the window's owner thread.
void QueueWindowEvent(WindowRef window, int event, int field, bool from_input) {
  // Callers pass from_input true for choices and scrolls and false for the sized event.
  QueueEntry e;
  e.kind = QueueEntry::Kind::kEvent;
  e.event = event;
  e.field = field;
  e.from_input = from_input;
  internal::PushToWindowOwner(window, std::move(e));
}

// The window and control a choice is made in, when the user can make it there now.
Status ChoosableControl(WindowRef window, int feq, std::shared_ptr<Window>* out) {
  // Checks run in this order: the window is open, the control exists, the pointer is not captured,
  // and the control's own Disabled property is 0.
  std::shared_ptr<Window> w = FindWindow(window);
  if (!w || w->closed()) {
    return Status::NotFound("window " + std::to_string(window) + " is not open");
  }
  if (feq <= 0 || !w->HasControl(feq)) {
    return Status::NotFound("no control " + std::to_string(feq) + " in " + w->label());
  }
  if (GetCapture() != 0) return Status::Failed("the pointer is captured");
  if (w->Get(feq, prop::kDisabled).AsInt() != 0) {
    return Status::Failed("control " + w->FieldName(feq) + " is disabled");
  }
  *out = std::move(w);
  return Status::Ok();
}

}  // namespace

Status ReportWindowGeometry(WindowRef window, const Rect& rect) {
  std::shared_ptr<Window> w = FindWindow(window);
  if (!w || w->closed()) {
    return Status::NotFound("window " + std::to_string(window) + " is not open");
  }
  Rect r = rect;
  r.width = WithinLimits(r.width, w->Get(0, prop::kMinimumWidth).AsInt(),
                         w->Get(0, prop::kMaximumWidth).AsInt());
  r.height = WithinLimits(r.height, w->Get(0, prop::kMinimumHeight).AsInt(),
                          w->Get(0, prop::kMaximumHeight).AsInt());
  const Rect before = w->PixelRect(0);
  // A rectangle that is already stored queues nothing. A move that keeps the size stores the
  // rectangle but raises no sized event.
  if (r == before) return Status::Ok();
  if (Status s = w->SetPixelRect(0, r); !s.ok()) return s;
  if (r.width != before.width || r.height != before.height) {
    QueueWindowEvent(window, event::kSized, 0, false);
  }
  return Status::Ok();
}

Status ChooseTab(WindowRef window, int sheet, int tab) {
  std::shared_ptr<Window> w;
  if (Status s = ChoosableControl(window, sheet, &w); !s.ok()) return s;
  if (w->TypeOf(sheet) != ControlType::kSheet) {
    return Status::InvalidArgument(w->FieldName(sheet) + " is not a sheet");
  }
  // Tabs are the direct children of the sheet with type tab, so `tab` counts from 1 to that
  // number.
  int tabs = 0;
  for (int feq : w->Fields()) {
    if (w->ParentOf(feq) == sheet && w->TypeOf(feq) == ControlType::kTab) ++tabs;
  }
  if (tab < 1 || tab > tabs) {
    return Status::InvalidArgument(w->FieldName(sheet) + " has no tab " + std::to_string(tab));
  }
  // Choosing the tab already shown raises no new selection.
  if (w->Choice(sheet) == tab) return Status::Ok();
  if (Status s = w->SetContents(sheet, Value(tab)); !s.ok()) return s;
  QueueWindowEvent(window, event::kNewSelection, sheet, true);
  return Status::Ok();
}

Status ChooseListRow(WindowRef window, int feq, int row) {
  std::shared_ptr<Window> w;
  if (Status s = ChoosableControl(window, feq, &w); !s.ok()) return s;
  const ControlType type = w->TypeOf(feq);
  // Combos and drop combos also take the cell at column 0 of the row as their contents; a drop
  // list only changes its selected row.
  const bool combo = type == ControlType::kCombo || type == ControlType::kDropCombo;
  if (!combo && type != ControlType::kDropList) {
    return Status::InvalidArgument(w->FieldName(feq) + " has no list to drop down");
  }
  if (row < 1 || row > ListRowCount(*w, feq)) {
    return Status::InvalidArgument(w->FieldName(feq) + " has no row " + std::to_string(row));
  }
  if (Status s = w->Set(feq, prop::kSelectedRow, row); !s.ok()) return s;
  if (combo) w->SetContents(feq, Value(ListCell(*w, feq, row, 0)));
  QueueWindowEvent(window, event::kNewSelection, feq, true);
  return Status::Ok();
}

Status ScrollList(WindowRef window, int feq, int event, int thumb) {
  std::shared_ptr<Window> w;
  if (Status s = ChoosableControl(window, feq, &w); !s.ok()) return s;
  if (w->TypeOf(feq) != ControlType::kList || w->Get(feq, prop::kReportsScrolling).AsInt() == 0) {
    return Status::InvalidArgument(w->FieldName(feq) + " does not report its scrolling");
  }
  // The scroll events from scroll up to scroll bottom are accepted, and so is a drag. A drag
  // stores its thumb position clamped to 0..100, so 130 is stored as 100.
  const bool scroll = event >= event::kScrollUp && event <= event::kScrollBottom;
  if (!scroll && event != event::kScrollDrag) {
    return Status::InvalidArgument(std::to_string(event) + " is no scroll event");
  }
  if (event == event::kScrollDrag) {
    if (Status s = w->Set(feq, prop::kThumbPosition, std::clamp(thumb, 0, 100)); !s.ok()) return s;
  }
  QueueWindowEvent(window, event, feq, true);
  return Status::Ok();
}

Status SendMouse(WindowRef window, uint32_t message, int x, int y, uintptr_t buttons) {
  if (!msg::IsMouseMessage(message)) return Status::InvalidArgument("not a mouse message");
  std::lock_guard lock(State().mu);
  internal::EventState& s = State();
  ThreadRecord* owner = nullptr;
  auto w = internal::FindOpenLocked(window, &owner);
  if (!w || w->closed())
    return Status::NotFound("window " + std::to_string(window) + " is not open");
  // While the pointer is captured, the message goes to the capturing window, and neither the
  // top-window check nor the focus change applies. The point is shifted by the offset between the
  // two windows' rectangles: with w at x 100, the capture window at x 40 and x 10, cx is 70.
  if (s.capture != 0) {
    const HandleTarget t = DecodeHandle(s.capture);
    ThreadRecord* cowner = nullptr;
    auto cw = internal::FindOpenLocked(t.window, &cowner);
    if (cw && !cw->closed()) {
      const Rect from = w->PixelRect(0);
      const Rect to = cw->PixelRect(0);
      const int cx = static_cast<int>(from.x + x - to.x);
      const int cy = static_cast<int>(from.y + y - to.y);
      PushMessageLocked(*cowner, cw->ref(),
                        Message{s.capture, message, buttons, msg::PackPoint(cx, cy)});
      return Status::Ok();
    }
    // When the capture's window is no longer open, the capture is dropped and the message goes to
    // `window` as usual.
    s.capture = 0;  // its window has gone
  }
  if (Status st = CheckTop(*owner, *w); !st.ok()) return st;
  // The focus moves before the press is queued, so the default procedure finds its window focused
  // when it runs the press.
  if (IsPress(message) && s.focus != window) internal::ChangeFocusLocked(window);
  PushMessageLocked(*owner, window,
                    Message{ClientHandleOf(window), message, buttons, msg::PackPoint(x, y)});
  return Status::Ok();
}

Status SendKey(int keycode, char typed) {
  // The character is sent only after its key down was queued, so KEYCODE is set before KEYCHAR.
  // When the key fails, no character is sent.
  if (Status s = SendToFocus(msg::kKeyDown, static_cast<uintptr_t>(keycode)); !s.ok()) return s;
  if (typed != 0) return SendChar(typed);
  return Status::Ok();
}

// The unsigned char cast keeps bytes above 7Fh from sign-extending into wparam values beyond FFh,
// which the default procedure's Char drops.
Status SendChar(char c) { return SendToFocus(msg::kChar, static_cast<unsigned char>(c)); }

Status SendCommand(WindowRef window, int item) {
  std::lock_guard lock(State().mu);
  ThreadRecord* owner = nullptr;
  auto w = internal::FindOpenLocked(window, &owner);
  if (!w || w->closed())
    return Status::NotFound("window " + std::to_string(window) + " is not open");
  if (!w->HasControl(item)) {
    return Status::NotFound("window " + w->label() + " has no menu item " + std::to_string(item));
  }
  if (Status st = CheckTop(*owner, *w); !st.ok()) return st;
  // The message carries the handle of control 0 with the item in wparam. An item that exists but
  // is not a menu item passes here and is ignored by the default procedure.
  PushMessageLocked(*owner, window,
                    Message{HandleOf(window, 0), msg::kCommand, static_cast<uintptr_t>(item), 0});
  return Status::Ok();
}

Status ActivateWindow(WindowRef window) {
  std::lock_guard lock(State().mu);
  auto w = internal::FindOpenLocked(window);
  if (!w || w->closed())
    return Status::NotFound("window " + std::to_string(window) + " is not open");
  // Unlike mouse and command input, activation has no top-window check.
  internal::ChangeFocusLocked(window);
  return Status::Ok();
}

}  // namespace rt
