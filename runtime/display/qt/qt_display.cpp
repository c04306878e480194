/*
 * Runs the runtime on a Qt GUI thread: Run starts the program thread, spins Qt event loops until
 * it and then every other runtime thread ends, and shuts the display down. Runtime threads report
 * window openings, changes, closes and input-state changes, which are posted to the GUI thread
 * where Sync snapshots each window and applies it to its WindowView. Focus, cursor and status-bar
 * text are recomputed there after syncs and polls. Shared state is split: run_mu_ guards the
 * running flag and the GUI-thread handle, stats_mu_ guards the per-window frame and paint counts
 * read from other threads, and the window table is touched only on the GUI thread. QtDisplay
 * forwards to Impl, and its query methods run on the GUI thread through CallGui.
 */
#include "runtime/display/qt/qt_display.h"

#include <QApplication>
#include <QEventLoop>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "runtime/dialog/dialog.h"
#include "runtime/display/qt/dialogs.h"
#include "runtime/display/qt/display_impl.h"
#include "runtime/display/qt/mdi_arrange.h"
#include "runtime/display/qt/qt_app.h"
#include "runtime/display/qt/qt_cursors.h"
#include "runtime/display/run.h"
#include "runtime/event/accept.h"
#include "runtime/event/event_codes.h"
#include "runtime/event/idle.h"
#include "runtime/event/input.h"
#include "runtime/event/keycodes.h"
#include "runtime/event/os_window.h"
#include "runtime/event/runtime_thread.h"
#include "runtime/event/thread_state.h"
#include "runtime/program/halt.h"
#include "runtime/value/text.h"
#include "runtime/window/cursors.h"
#include "runtime/window/definition_codes.h"
#include "runtime/window/property_codes.h"
#include "runtime/window/tab_chain.h"
#include "runtime/window/window_registry.h"

namespace rt {
namespace {

// Queues an event for the thread that owns the window rather than handling it on the GUI thread.
void QueueEvent(WindowRef ref, int event, int field, bool from_input) {
  internal::QueueEntry e;
  e.kind = internal::QueueEntry::Kind::kEvent;
  e.event = event;
  e.field = field;
  e.from_input = from_input;
  internal::PushToWindowOwner(ref, std::move(e));
}

// True once the window is on its owner thread's window stack; Sync waits for that before showing
// it.
bool OnItsStack(const Window& w) {
  const std::vector<WindowRef> stack = ThreadWindows(w.owner_thread());
  return std::find(stack.begin(), stack.end(), w.ref()) != stack.end();
}

// Linear search by field number; null when the window has no such control.
const ControlState* ControlIn(const WindowState& s, int feq) {
  for (const ControlState& c : s.controls) {
    if (c.feq == feq) return &c;
  }
  return nullptr;
}

}  // namespace

QtDisplay::Impl::Impl(int argc, char** argv, Options options) : options_(options) {
  qt::EnsureApplication(argc, argv, /*offscreen=*/false);
}

QtDisplay::Impl::~Impl() = default;

bool QtDisplay::Impl::CallGui(const std::function<void()>& fn) {
  std::shared_ptr<qt::GuiThread> gui;
  {
    std::lock_guard lock(run_mu_);
    if (!running_) return false;
    // A copy is taken under the lock, so a concurrent Shutdown dropping gui_ cannot destroy the
    // GUI thread object while Call is waiting on it.
    gui = gui_;
  }
  return gui->Call(fn);
}

int QtDisplay::Impl::Run(const std::function<void()>& program) {
  // Run must be on the thread that owns the QApplication; any other thread returns 2 without
  // starting anything.
  if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
    std::fprintf(stderr, "twiqrt: the Qt display must run on the main thread\n");
    return 2;
  }
  {
    std::lock_guard lock(run_mu_);
    gui_ = std::make_shared<qt::GuiThread>();
    running_ = true;
  }
  const char* native = std::getenv("TWIQRT_QT_NATIVE_CLIENTS");
  // Native clients are used only when the variable is exactly "1".
  native_clients_ = native != nullptr && std::string(native) == "1";
  input_ = std::make_unique<qt::InputRouter>(
      [this](const QWidget* w) { return ViewOfWidget(w); },
      [this](WindowRef ref, int sheet, int tab) { TabChosen(ref, sheet, tab); });
  qApp->installEventFilter(input_.get());
  poll_ = std::make_unique<QTimer>();
  QObject::connect(poll_.get(), &QTimer::timeout, poll_.get(), [this] { Poll(); });
  QObject::connect(qApp, &QGuiApplication::applicationStateChanged, poll_.get(),
                   [this](Qt::ApplicationState state) {
                     if (state != Qt::ApplicationActive) ApplicationDeactivated();
                   });
  // A zero or negative recheck interval never starts the poll timer, so awaiting windows are then
  // retried only when input state changes or on Settle.
  if (options_.recheck_interval.count() > 0) {
    poll_->start(static_cast<int>(options_.recheck_interval.count()));
  }
  // Windows opened before the display ran are not announced again, so they are synced here.
  for (const auto& w : OpenWindows()) Sync(w->ref());

