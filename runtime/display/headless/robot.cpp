/*
 * Implements the scripted user declared in robot.h on top of the headless display and the
 * runtime's event functions. Every public action ends in Settle, which waits for the runtime to go
 * idle and then turns any failures the display recorded into the action's result. The pointer's
 * window and point, and which buttons are down, are kept in the robot's fields so that each mouse
 * message carries the held-button bits of the buttons still down. The overloads taking a control
 * label call Locate for the control's centre and then delegate to the overloads taking a window
 * and a point.
 */
#include "runtime/display/headless/robot.h"

#include <algorithm>

#include "runtime/display/headless/state_dump.h"
#include "runtime/event/accept.h"
#include "runtime/event/idle.h"
#include "runtime/event/input.h"
#include "runtime/event/keycodes.h"
#include "runtime/event/message.h"
#include "runtime/event/os_window.h"
#include "runtime/event/runtime_thread.h"
#include "runtime/value/text.h"
#include "runtime/window/property_codes.h"
#include "runtime/window/window_registry.h"

namespace rt {
namespace {

// Windows that can take input, most recently opened first.
std::vector<std::shared_ptr<Window>> OpenWindowsNewestFirst() {
  // Reverses the registry's order to get the newest window first, which FindWindowNamed, Locate
  // and ChooseMenu rely on.
  std::vector<std::shared_ptr<Window>> ws = OpenWindows();
  std::reverse(ws.begin(), ws.end());
  return ws;
}

// Used in messages; a window no longer registered is named by its number ("window 7"), and one
// with an empty title falls back to its label.
std::string NameOf(WindowRef ref) {
  std::shared_ptr<Window> w = FindWindow(ref);
  if (!w) return "window " + std::to_string(ref);
  const std::string title = w->Get(0, prop::kText).AsText();
  return "window \"" + (title.empty() ? w->label() : title) + "\"";
}

}  // namespace

Robot::Robot(HeadlessDisplay& display) : display_(display) {}

// When the action itself failed, recorded failures are discarded and the action's status is
// returned as is. Otherwise recorded failures, joined by newlines, win over the idle wait's own
// status.
Status Robot::Settle(Status acted) {
  if (!acted.ok()) {
    display_.TakeFailures();  // nothing else happened that the failure would hide
    return acted;
  }
  Status idle = WaitUntilIdle(display_.options().timeout);
  std::vector<std::string> failures = display_.TakeFailures();
  if (!failures.empty()) {
    std::string text;
    for (const std::string& f : failures) text += (text.empty() ? "" : "\n") + f;
    return Status::Failed(text);
  }
  return idle;
}

Status Robot::WaitIdle() { return Settle(Status::Ok()); }

WindowRef Robot::FindWindowNamed(std::string_view name) const {
  for (const auto& w : OpenWindowsNewestFirst()) {
    if (ClipEquals(w->label(), name) || ClipEquals(w->Get(0, prop::kText).AsText(), name)) {
      return w->ref();
    }
  }
  return 0;
}

WindowRef Robot::Focused() const { return FocusedWindow(); }

std::string Robot::FocusedControl(WindowRef window) const {
  // A window argument of 0 means the focused window; a window not found or already closed gives
  // "".
  std::shared_ptr<Window> w = FindWindow(window != 0 ? window : FocusedWindow());
  if (!w || w->closed()) return "";
  const int feq = w->focus();
  return feq == 0 ? "" : w->FieldName(feq);
}

Status Robot::MouseTo(WindowRef window, int x, int y) {
  // No move is sent when the pointer is already there, so a press right after a move at the same
  // point sends no second move; the stored position changes only when the send succeeded.
  if (window == pointer_window_ && x == pointer_x_ && y == pointer_y_) return Status::Ok();
  const uintptr_t held =
      (left_down_ ? msg::kLeftButtonHeld : 0) | (right_down_ ? msg::kRightButtonHeld : 0);
  Status s = SendMouse(window, msg::kMouseMove, x, y, held);
  if (s.ok()) {
    pointer_window_ = window;
    pointer_x_ = x;
    pointer_y_ = y;
  }
  return s;
}

Status Robot::Move(WindowRef window, int x, int y) { return Settle(MouseTo(window, x, y)); }

Status Robot::Button(MouseButton button, bool down, bool double_click, WindowRef window, int x,
                     int y) {
  std::shared_ptr<Window> w = FindWindow(window);
  if (!w) return Status::NotFound("no " + NameOf(window));
  if (w->Get(0, prop::kHidden).AsInt() != 0) {
    return Status::Failed(NameOf(window) + " is hidden");
  }
  // The pointer is moved first, so a press at a new point is preceded by a move message carrying
  // the buttons held before the press.
  if (Status s = MouseTo(window, x, y); !s.ok()) return s;
  uint32_t message;
  if (button == MouseButton::kLeft) {
    message = down ? (double_click ? msg::kLButtonDblClk : msg::kLButtonDown) : msg::kLButtonUp;
    // The flag is updated before the held mask is built, so a down message includes its own button
    // in the mask and an up message no longer does.
    left_down_ = down;
  } else {
    message = down ? (double_click ? msg::kRButtonDblClk : msg::kRButtonDown) : msg::kRButtonUp;
    right_down_ = down;
  }
  const uintptr_t held =
      (left_down_ ? msg::kLeftButtonHeld : 0) | (right_down_ ? msg::kRightButtonHeld : 0);
  return SendMouse(window, message, x, y, held);
}

Status Robot::Press(MouseButton button, WindowRef window, int x, int y) {
  return Settle(Button(button, true, false, window, x, y));
}

Status Robot::Release(MouseButton button, WindowRef window, int x, int y) {
  return Settle(Button(button, false, false, window, x, y));
}

Status Robot::Click(MouseButton button, WindowRef window, int x, int y) {
  if (Status s = Press(button, window, x, y); !s.ok()) return s;
  // The press may have closed the window: the release then goes nowhere.
  if (!FindWindow(window)) {
    (button == MouseButton::kLeft ? left_down_ : right_down_) = false;
    return Status::Ok();
  }
  return Release(button, window, x, y);
}

// Sends down, up, then a down marked as a double click, then up, settling after each.
Status Robot::DoubleClick(WindowRef window, int x, int y) {
  if (Status s = Click(MouseButton::kLeft, window, x, y); !s.ok()) return s;
  if (Status s = Settle(Button(MouseButton::kLeft, true, true, window, x, y)); !s.ok()) return s;
  return Release(MouseButton::kLeft, window, x, y);
}

Status Robot::Locate(std::string_view control, WindowRef window, WindowRef* found, int* x,
                     int* y) const {
  // With an explicit window only that window is searched; otherwise the focused window is tried
  // first, then every open window newest first, so the focused one may be tried twice.
  std::vector<std::shared_ptr<Window>> candidates;
  if (window != 0) {
    if (auto w = FindWindow(window)) candidates.push_back(w);
  } else {
    if (auto w = FindWindow(FocusedWindow())) candidates.push_back(w);
    for (auto& w : OpenWindowsNewestFirst()) candidates.push_back(w);
  }
  for (const auto& w : candidates) {
    const int feq = w->FieldByLabel(control);
    if (feq == 0) continue;
    // The first window that has the label decides: an invisible control there fails the call
    // rather than moving on to later windows.
    if (!w->IsVisible(feq)) {
      return Status::Failed("control " + std::string(control) + " of " + NameOf(w->ref()) +
                            " is not visible");
    }
    // The centre in client pixels, cut to int: a control at x 10 and width 41 gives x 30.
    const Rect r = w->PixelRect(feq);
    *found = w->ref();
    *x = static_cast<int>(r.x + r.width / 2);
    *y = static_cast<int>(r.y + r.height / 2);
    return Status::Ok();
  }
  return Status::NotFound("no control " + std::string(control) +
                          (window ? " in " + NameOf(window) : " in any open window"));
}

Status Robot::Move(std::string_view control, WindowRef window) {
  WindowRef w;
  int x, y;
  if (Status s = Locate(control, window, &w, &x, &y); !s.ok()) return s;
  return Move(w, x, y);
}

Status Robot::Press(MouseButton button, std::string_view control, WindowRef window) {
  WindowRef w;
  int x, y;
  if (Status s = Locate(control, window, &w, &x, &y); !s.ok()) return s;
  return Press(button, w, x, y);
}

Status Robot::Release(MouseButton button, std::string_view control, WindowRef window) {
  WindowRef w;
  int x, y;
  if (Status s = Locate(control, window, &w, &x, &y); !s.ok()) return s;
  return Release(button, w, x, y);
}

Status Robot::Click(MouseButton button, std::string_view control, WindowRef window) {
  WindowRef w;
  int x, y;
  if (Status s = Locate(control, window, &w, &x, &y); !s.ok()) return s;
  return Click(button, w, x, y);
}

Status Robot::DoubleClick(std::string_view control, WindowRef window) {
  WindowRef w;
  int x, y;
  if (Status s = Locate(control, window, &w, &x, &y); !s.ok()) return s;
  return DoubleClick(w, x, y);
}

// A typed character is derived only when neither Ctrl nor Alt is set: letters give a to z, or A to
// Z with Shift (kA + 2 with Shift gives 'C'), digits only without Shift, and Space gives ' ';
// other keys send no character.
Status Robot::Key(int keycode) {
  char typed = 0;
  if ((keycode & (key::kCtrl | key::kAlt)) == 0) {
    const int base = keycode & key::kBaseMask;
    const bool shift = keycode & key::kShift;
    if (base >= key::kA && base < key::kA + 26) {
      typed = static_cast<char>((shift ? 'A' : 'a') + (base - key::kA));
    } else if (base >= key::k0 && base < key::k0 + 10 && !shift) {
      typed = static_cast<char>('0' + (base - key::k0));
    } else if (base == key::kSpace) {
      typed = ' ';
    }
  }
  return Settle(SendKey(keycode, typed));
}

Status Robot::Type(std::string_view text) {
  for (const char c : text) {
    const int keycode = key::KeyCodeForChar(c);
    // Newline and tab are sent as keys without a character; characters with no keycode go as a
    // bare character.
    Status s = keycode != 0 && c != '\n' && c != '\t' ? SendKey(keycode, c)
               : keycode != 0                         ? SendKey(keycode)
                                                      : SendChar(c);
    // Settles after each character and stops at the first failure, leaving the characters before
    // it already typed.
    if (s = Settle(s); !s.ok()) return s;
  }
  return Status::Ok();
}

Status Robot::Activate(WindowRef window) { return Settle(ActivateWindow(window)); }

Status Robot::Resize(WindowRef window, int width, int height) {
  std::shared_ptr<Window> w = FindWindow(window);
  if (!w) return Status::NotFound("no window " + std::to_string(window));
  // Starts from the window's current rect, so its position is kept and only the size changes.
  Rect r = w->PixelRect(0);
  r.width = width;
  r.height = height;
  return Settle(ReportWindowGeometry(window, r));
}

Status Robot::LocateField(std::string_view control, WindowRef window, WindowRef* found, int* feq,
                          int* x, int* y) const {
  if (Status s = Locate(control, window, found, x, y); !s.ok()) return s;
  std::shared_ptr<Window> w = FindWindow(*found);
  *feq = w ? w->FieldByLabel(control) : 0;
  if (*feq == 0) return Status::NotFound("window " + NameOf(*found) + " has closed");
  return Status::Ok();
}

Status Robot::ChooseTab(std::string_view sheet, int tab, WindowRef window) {
  WindowRef w;
  int feq, x, y;
  if (Status s = LocateField(sheet, window, &w, &feq, &x, &y); !s.ok()) return s;
  return Settle(rt::ChooseTab(w, feq, tab));
}

Status Robot::ChooseRow(std::string_view control, int row, WindowRef window) {
  WindowRef w;
  int feq, x, y;
  if (Status s = LocateField(control, window, &w, &feq, &x, &y); !s.ok()) return s;
  // The press that drops the list down gives the control the focus first.
  if (Status s = Click(MouseButton::kLeft, w, x, y); !s.ok()) return s;
  return Settle(ChooseListRow(w, feq, row));
}

Status Robot::ChooseMenu(std::string_view item, WindowRef window) {
  // Menu captions are compared with their "&" marks removed, as is the wanted text.
  auto text_of = [](const Window& w, int feq) {
    std::string text = w.Get(feq, prop::kText).AsText();
    std::erase(text, '&');
    return text;
  };
  std::string wanted(item);
  std::erase(wanted, '&');
  for (const auto& w : OpenWindowsNewestFirst()) {
    if (window != 0 && w->ref() != window) continue;
    for (int feq : w->Fields()) {
      if (w->TypeOf(feq) != ControlType::kItem) continue;
      // The label is compared with `item` as given, without removing "&".
      if (ClipEquals(text_of(*w, feq), wanted) || ClipEquals(w->FieldName(feq), item)) {
        // The first matching item wins, searching the newest window first.
        return Settle(SendCommand(w->ref(), feq));
      }
    }
  }
  return Status::NotFound("no menu item \"" + std::string(item) + "\"");
}

void Robot::AnswerMessage(int button, std::string expect) {
  PreparedAnswer a;
  a.kind = DialogKind::kMessage;
  a.answer.button = button;
  a.expect = std::move(expect);
  display_.Prepare(std::move(a));
}

void Robot::AnswerPopup(int item, std::string expect) {
  PreparedAnswer a;
  a.kind = DialogKind::kPopup;
  a.answer.item = item;
  a.expect = std::move(expect);
  display_.Prepare(std::move(a));
}

// nullopt leaves chosen false and colour 0, which the display takes as a cancelled dialog.
void Robot::AnswerColour(std::optional<int64_t> colour) {
  PreparedAnswer a;
  a.kind = DialogKind::kColour;
  a.answer.chosen = colour.has_value();
  a.answer.colour = colour.value_or(0);
  display_.Prepare(std::move(a));
}

void Robot::AnswerFile(std::optional<std::string> file) {
  PreparedAnswer a;
  a.kind = DialogKind::kFile;
  a.answer.chosen = file.has_value();
  a.answer.file = file.value_or("");
  display_.Prepare(std::move(a));
}

std::string Robot::DumpJson() const { return DumpWindowsJson(); }

Status Robot::Quit() {
  RequestCloseDown();
  // One deadline covers all threads: each wait gets only the time left, clamped at zero, so once
  // the timeout has passed the remaining threads are not waited for.
  const auto deadline = std::chrono::steady_clock::now() + display_.options().timeout;
  for (ThreadId id : RunningThreads()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    WaitForThreadEnd(id, std::max(left, std::chrono::milliseconds(0)));
  }
  std::vector<std::string> failures = display_.TakeFailures();
  // Threads still running after the waits are reported along with any recorded failures.
  if (!RunningThreads().empty()) {
    failures.push_back("runtime threads still running after close-down:\n" + DescribeThreads());
  }
  if (failures.empty()) return Status::Ok();
  std::string text;
  for (const std::string& f : failures) text += (text.empty() ? "" : "\n") + f;
  return Status::Failed(text);
}

}  // namespace rt
