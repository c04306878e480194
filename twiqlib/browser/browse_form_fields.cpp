/*
 * Shows a browse window of a procedure's control records, one marker at a time, and lets the user
 * insert, change and delete them through an editor. BrowseFormFields creates a Browser, and Run
 * takes the thread's request, opens the settings files, fills the marker list from win2 records,
 * opens the window and runs the event loop. Close releases everything and writes the thread
 * response. Buttons, alert keys and the pop-up menu all become kAccepted events on a button. These
 * lead to CallEditor, which passes the request to the editor through the thread cells and reads
 * the response back. The page state in s_ is shared with the page-engine functions.
 */
#include "twiqlib/browser/browse_form_fields.h"

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/dialog/dialog.h"
#include "runtime/event/accept.h"
#include "runtime/event/event_codes.h"
#include "runtime/event/keycodes.h"
#include "runtime/event/runtime_thread.h"
#include "runtime/keyfile/errors.h"
#include "runtime/program/program.h"
#include "runtime/value/text.h"
#include "runtime/window/definition.h"
#include "runtime/window/property_codes.h"
#include "runtime/window/window_registry.h"
#include "twiqlib/browser/browse_state.h"
#include "twiqlib/browser/page_engine.h"
#include "twiqlib/editmode/form_hand_over.h"
#include "twiqlib/editmode/thread_cells.h"
#include "twiqlib/store/settings_file.h"
#include "twiqlib/store/thread_context.h"
#include "twiqlib/store/win_file.h"
#include "twiqlib/windows/browse_window.h"

namespace twiq {

namespace prop = rt::prop;
namespace event = rt::event;
namespace key = rt::key;
namespace kf = rt::keyfile;

namespace {

// The private refresh event of the library's windows.
constexpr int kRefreshEvent = 0x3FF;

// The values CallEditor writes into the thread request cell before running the editor.
enum Request : int32_t { kInsert = 1, kChange = 2, kDelete = 3 };

// The alert keys of the list, by slot. The right button and the context-menu key reach the
// list as alert keys too, so that the pop-up menu can follow the row under the pointer.
struct AlertSlot {
  int slot;
  int keycode;
};
// Six slots, 250 to 255, are registered on the list when the window opens; these keys then arrive
// as kAlertKey events that AlertKey handles.
constexpr AlertSlot kListAlertKeys[] = {
    {250, key::kMouseRight}, {251, key::kContext}, {252, key::kMouseLeftDouble},
    {253, key::kCtrlEnter},  {254, key::kDelete},  {255, key::kInsert},
};

class Browser {
 public:
  // procedure_param keeps the procedure text as given, for the title and the editor. s_.post lets
  // the page engine post events, and `controls` holds the feqs that Loop compares fields against.
  Browser(rt::Window& host, std::string_view marker, std::string_view procedure,
          const BrowseEditorCall& editor)
      : host_(host), editor_(editor) {
    s_.procedure_param = std::string(procedure);
    s_.procedure = procedure;
    s_.unique_marker = marker;
    s_.post = [](int code, int field) { rt::Post(code, field); };
    s_.controls = {kBrowseMarkerFeq, kBrowseListFeq,   kBrowseInsertFeq,
                   kBrowseChangeFeq, kBrowseDeleteFeq, kBrowseCloseFeq};
  }

  void Run();

 private:
  rt::Window& w() { return *window_; }
  bool PageEmpty() const { return s_.page.empty(); }

  void FillMarkers();
  bool OpenBrowseWindow();
  void Loop();
  void Close();

  void Refresh();
  void ForceRefresh() {
    s_.refresh_forced = true;
    Refresh();
  }
  void InitialRefresh();
  void MarkerChosen();
  void ListEvent(int code);
  void AlertKey();
  void PopupMenu();
  void PostAccepted(int feq) { rt::Post(event::kAccepted, feq); }

  void CallEditor();
  void Insert();
  void Change();
  void Delete();
  void AfterEdit();
  void CommonEnd();