  // HALT and STOP show their text as a message box of this display.
  FatalMessageHandler previous = SetFatalMessageHandler([](const FatalMessage& m) {
    MessageBox(m.text, m.kind == FatalMessage::Kind::kHalt ? "Halt" : "Stop", "Hand");
  });
  int exit_code = 0;
  const ThreadId program_thread = Start(program);
  if (program_thread == 0) {
    std::fprintf(stderr, "twiqrt: the program thread could not start\n");
    exit_code = 1;
  } else {
    // A private event loop runs until a watcher thread sees the program thread end and posts quit.
    // The wait repeats in one-hour slices for as long as the program runs.
    QEventLoop loop;
    std::shared_ptr<qt::GuiThread> gui = gui_;
    std::thread watcher([&loop, gui, program_thread] {
      while (!WaitForThreadEnd(program_thread, std::chrono::hours(1))) {
      }
      gui->Post([&loop] { loop.quit(); });
    });
    loop.exec();
    watcher.join();
  }
  // The program has ended: every other thread closes down, with the display still answering.
  RequestCloseDown();
  // Waits until no runtime thread is left or the close-down timeout passes, checking every 10 ms,
  // while events are still processed so closing threads can still reach the display.
  const auto deadline = std::chrono::steady_clock::now() + options_.close_down_timeout;
  {
    QEventLoop wait;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &check, [&] {
      if (RunningThreads().empty() || std::chrono::steady_clock::now() >= deadline) wait.quit();
    });
    check.start(10);
    if (!RunningThreads().empty()) wait.exec();
  }
  if (!RunningThreads().empty()) {
    std::fprintf(stderr, "twiqrt: %zu runtime thread(s) did not end after close-down:\n%s",
                 RunningThreads().size(), DescribeThreads().c_str());
    // An earlier failure code is kept; leftover threads only replace a success.
    if (exit_code == 0) exit_code = kThreadsLeftExitCode;
  }
  SetFatalMessageHandler(std::move(previous));
  Shutdown();
  return exit_code;
}

void QtDisplay::Impl::Shutdown() {
  std::shared_ptr<qt::GuiThread> gui;
  {
    std::lock_guard lock(run_mu_);
    // Clearing running_ first makes Opened, Changed, InputStateChanged and CallGui stop posting
    // before the table and views are torn down.
    running_ = false;
    gui = std::move(gui_);
  }
  poll_.reset();
  qApp->removeEventFilter(input_.get());
  input_.reset();
  if (override_cursor_) QGuiApplication::restoreOverrideCursor();
  override_cursor_ = false;
  cursor_.clear();
  windows_.clear();
  awaiting_.clear();
  dialogs_.clear();
  focus_window_ = 0;
  focus_feq_ = -1;
  // Calls still queued are dropped: their guards fail them (dialogs answer no choice).
  if (gui) gui->Shutdown();
}

