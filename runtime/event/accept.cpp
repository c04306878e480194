/*
 * Runs each runtime thread's accept loops: Open registers a window with its owning thread and
 * queues open-window, then Accept hands the program one event at a time until the window closes.
 * Accept first finishes the default handling owed for the event it returned last, then takes the
 * next event from accept-all mode, then from the thread's immediate queue, then from the shared
 * queue under State().mu. Queued messages are sent to window procedures instead of being returned.
 * Per-thread state lives in t_events: a stack of loop levels for nested windows, the immediate
 * queue, the dispatching window and key and mouse values. Event, Field and Accepted read the
 * innermost level, and Cycle cancels that level's owed default.
 */
#include "runtime/event/accept.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "runtime/event/event_codes.h"
#include "runtime/event/event_hooks.h"
#include "runtime/event/thread_state.h"
#include "runtime/event/window_procedure.h"
#include "runtime/window/property_codes.h"
#include "runtime/window/tab_chain.h"
#include "runtime/window/target.h"
#include "runtime/window/window_registry.h"

namespace rt {
namespace internal {
namespace {

// How often a blocked loop looks again at its window without being woken (a window closed
// through the registry by another thread wakes nobody).
constexpr auto kRecheckInterval = std::chrono::milliseconds(250);

// The state of one running accept loop (one per window whose loop has started on the thread).
struct LoopLevel {
  // The window, event and field last returned by this loop; Event and Field read them while it is
  // innermost.
  WindowRef window = 0;
  int event = 0;
  int field = 0;
  bool pending = false;  // the default handling of `event` is still owed
  // Set by Cycle: the next Accept skips the default handling of `event`.
  bool cycled = false;
  // Close-down is returned at most once per level, even though closing_down stays set.
  bool close_down_sent = false;
  // Accept-all mode.
  bool all_running = false;
  // Built once when the mode starts; all_next indexes it, and all_focus is the focus after the
  // last accepted field, which shows whether the handler moved it.
  std::vector<int> all_fields;
  size_t all_next = 0;
  int all_focus = 0;
};

struct ThreadEvents {
  std::vector<LoopLevel> levels;  // innermost last
  int keycode = 0;
  int keychar = 0;
  // Events emitted for the window whose procedure is running on this thread. Accept drains them
  // before it looks at the shared queue.
  std::deque<QueueEntry> immediate;
  // Saved and restored around each procedure call, so a nested dispatch gives back the outer
  // window.
  WindowRef dispatching = 0;
  bool has_mouse = false;
  // Kept in screen pixels so MouseX and MouseY can measure from whichever window is the reference
  // when they are read.
  int64_t mouse_x = 0;  // screen pixels
  int64_t mouse_y = 0;
};

thread_local ThreadEvents t_events;

LoopLevel* CurrentLevel() { return t_events.levels.empty() ? nullptr : &t_events.levels.back(); }

// Drops only `ref`'s level; levels nested above it stay.
void EraseLevel(WindowRef ref) {
  auto& lv = t_events.levels;
  lv.erase(
      std::remove_if(lv.begin(), lv.end(), [&](const LoopLevel& l) { return l.window == ref; }),
      lv.end());
}

// The level of `ref`'s loop; loops nested above it have ended, since this one runs again.
LoopLevel& EnterLevel(WindowRef ref) {
  auto& lv = t_events.levels;
  auto it = std::find_if(lv.begin(), lv.end(), [&](const LoopLevel& l) { return l.window == ref; });
  // With levels [A, B, C], entering A again erases B and C and returns A, which is now last.
  if (it != lv.end()) {
    lv.erase(it + 1, lv.end());
    return lv.back();
  }
  // push_back may reallocate, so pointers to levels held across a nested loop go stale; Accept
  // looks its level up again after dispatch.
  lv.push_back(LoopLevel{});
  lv.back().window = ref;
  return lv.back();
}

QueueEntry MakeEvent(int event, int field) {
  QueueEntry e;
  e.event = event;
  e.field = field;
  return e;
}

// Accept-all mode: the next event it owes, if the mode is on.
bool NextAcceptAll(LoopLevel& lv, Window& w, QueueEntry* out) {
  if (w.Get(0, prop::kAcceptAll).AsInt() == 0) {
    lv.all_running = false;
    return false;
  }
  // Fields come from the tab chain first, then any others in Fields() order, and only enabled,
  // input-taking controls are kept. For example, chain [3, 1] and fields [1, 2, 3, 4] give [3, 1,
  // 2, 4] before filtering.
  if (!lv.all_running) {
    lv.all_running = true;
    lv.all_fields.clear();
    lv.all_next = 0;
    std::vector<int> chain = w.TabChain();
    for (int f : w.Fields()) {
      if (std::find(chain.begin(), chain.end(), f) == chain.end()) chain.push_back(f);
    }
    for (int f : chain) {
      if (f > 0 && TakesInput(w.TypeOf(f)) && w.Get(f, prop::kDisabled).AsInt() == 0) {
        lv.all_fields.push_back(f);
      }
    }
  }
  if (lv.all_next < lv.all_fields.size()) {
    const int f = lv.all_fields[lv.all_next++];
    // A required text control that is blank stops the mode, clears the flag and selects the
    // control, and that control is reported as rejected.
    if (IsTextInput(w.TypeOf(f)) && w.Get(f, prop::kRequired).AsInt() != 0 &&
        IsBlank(w.Contents(f).AsText())) {
      lv.all_running = false;
      w.Set(0, prop::kAcceptAll, 0);
      w.Select(f);
      *out = MakeEvent(event::kRejected, f);
      return true;
    }
    w.Update(f);
    lv.all_focus = w.focus();
    *out = MakeEvent(event::kAccepted, f);
    return true;
  }
  // Every field was accepted: the mode ends with completed on field 0.
  lv.all_running = false;
  w.Set(0, prop::kAcceptAll, 0);
  *out = MakeEvent(event::kCompleted, 0);
  return true;
}

// The focus a window opens with, once the program has handled open-window: the control the
// program selected, or where that control hands the focus on when it cannot hold it (an
// option group to its chosen radio, a panel to the next tab stop), else the first tab stop.
// A hidden window (one that only takes input for its program) keeps what the program chose.
void FocusOnOpen(Window& w) {
  if (w.Get(0, prop::kHidden).AsInt() != 0) return;
  const int f = w.focus();
  // For example, a selected option group 5 whose target is radio 7 selects 7. When nothing is
  // selected, the first tab stop is used, and a target of 0 changes nothing.
  const int target = f > 0 ? FocusTargetFor(w, f) : NextTabStop(w, 0, false);
  if (target != 0 && target != f) w.Select(target);
}

void Dispatch(const Message& m) {
  const HandleTarget t = DecodeHandle(m.handle);
  std::shared_ptr<Window> w = FindWindow(t.window);
  if (!w) return;
  if (msg::IsMouseMessage(m.message)) {
    const Rect origin = w->PixelRect(0);
    t_events.has_mouse = true;
    // The message point is relative to the window's PixelRect(0) origin, and adding that origin
    // gives screen pixels.
    t_events.mouse_x = origin.x + msg::PointX(m.lparam);
    t_events.mouse_y = origin.y + msg::PointY(m.lparam);
  }
  // Handles for the client area or a control go to the client procedure; the window handle goes to
  // the window procedure.
  const int code = (t.client || t.feq != 0) ? prop::kClientWindowProcedure : prop::kWindowProcedure;
  const ProcedureId proc = w->Get(0, code).AsInt();
  const WindowRef before = t_events.dispatching;
  t_events.dispatching = w->ref();
  CallWindowProcA(proc, m.handle, m.message, m.wparam, m.lparam);
  t_events.dispatching = before;
}

}  // namespace

// Events for the window being dispatched on this thread skip the shared queue, so the running
// Accept sees them before anything queued earlier. All others go to the owner of `window`.
void EmitEvent(WindowRef window, int event, int field, bool from_input) {
  QueueEntry e = MakeEvent(event, field);
  e.window = window;
  e.from_input = from_input;
  if (window != 0 && window == t_events.dispatching) {
    t_events.immediate.push_back(std::move(e));
  } else {
    PushToWindowOwner(window, std::move(e));
  }
}

WindowRef DispatchingWindow() { return t_events.dispatching; }

void SetKeyChar(int keychar) { t_events.keychar = keychar; }

}  // namespace internal

using internal::QueueEntry;
using internal::State;
using internal::ThreadRecord;

Status Open(WindowRef ref) {
  ThreadRecord* rec = internal::CurrentRecord();
  // Fails off a runtime thread, for an unknown or closed window, for another thread's window and
  // for a window already open. Missing procedures become the default one.
  if (rec == nullptr) return Status::Failed("windows can only be opened on a runtime thread");
  std::shared_ptr<Window> w = FindWindow(ref);
  if (!w || w->closed()) return Status::NotFound("no window " + std::to_string(ref));
  if (w->owner_thread() != rec->id) {
    return Status::InvalidArgument("window " + w->label() + " belongs to thread " +
                                   std::to_string(w->owner_thread()));
  }
  for (int code : {prop::kWindowProcedure, prop::kClientWindowProcedure}) {
    if (w->Get(0, code).AsInt() == 0) w->Set(0, code, kDefaultWindowProcedure);
  }
  // A window shows with its focus in place: on the first tab stop unless the program has
  // chosen (FocusOnOpen settles the program's choice once open-window is handled).
  if (w->focus() == 0 && w->Get(0, prop::kHidden).AsInt() == 0) {
    if (const int first = NextTabStop(*w, 0, false)) w->Select(first);
  }
  {
    std::lock_guard lock(State().mu);
    // The window is added, open-window queued and focus changed under one lock, so the owner
    // cannot see the event before the window is in its list.
    for (const auto& open : rec->windows) {
      if (open->ref() == ref) return Status::AlreadyExists("window " + w->label() + " is open");
    }
    rec->windows.push_back(w);
    QueueEntry e = internal::MakeEvent(event::kOpenWindow, 0);
    e.window = ref;
    internal::PushLocked(*rec, std::move(e));
    internal::ChangeFocusLocked(ref);
  }
  SetTarget(ref);
  return Status::Ok();
}

void Close(WindowRef ref) {
  {
    std::lock_guard lock(State().mu);
    ThreadRecord* owner = nullptr;
    // The window is taken out of its owner's list before it is closed, so no loop can pick it up
    // again.
    if (internal::FindOpenLocked(ref, &owner)) internal::ForgetWindowLocked(*owner, ref);
  }
  CloseWindow(ref);
  internal::DropEventHooks(ref);
  internal::EraseLevel(ref);
  // The target moves to the newest window still open on this thread, or to 0 when none is left.
  if (TargetRef() == ref) {
    std::vector<WindowRef> left = ThreadWindows();
    SetTarget(left.empty() ? 0 : left.back());
  }
}

std::vector<WindowRef> ThreadWindows() {
  std::vector<WindowRef> refs;
  ThreadRecord* rec = internal::CurrentRecord();
  if (rec == nullptr) return refs;
  std::lock_guard lock(State().mu);
  for (const auto& w : rec->windows) refs.push_back(w->ref());
  return refs;
}

std::vector<WindowRef> ThreadWindows(ThreadId thread) {
  std::vector<WindowRef> refs;
  std::lock_guard lock(State().mu);
  if (ThreadRecord* rec = internal::FindThreadLocked(thread)) {
    for (const auto& w : rec->windows) refs.push_back(w->ref());
  }
  return refs;
}

bool Accept(WindowRef ref) {
  ThreadRecord* rec = internal::CurrentRecord();
  if (rec == nullptr) return false;
  std::shared_ptr<Window> win;
  {
    std::lock_guard lock(State().mu);
    win = internal::FindOpenLocked(ref);
    if (win && win->closed()) {
      internal::ForgetWindowLocked(*rec, ref);
      win = nullptr;
    }
  }
  if (!win || win->owner_thread() != rec->id) {
    internal::EraseLevel(ref);
    return false;
  }
  internal::LoopLevel* lv = &internal::EnterLevel(ref);

  // The default handling of the event returned last is owed now. An uncycled close-window or
  // close-down closes the window and ends the loop with false, and an uncycled open-window settles
  // the focus.
  if (lv->pending) {
    lv->pending = false;
    const bool cycled = lv->cycled;
    lv->cycled = false;
    if (!cycled && (lv->event == event::kCloseWindow || lv->event == event::kCloseDown)) {
      Close(ref);
      return false;
    }
    if (!cycled && lv->event == event::kOpenWindow) internal::FocusOnOpen(*win);
    // If the handler moved the focus off the accepted control or cleared the flag, accept-all
    // ends.
    if (lv->all_running &&
        (win->focus() != lv->all_focus || win->Get(0, prop::kAcceptAll).AsInt() == 0)) {
      // The handler refused the control: accept-all ends here.
      lv->all_running = false;
      win->Set(0, prop::kAcceptAll, 0);
    }
  }

  // Marks the returned event as owing its default. Accepted or new-selection from user input on a
  // control writes the control back to the window first, and then hooks run.
  auto yield = [&](const QueueEntry& e) {
    lv->event = e.event;
    lv->field = e.field;
    lv->pending = true;
    lv->cycled = false;
    if (e.from_input && (e.event == event::kAccepted || e.event == event::kNewSelection) &&
        e.field != 0) {
      win->Update(e.field);
    }
    internal::RunEventHooks(ref, e.event, e.field);
    return true;
  };

  auto& immediate = internal::t_events.immediate;
  while (true) {
    QueueEntry e;
    if (internal::NextAcceptAll(*lv, *win, &e)) {
      lv->event = e.event;
      lv->field = e.field;
      lv->pending = true;
      lv->cycled = false;
      internal::RunEventHooks(ref, e.event, e.field);
      return true;
    }
    if (!immediate.empty()) {
      e = std::move(immediate.front());
      immediate.pop_front();
      // An immediate event for another window is sent on to that window's owner instead of this
      // loop.
      if (e.window != 0 && e.window != ref) {
        internal::PushToWindowOwner(e.window, std::move(e));
        continue;
      }
      return yield(e);
    }
    bool found = false;
    bool close_down = false;
    {
      std::unique_lock lock(State().mu);
      while (true) {
        // A closed window ends the loop with false even while it waits.
        if (win->closed()) {
          internal::ForgetWindowLocked(*rec, ref);
          lock.unlock();
          internal::EraseLevel(ref);
          return false;
        }
        if (rec->closing_down && !lv->close_down_sent) {
          close_down = true;
          break;
        }
        for (auto it = rec->queue.begin(); it != rec->queue.end();) {
          // The first entry classified for delivery is taken, dropped entries are removed, and the
          // rest stay queued for other loops.
          const internal::Delivery d = internal::ClassifyLocked(*rec, ref, *it);
          if (d == internal::Delivery::kDeliver) {
            e = std::move(*it);
            rec->queue.erase(it);
            found = true;
            break;
          }
          it = d == internal::Delivery::kDrop ? rec->queue.erase(it) : it + 1;
        }
        if (found) break;
        // While waiting, the thread is marked idle on `ref` and State().changed is notified, so
        // other threads can see it is blocked.
        rec->waiting = true;
        rec->accepting = ref;
        State().changed.notify_all();
        // The wait times out because a window closed through the registry by another thread wakes
        // no one.
        rec->wake.wait_for(lock, internal::kRecheckInterval);
        rec->waiting = false;
        rec->accepting = 0;
      }
    }
    if (close_down) {
      lv->close_down_sent = true;
      return yield(internal::MakeEvent(event::kCloseDown, 0));
    }
    // A message is sent to its window procedure and the loop goes on, so the program never
    // receives it as an event.
    if (e.kind == QueueEntry::Kind::kMessage) {
      internal::Dispatch(e.message);
      // A procedure may have opened and run a nested window: find this loop's level again.
      lv = &internal::EnterLevel(ref);
      continue;
    }
    return yield(e);
  }
}

void Cycle() {
  if (internal::LoopLevel* lv = internal::CurrentLevel()) lv->cycled = true;
}

int Event() {
  const internal::LoopLevel* lv = internal::CurrentLevel();
  return lv ? lv->event : 0;
}

int Field() {
  const internal::LoopLevel* lv = internal::CurrentLevel();
  return lv ? lv->field : 0;
}

int Accepted() {
  const internal::LoopLevel* lv = internal::CurrentLevel();
  // A field only when the current event is accepted; otherwise 0.
  return lv && lv->event == event::kAccepted ? lv->field : 0;
}

int KeyCode() { return internal::t_events.keycode; }
void SetKeyCode(int keycode) { internal::t_events.keycode = keycode; }
int KeyChar() { return internal::t_events.keychar; }

bool Post(int event, int field, ThreadId thread) {
  // Thread 0 means the calling thread. Returns false when no thread record exists.
  if (thread == 0) thread = CurrentThread();
  std::lock_guard lock(State().mu);
  ThreadRecord* t = internal::FindThreadLocked(thread);
  if (t == nullptr) return false;
  internal::PushLocked(*t, internal::MakeEvent(event, field));
  return true;
}

void RequestCloseDown() {
  std::lock_guard lock(State().mu);
  for (auto& [id, t] : State().threads) {
    t->closing_down = true;
    // Each thread is marked busy and woken so that its Accept returns close-down.
    t->waiting = false;  // busy until it has handled close-down
    t->wake.notify_all();
  }
  State().changed.notify_all();
}

namespace {

std::shared_ptr<Window> MouseReferenceWindow() {
  // The target window, else the newest window open on this thread.
  if (std::shared_ptr<Window> t = Target()) return t;
  std::vector<WindowRef> ws = ThreadWindows();
  return ws.empty() ? nullptr : FindWindow(ws.back());
}

}  // namespace

int64_t MouseX() {
  if (!internal::t_events.has_mouse) return 0;
  std::shared_ptr<Window> w = MouseReferenceWindow();
  if (!w) return 0;
  // The screen position is made relative to the reference window's origin, then converted to its
  // units. With no mouse message yet or no window, the result is 0.
  return w->PixelsToUnitsX(internal::t_events.mouse_x - w->PixelRect(0).x);
}

int64_t MouseY() {
  if (!internal::t_events.has_mouse) return 0;
  std::shared_ptr<Window> w = MouseReferenceWindow();
  if (!w) return 0;
  return w->PixelsToUnitsY(internal::t_events.mouse_y - w->PixelRect(0).y);
}

}  // namespace rt