  rt::Window& host_;
  // A reference, valid because the Browser lives only inside BrowseFormFields, whose `editor`
  // argument outlives it.
  const BrowseEditorCall& editor_;
  BrowseState s_;
  SettingsFileHold hold_;
  std::shared_ptr<rt::Window> window_;
};

void Browser::Run() {
  // The entry request is kept so CommonEnd can restore it after each edit. Both thread cells are
  // then zeroed, so the editor later reads only what CallEditor writes.
  s_.request = ThreadRequest();
  s_.entry_request = s_.request;
  s_.response = kResponseCancelled;
  ThreadRequest() = 0;
  ThreadResponse() = 0;
  // A right click that opened the browse would otherwise be taken as the pop-up key by the first
  // list selection.
  if (rt::KeyCode() == key::kMouseRight) rt::SetKeyCode(0);
  OpenSettingsFile(hold_, SettingsFiles::kWinAndWin2);
  s_.files_opened = true;
  BindBrowseNames(s_);
  FillMarkers();
  // Close runs even when the window failed to open; its opened flags decide what it undoes.
  if (OpenBrowseWindow()) Loop();
  Close();
}

// Reads the win2 records of this procedure, compared clipped and upper-cased, and lists each
// distinct marker once. For example, records with markers A, A, B give the rows A and B. The scan
// stops at the first record of another procedure. If SetToValue fails, the list stays empty.
void Browser::FillMarkers() {
  StoreThreadContext& store = Store();
  s_.markers.Free();
  ClearRecord(store.win2);
  store.win2.procedure_name = s_.procedure.View();
  const std::string wanted = rt::Upper(s_.procedure.Clipped());
  std::vector<std::string> texts;
  if (store.win2_file.SetToValue(kKeyProcedureMarkerLabel) == kf::kOk) {
    while (store.win2_file.Next() == kf::kOk) {
      if (rt::Upper(store.win2.procedure_name.Clipped()) != wanted) break;
      s_.markers.buffer().unique_marker = store.win2.unique_marker.View();
      bool known = false;
      for (const MarkerRow& m : s_.markers) {
        if (m.unique_marker.View() == store.win2.unique_marker.View()) known = true;
      }
      if (!known) {
        s_.markers.Append();
        texts.push_back(store.win2.unique_marker.str());
      }
    }
  }
  s_.marker_rows->SetRows(std::move(texts));
}

bool Browser::OpenBrowseWindow() {
  rt::VarBindings bindings;
  bindings.vars.emplace(std::string(kBrowseMarkerUse),
                        rt::VarRef::Fixed(s_.unique_marker.data(), s_.unique_marker.size()));
  bindings.lists.emplace(std::string(kBrowseMarkersSource), s_.marker_rows);
  bindings.lists.emplace(std::string(kBrowseRowsSource), s_.rows);
  rt::Status status;
  window_ = rt::BuildWindow(BrowseWindowDefinition(), rt::CurrentThread(), bindings, &status);
  // On failure window_opened stays false, so Close does not try to close a window that never
  // opened.
  if (!window_) return false;
  if (!rt::Open(window_->ref()).ok()) {
    rt::CloseWindow(window_->ref());
    window_ = nullptr;
    return false;
  }
  s_.window = window_.get();
  s_.window_opened = true;
  w().Set(0, prop::kText, BrowseTitle(s_.procedure_param));
  s_.page.Free();
  s_.ps.current_row = 0;
  s_.resizer.Start(w().ref(), rt::ResizeStrategy::kKeepPlace, {.minimum_is_opening_size = true});
  for (const AlertSlot& a : kListAlertKeys) {
    w().Set(s_.controls.list, prop::kAlertKey, a.keycode, a.slot);
  }
  return true;
}

void Browser::Loop() {
  const rt::WindowRef ref = w().ref();
  // The first switch handles window-level events; the field dispatch below runs only for a nonzero
  // field and codes under 0x100. That excludes, for example, the private refresh event 0x3FF.
  while (rt::Accept(ref)) {
    const int code = rt::Event();
    switch (code) {
      case event::kOpenWindow:
        InitialRefresh();
        w().Select(s_.controls.marker_list);
        break;
      case event::kGainFocus:
        s_.refresh_forced = true;
        if (!s_.window_initialised) {
          InitialRefresh();
        } else {
          Refresh();
        }
        break;
      case event::kSized:
        // Posting the refresh, rather than running it here, lets it run after the resize has been
        // processed.
        rt::Post(kRefreshEvent);
        break;
      case kRefreshEvent:
        ForceRefresh();
        break;
      case event::kRejected:
        rt::Beep();
        w().Display(rt::Field());
        w().Select(rt::Field());
        break;
      default:
        break;
    }
    const int field = rt::Field();
    if (field == 0 || code >= 0x100) continue;
    if (field == s_.controls.marker_list && code == event::kNewSelection) {
      MarkerChosen();
    } else if (field == s_.controls.list) {
      ListEvent(code);
    } else if (code == event::kAccepted) {
      if (field == s_.controls.insert || field == s_.controls.change ||
          field == s_.controls.remove || field == s_.controls.close) {
        // The current row is brought up to date before any button action, so the action applies to
        // the highlighted row.
        SyncCurrentRow(s_);
      }
      if (field == s_.controls.insert) Insert();
      if (field == s_.controls.change) Change();
      if (field == s_.controls.remove) Delete();
      if (field == s_.controls.close) {
        s_.response = kResponseCompleted;
        rt::Post(event::kCloseWindow);
      }
    }
  }
}

void Browser::Close() {
  s_.resizer.Stop();
  if (s_.files_opened) ReleaseSettingsFile(hold_);
  if (s_.window_opened) rt::Close(w().ref());
  // A response left at 0 is reported as cancelled; Completed is set only by the Close button.
  ThreadResponse() = s_.response == 0 ? kResponseCancelled : s_.response;
  UnbindBrowseNames(s_);
}

void Browser::InitialRefresh() {
  if (s_.window_initialised) return;
  Refresh();
  s_.window_initialised = true;
}

void Browser::Refresh() {
  // No refresh while the window is in accept-all mode.
  if (w().Get(0, prop::kAcceptAll).AsInt() != 0) return;
  s_.sort_procedure = s_.procedure.View();
  ResetIfChanged(s_);
  w().Set(s_.controls.list, prop::kThumbPosition, s_.ps.thumb_value);
  int marker_row = 0;
  // Marker rows are 1-based, and 0 selects none. For example, markers A and B with current marker
  // B select row 2; a marker not in the list gives 0.
  for (int64_t i = 1; i <= s_.markers.Count(); ++i) {
    if (s_.markers.At(i).unique_marker.View() == s_.unique_marker.View()) {
      marker_row = static_cast<int>(i);
      break;
    }
  }
  w().Set(s_.controls.marker_list, prop::kSelectedRow, marker_row);
  w().Display();
  s_.refresh_forced = false;
}

void Browser::MarkerChosen() {
  const int row = w().Choice(s_.controls.marker_list);
  // A choice outside 1..Count leaves the marker as it was, but the list is still refreshed.
  if (row >= 1 && row <= s_.markers.Count()) {
    s_.unique_marker = s_.markers.At(row).unique_marker.View();
  }
  ForceRefresh();
}

void Browser::ListEvent(int code) {
  switch (code) {
    case event::kNewSelection:
      // A selection caused by the right button or the context key opens the menu instead of the
      // normal handling.
      if (rt::KeyCode() == key::kMouseRight || rt::KeyCode() == key::kContext) {
        PopupMenu();
      } else if (HandleNewSelection(s_)) {
        Refresh();
      }
      break;
    case event::kScrollUp:
    case event::kScrollDown:
    case event::kPageUp:
    case event::kPageDown:
    case event::kScrollTop:
    case event::kScrollBottom:
      HandleScroll(s_, code);
      break;
    case event::kScrollDrag:
      HandleThumb(s_);
      break;
    case event::kAlertKey:
      AlertKey();
      break;
    default:
      break;
  }
}

void Browser::AlertKey() {
  const int keycode = rt::KeyCode();
  const bool popup_key = keycode == key::kMouseRight || keycode == key::kContext;
  if (!PageEmpty()) {
    if (popup_key) {
      // The selection first moves to the row under the pointer, when that row is on the page, so
      // the menu acts on it.
      const int row = static_cast<int>(w().Get(s_.controls.list, prop::kMouseDownRow).AsInt());
      if (row > 0 && row <= s_.page.Count()) {
        w().Set(s_.controls.list, prop::kSelectedRow, row);
        s_.ps.current_row = row;
      }
      PopupMenu();
    } else if (keycode == key::kMouseLeftDouble) {
      PostAccepted(s_.controls.change);
      RowToRecord(s_);
    } else if (keycode == key::kInsert) {
      PostAccepted(s_.controls.insert);
    } else if (keycode == key::kDelete) {
      PostAccepted(s_.controls.remove);
    } else if (keycode == key::kCtrlEnter) {
      PostAccepted(s_.controls.change);
    } else {
      // Any other alert key locates a row by the typed character.
      LocateByChar(s_, rt::KeyChar());
    }
  } else if (popup_key) {
    PopupMenu();
  } else if (keycode == key::kInsert) {
    PostAccepted(s_.controls.insert);
  }
  // Runs after every alert key, whether or not the page is empty.
  PostNewSelectionOnce(s_);
}

void Browser::PopupMenu() {
  rt::SetKeyCode(0);
  // On an empty page Change and Delete carry ~. Choices 1 to 3 follow item order; any other
  // result, such as a dismissed menu, does nothing.
  const std::string menu = PageEmpty() ? "&Insert|~&Change|~&Delete" : "&Insert|&Change|&Delete";
  switch (rt::Popup(menu)) {
    case 1:
      PostAccepted(s_.controls.insert);
      break;
    case 2:
      PostAccepted(s_.controls.change);
      break;
    case 3:
      PostAccepted(s_.controls.remove);
      break;
    default:
      break;
  }
}

void Browser::CallEditor() {
  // The view is closed before the editor runs, and ResetView afterwards rebuilds it, since the
  // editor may change the records it shows.
  s_.view->Close();
  ThreadRequest() = s_.request;
  const WinRecord& win = Store().win;
  const std::string label = win.control_label.str();
  const std::string marker = s_.unique_marker.str();
  if (editor_) {
    editor_(win.feq, host_, label, marker, s_.procedure_param);
  } else {
    OpenPropertyEditor(win.feq, host_, label, marker, s_.procedure_param);
  }
  s_.response = ThreadResponse();
  ResetView(s_);
}

void Browser::Insert() {
  StoreThreadContext& store = Store();
  // The editor starts from a blank record with no blob, prefilled only with the saved procedure
  // and marker.
  store.win_file.ClearCurrent();
  ClearRecord(store.win);
  store.win_file.SetBlobSize(0);
  store.win.procedure_name = s_.ps.saved_procedure.View();
  store.win.unique_marker = s_.ps.saved_marker.View();
  s_.request = kInsert;
  CallEditor();
  AfterEdit();
}

void Browser::Change() {
  // With an empty page there is no record to change (the button is disabled then).
  if (PageEmpty()) return;
  s_.request = kChange;
  CallEditor();
  AfterEdit();
}

void Browser::AfterEdit() {
  // After a completed edit the page is rebuilt around the edited record; otherwise the current
  // page is reloaded.
  if (s_.response == kResponseCompleted) {
    LocateRow(s_, 3);
  } else {
    ReloadPage(s_, 2);
  }
  CommonEnd();
}

void Browser::Delete() {
  if (PageEmpty()) return;
  s_.request = kDelete;
  CallEditor();
  if (s_.response == kResponseCompleted && !s_.page.empty()) {
    // The current row is clamped into 1..Count before the deleted row is removed. For example, row
    // 7 on a 5-row page removes row 5.
    s_.page.GetAt(std::clamp<int64_t>(s_.ps.current_row, 1, s_.page.Count()));
    s_.page.Delete();
  }
  ReloadPage(s_, 2);
  CommonEnd();
}

void Browser::CommonEnd() {
  BuildThumbTable(s_);
  PostNewSelectionOnce(s_);
  w().Select(s_.controls.list);
  // Restoring the entry request and a cancelled response means a later edit starts from the same
  // state, and closing the window through its system box still reports cancelled.
  s_.request = s_.entry_request;
  s_.response = kResponseCancelled;
  Refresh();
}

}  // namespace

std::string BrowseTitle(std::string_view procedure) {
  // For example, a procedure "Main  " gives "Processed controls for Main".
  return "Processed controls for " + rt::Clip(procedure);
}

void BrowseFormFields(rt::Window& host, std::string_view marker, std::string_view procedure,
                      const BrowseEditorCall& editor) {
  // Runs on the stack, and Run returns only after the window has closed and the files are
  // released.
  Browser browser(host, marker, procedure, editor);
  browser.Run();
}

}  // namespace twiq