void QtDisplay::Impl::ShowDialog(std::shared_ptr<DialogCall> call) {
  // Runs on the GUI thread. The dialog is owned by the view's top-level window when that view is
  // shown, else by the active window. A requested position is taken in client coordinates.
  auto show = [this, call] {
    const DialogRequest& r = call->request();
    QWidget* owner = nullptr;
    std::optional<QPoint> at;
    if (qt::WindowView* v = View(r.window); v && v->shown()) {
      owner = v->outer()->window();
      if (r.position) at = v->client()->mapToGlobal(QPoint(r.position->first, r.position->second));
    }
    if (owner == nullptr) owner = QApplication::activeWindow();
    // The callback pushes the dialog as it opens and pops it as it closes, so open_dialog and
    // open_request always name the innermost one.
    call->Answer(qt::RunDialog(r, owner, at, [this, &r](QWidget* dialog) {
      if (dialog != nullptr) {
        dialogs_.push_back({dialog, r});
      } else if (!dialogs_.empty()) {
        dialogs_.pop_back();
      }
    }));
  };
  std::shared_ptr<qt::GuiThread> gui;
  {
    std::lock_guard lock(run_mu_);
    if (running_) gui = gui_;
  }
  // With the display not running, the call is answered with no choice at once.
  if (!gui) {
    call->Answer(NoChoice(call->request()));
    return;
  }
  // Called from the GUI thread itself, the dialog is shown directly instead of being posted.
  if (gui->IsCurrent()) {
    show();
    return;
  }
  // If the posted task is dropped without running, the guard answers no choice. Running it
  // dismisses the guard first, so the dialog gives the only answer.
  qt::OnDrop unanswered([call] { call->Answer(NoChoice(call->request())); });
  if (!gui->Post([show, unanswered] {
        unanswered.Dismiss();
        show();
      })) {
    call->Answer(NoChoice(call->request()));
  }
}

void QtDisplay::Impl::Opened(WindowRef ref) {
  std::lock_guard lock(run_mu_);
  // While the display is not running the notice is dropped; Run syncs every open window at start.
  if (running_) gui_->Post([this, ref] { Sync(ref); });
}

void QtDisplay::Impl::Changed(WindowRef ref) {
  std::lock_guard lock(run_mu_);
  if (running_) gui_->Post([this, ref] { Sync(ref); });
}

void QtDisplay::Impl::InputStateChanged() {
  // The flag coalesces notices: only one poll is posted until it runs. It is cleared before Poll,
  // so a change made during the poll posts again.
  if (input_state_pending_.exchange(true)) return;  // one look covers every change until then
  std::lock_guard lock(run_mu_);
  const bool posted = running_ && gui_->Post([this] {
    input_state_pending_ = false;
    Poll();
  });
  // When nothing was posted, the flag is cleared so the next change can try again.
  if (!posted) input_state_pending_ = false;
}

void QtDisplay::Impl::Closed(WindowRef ref) {
  std::lock_guard lock(run_mu_);
  if (!running_) return;
  gui_->Post([this, ref] {
    auto it = windows_.find(ref);
    if (it == windows_.end()) return;
    const bool frame = it->second.view && it->second.view->is_frame();
    // Out of the table first: a closing frame's children move out of it before its widgets
    // (which hold theirs) are destroyed.
    auto closing = windows_.extract(it);
    // Every reference to the closed window is dropped, so the awaiting set, hover and focus never
    // point at a window that is gone.
    awaiting_.erase(ref);
    if (hover_window_ == ref) hover_window_ = 0;
    if (focus_window_ == ref) focus_window_ = 0;
    if (frame) RehostChildren();
  });
}

void QtDisplay::Impl::Sync(WindowRef ref) {
  std::shared_ptr<Window> w = FindWindow(ref);
  if (!w) return;  // closed: its WindowClosed is queued
  // The first Sync creates the view and its table entry, even if the window is not yet on its
  // stack.
  Entry& e = windows_[ref];
  if (!e.view) e.view = std::make_unique<qt::WindowView>(ref, *this);
  if (!e.opened) {
    // A window not yet on its owner thread's stack is parked in awaiting_ and retried by Poll and
    // SettleNow.
    if (!OnItsStack(*w)) {
      awaiting_.insert(ref);
      return;
    }
    e.opened = true;
    awaiting_.erase(ref);
  }
  // Held back while locked. Taking the changes lets the unlock announce again; marking the
  // window changed makes sure it has something to announce.
  if (w->updates_locked()) {
    w->TakeChanges();
    w->Invalidate();
    e.needs_apply = true;
    return;
  }
  const std::set<int> changed = w->TakeChanges();
  // No changes and nothing held back means the view is already current.
  if (changed.empty() && !e.needs_apply) return;
  const WindowState state = w->Snapshot();
  if (w->updates_locked()) {  // locked while the snapshot was taken: it may be half done
    w->Invalidate();
    e.needs_apply = true;
    return;
  }
  e.needs_apply = false;
  const bool was_frame_shown = e.view->is_frame() && e.view->shown();
  // Apply returns a control count, which is recorded per shown apply; Frames and FrameSizes report
  // these records.
  const int controls = e.view->Apply(state, w.get());
  const bool shown = !qt::Flag(state.properties, prop::kHidden);
  e.view->SetShown(shown);
  if (shown) {
    std::lock_guard lock(stats_mu_);
    frames_[ref].push_back(controls);
  }
  // Child windows are moved only when a frame becomes shown or hidden.
  if (e.view->is_frame() && e.view->shown() != was_frame_shown) {
    RehostChildren();
    // The frame's child area filters the application's keys to switch windows on Ctrl+Tab;
    // the runtime's input comes first (Ctrl+Tab turns a sheet), so it filters again in front.
    QTimer::singleShot(0, input_.get(), [this] {
      qApp->removeEventFilter(input_.get());
      qApp->installEventFilter(input_.get());
    });
  }
  // A standard arrangement chosen from the window's menu: performed once, then taken.
  const std::string arrangement = Clip(qt::Text(state.properties, prop::kLastFrameAction));
  if (!arrangement.empty()) {
    // The property is cleared before arranging, so a later Sync does not repeat the arrangement.
    w->Set(0, prop::kLastFrameAction, "");
    Arrange(ref, arrangement);
  }
  focus_feq_ = -1;  // show the focus again: the control may have a new widget
  UpdateFocus();
  UpdateStatus();
}

void QtDisplay::Impl::SettleNow() {
  // Gathers the parked windows, the table's windows and the model's open windows, sorted and
  // deduplicated so each is synced once. Closed windows still in the table return early from Sync.
  std::vector<WindowRef> refs(awaiting_.begin(), awaiting_.end());
  for (const auto& [ref, e] : windows_) refs.push_back(ref);
  for (const auto& w : OpenWindows()) refs.push_back(w->ref());
  std::sort(refs.begin(), refs.end());
  refs.erase(std::unique(refs.begin(), refs.end()), refs.end());
  for (WindowRef ref : refs) Sync(ref);
  UpdateFocus();
  UpdateCursor();
  UpdateStatus();
}

void QtDisplay::Impl::Poll() {
  // Only parked windows are retried here; changed windows arrive through posted Syncs. A copy is
  // iterated because Sync removes entries from awaiting_.
  const std::vector<WindowRef> waiting(awaiting_.begin(), awaiting_.end());
  for (WindowRef ref : waiting) Sync(ref);
  UpdateFocus();
  UpdateCursor();
}

void QtDisplay::Impl::UpdateFocus() {
  const WindowRef fw = FocusedWindow();
  std::shared_ptr<Window> w = FindWindow(fw);
  int feq = w ? w->focus() : 0;
  // A control that cannot hold the focus (an option group the program selected) shows it where
  // the keys act: on its chosen radio, or the next tab stop.
  if (w && feq > 0 && !CanHoldFocus(*w, feq)) {
    if (const int target = FocusTargetFor(*w, feq)) feq = target;
  }
  // Nothing changed, so the view is left alone.
  if (fw == focus_window_ && feq == focus_feq_) return;
  if (fw != focus_window_) {
    if (qt::WindowView* old = View(focus_window_)) old->HideFocus();
  }
  qt::WindowView* v = View(fw);
  if (v == nullptr || !v->shown()) {
    // A hidden window (edit mode's) may hold the focus: the shown windows stay as they are.
    focus_window_ = fw;
    focus_feq_ = feq;
    return;
  }
  focus_window_ = fw;
  focus_feq_ = feq;
  v->ShowFocus(feq);
  UpdateStatus();
}

void QtDisplay::Impl::UpdateCursor() {
  const std::string code = CurrentCursor();
  if (code == cursor_) return;
  cursor_ = code;
  // The override cursor is pushed once, then changed in place, and restored when the code has no
  // cursor. One restore therefore always balances the single push.
  const std::optional<QCursor> cursor = qt::CursorOf(code);
  if (!cursor) {
    if (override_cursor_) QGuiApplication::restoreOverrideCursor();
    override_cursor_ = false;
  } else if (override_cursor_) {
    QGuiApplication::changeOverrideCursor(*cursor);
  } else {
    QGuiApplication::setOverrideCursor(*cursor);
    override_cursor_ = true;
  }
}

void QtDisplay::Impl::UpdateStatus() {
  for (auto& [ref, e] : windows_) {
    qt::WindowView* frame = e.view.get();
    if (!frame || !frame->has_status_bar()) continue;
    // The windows whose messages this status bar shows: itself and its child windows.
    auto shows_for = [&](WindowRef r) {
      if (r == ref) return true;
      qt::WindowView* v = View(r);
      return v && v->sub_window() && frame->mdi_area() &&
             v->sub_window()->mdiArea() == frame->mdi_area();
    };
    QString text;
    // The hovered menu item wins over the focused control. When neither belongs to this frame, the
    // status bar is cleared.
    if (hover_window_ != 0 && shows_for(hover_window_)) {
      if (qt::WindowView* v = View(hover_window_)) {
        if (const ControlState* c = ControlIn(v->state(), hover_feq_)) {
          text = qt::DecodeText(qt::Text(c->properties, prop::kStatusMessage), 0);
        }
      }
    } else if (focus_window_ != 0 && shows_for(focus_window_)) {
      if (qt::WindowView* v = View(focus_window_)) {
        if (const ControlState* c = ControlIn(v->state(), focus_feq_)) {
          text = qt::DecodeText(qt::Text(c->properties, prop::kStatusMessage),
                                qt::CharsetOf(&c->properties, v->state().properties));
        }
      }
    }
    frame->SetStatusText(text);
  }
}

void QtDisplay::Impl::RehostChildren() {
  for (auto& [ref, e] : windows_) {
    if (e.view && e.view->is_mdi_child()) e.view->Rehost();
  }
}

qt::WindowView* QtDisplay::Impl::View(WindowRef ref) const {
  auto it = windows_.find(ref);
  return it == windows_.end() ? nullptr : it->second.view.get();
}

qt::WindowView* QtDisplay::Impl::ViewOfWidget(const QWidget* w) const {
  // Walks up the parents to the first widget tagged with a window reference. A top-level widget
  // without the tag ends the walk, so its children map to no view.
  for (const QWidget* a = w; a != nullptr; a = a->parentWidget()) {
    const QVariant ref = a->property("twiqrt_window");
    if (ref.isValid()) return View(ref.toLongLong());
    if (a->isWindow()) return nullptr;  // a dialog or pop-up of its own
  }
  return nullptr;
}

QWidget* QtDisplay::Impl::open_dialog() const {
  // The innermost dialog, or null when none is open or its widget is already gone.
  return dialogs_.empty() ? nullptr : dialogs_.back().widget.data();
}

const DialogRequest* QtDisplay::Impl::open_request() const {
  return dialogs_.empty() ? nullptr : &dialogs_.back().request;
}

void QtDisplay::Impl::ApplicationDeactivated() {
  // A capturing window holds all input: input leaving for another application is a loss of
  // focus, which ends the capture (os_window.h). Without a capture nothing changes.
  if (GetCapture() == 0) return;
  std::lock_guard lock(internal::State().mu);
  internal::ChangeFocusLocked(0);
}

qt::WindowView* QtDisplay::Impl::Frame() {
  for (auto& [ref, e] : windows_) {
    // The first opened, shown frame in the table, or null.
    if (e.view && e.opened && e.view->is_frame() && e.view->shown()) return e.view.get();
  }
  return nullptr;
}

void QtDisplay::Impl::CloseRequested(WindowRef ref) {
  QueueEvent(ref, event::kCloseWindow, 0, false);
}

void QtDisplay::Impl::GeometryChanged(WindowRef ref, const Rect& rect) {
  // The model keeps the size within the window's limits; a clamped size comes back to the
  // widget as a model change.
  ReportWindowGeometry(ref, rect);
}

void QtDisplay::Impl::MenuChosen(WindowRef ref, int feq) {
  // The window procedure decides: accepted for the item, or a standard frame action.
  SendCommand(ref, feq);
}

void QtDisplay::Impl::Arrange(WindowRef ref, const std::string& action_name) {
  qt::WindowView* v = View(ref);
  QMdiArea* area = v && v->is_frame() ? v->mdi_area() : nullptr;
  if (area == nullptr && v && v->sub_window()) area = v->sub_window()->mdiArea();
  if (area == nullptr) return;
  // An unknown name falls back to an action with no case below, so nothing is arranged.
  switch (StdActionFromName(action_name).value_or(StdAction::kPrintSetup)) {
    case StdAction::kTileWindow:
      qt::TileChildren(area);
      break;
    case StdAction::kCascadeWindow:
      qt::CascadeChildren(area);
      break;
    case StdAction::kArrangeIcons:
      qt::ArrangeIcons(area);
      break;
    default:
      break;
  }
}

void QtDisplay::Impl::RowChosen(WindowRef ref, int feq, int row) {
  ChooseListRow(ref, feq, row);  // refused while captured: edit mode owns the pointer
}

void QtDisplay::Impl::TabChosen(WindowRef ref, int sheet, int tab) { ChooseTab(ref, sheet, tab); }

void QtDisplay::Impl::Activated(WindowRef ref) {
  const WindowRef focused = FocusedWindow();
  if (focused == ref || ref == 0) return;
  std::shared_ptr<Window> w = FindWindow(ref);
  std::shared_ptr<Window> f = FindWindow(focused);
  if (!w) return;
  // Only windows of the same thread compete. A focused window later in that thread's stack keeps
  // the focus, and the activation is ignored.
  if (f && f->owner_thread() == w->owner_thread()) {
    // A window above it on the same thread (a nested, modal one; edit mode's hidden window)
    // keeps the focus.
    const std::vector<WindowRef> stack = ThreadWindows(w->owner_thread());
    auto above = std::find(stack.begin(), stack.end(), focused);
    auto it = std::find(stack.begin(), stack.end(), ref);
    if (above != stack.end() && it != stack.end() && above > it) return;
  }
  ActivateWindow(ref);
}

void QtDisplay::Impl::MenuHovered(WindowRef ref, int feq) {
  // An item of 0 ends the hover, so focus decides the status text again.
  hover_window_ = feq == 0 ? 0 : ref;
  hover_feq_ = feq;
  UpdateStatus();
}

void QtDisplay::Impl::ClientPainted(WindowRef ref) {
  std::lock_guard lock(stats_mu_);
  // Counted under stats_mu_ because the counts are read from other threads without going through
  // the GUI thread.
  ++paints_[ref];
}

int64_t QtDisplay::Impl::Frames(WindowRef ref) const {
  std::lock_guard lock(stats_mu_);
  auto it = frames_.find(ref);
  return it == frames_.end() ? 0 : static_cast<int64_t>(it->second.size());
}

std::vector<int> QtDisplay::Impl::FrameSizes(WindowRef ref) const {
  std::lock_guard lock(stats_mu_);
  auto it = frames_.find(ref);
  // Returns a copy, so the caller never shares the vector with the GUI thread.
  return it == frames_.end() ? std::vector<int>{} : it->second;
}

int64_t QtDisplay::Impl::ClientPaints(WindowRef ref) const {
  std::lock_guard lock(stats_mu_);
  auto it = paints_.find(ref);
  return it == paints_.end() ? 0 : it->second;
}

// ---- QtDisplay ----

QtDisplay::QtDisplay(int argc, char** argv) : QtDisplay(argc, argv, Options{}) {}
QtDisplay::QtDisplay(int argc, char** argv, Options options)
    : impl_(std::make_unique<Impl>(argc, argv, options)) {}
QtDisplay::~QtDisplay() = default;

int QtDisplay::Run(const std::function<void()>& program) { return impl_->Run(program); }
void QtDisplay::ShowDialog(std::shared_ptr<DialogCall> call) { impl_->ShowDialog(std::move(call)); }
void QtDisplay::WindowOpened(WindowRef ref) { impl_->Opened(ref); }
void QtDisplay::WindowChanged(WindowRef ref) { impl_->Changed(ref); }
void QtDisplay::WindowClosed(WindowRef ref) { impl_->Closed(ref); }
void QtDisplay::InputStateChanged() { impl_->InputStateChanged(); }

// Settle syncs every window on the GUI thread and waits for it, failing only when the display is
// not running.
Status QtDisplay::Settle() {
  if (!impl_->CallGui([this] { impl_->SettleNow(); })) {
    return Status::Failed("the Qt display is not running");
  }
  return Status::Ok();
}

namespace {

Image ToImage(const QPixmap& pixmap) {
  // Converted to ARGB32, so each pixel is one 32-bit word.
  const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  Image out;
  out.width = image.width();
  out.height = image.height();
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
    // Rows are copied one by one into a packed buffer. For a 3×2 image, row 1 starts at index 3
    // and the buffer holds 6 pixels.
    std::copy(line, line + out.width, out.pixels.begin() + static_cast<ptrdiff_t>(y) * out.width);
  }
  return out;
}

}  // namespace

Status QtDisplay::Grab(WindowRef ref, Image* out) {
  // The failure stays in place when CallGui does not run the task because the display is not
  // running.
  Status result = Status::Failed("the Qt display is not running");
  impl_->CallGui([&] {
    // Pending changes are applied first, so the grab shows the current state.
    impl_->SettleNow();
    qt::WindowView* v = impl_->View(ref);
    if (v == nullptr || !v->shown()) {
      result = Status::NotFound("window " + std::to_string(ref) + " is not shown");
      return;
    }
    *out = ToImage(v->client()->grab());
    result = Status::Ok();
  });
  return result;
}

bool QtDisplay::Shown(WindowRef ref) {
  bool shown = false;
  impl_->CallGui([&] {
    qt::WindowView* v = impl_->View(ref);
    // Remains false when the display is not running.
    shown = v != nullptr && v->shown();
  });
  return shown;
}

Status QtDisplay::SaveScreenshot(WindowRef ref, const std::string& png_path) {
  Status result = Status::Failed("the Qt display is not running");
  impl_->CallGui([&] {
    impl_->SettleNow();
    qt::WindowView* v = impl_->View(ref);
    if (v == nullptr || !v->shown()) {
      result = Status::NotFound("window " + std::to_string(ref) + " is not shown");
      return;
    }
    // The outer widget is written as a PNG, and a failed write reports its path.
    result = v->outer()->grab().save(QString::fromStdString(png_path), "PNG")
                 ? Status::Ok()
                 : Status::Failed("cannot write " + png_path);
  });
  return result;
}

// These read counters under stats_mu_ and do not go through the GUI thread.
int64_t QtDisplay::Frames(WindowRef ref) const { return impl_->Frames(ref); }
std::vector<int> QtDisplay::FrameSizes(WindowRef ref) const { return impl_->FrameSizes(ref); }

}  // namespace rt
