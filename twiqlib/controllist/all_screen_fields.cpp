/*
 * Runs the modal control list window over an edit session's inventory. A private ControlListWindow
 * binds the LOC:SHOW filter character and two list sources to the window built from
 * AllScreenFieldsDefinition, then loops on Accept, passing each event first to HandleWindowEvent
 * and then to HandleControlEvent. fields_ is the filtered copy shown on the first tab, and
 * inventory_ is the whole inventory in tab order on the second; both are republished through
 * ShowRows after each change. Edits, moves, resets and removals go through the property editor,
 * control_list_rows and control_list_store, and the reply left in ThreadResponse is response_.
 */
#include "twiqlib/controllist/all_screen_fields.h"

#include <algorithm>
#include <memory>
#include <string>

#include "runtime/event/accept.h"
#include "runtime/event/event_codes.h"
#include "runtime/event/keycodes.h"
#include "runtime/program/program.h"
#include "runtime/value/text.h"
#include "runtime/window/definition.h"
#include "runtime/window/property_codes.h"
#include "runtime/window/window_registry.h"
#include "twiqlib/bindings/message_box.h"
#include "twiqlib/controllist/control_list_rows.h"
#include "twiqlib/controllist/control_list_store.h"
#include "twiqlib/controllist/inventory_list_source.h"
#include "twiqlib/editmode/form_hand_over.h"
#include "twiqlib/editmode/thread_cells.h"
#include "twiqlib/engine/apply.h"
#include "twiqlib/engine/originals.h"
#include "twiqlib/store/settings_file.h"
#include "twiqlib/store/thread_context.h"
#include "twiqlib/windows/all_screen_fields_window.h"

namespace twiq {

namespace {

namespace event = rt::event;
namespace prop = rt::prop;

// The private refresh event of the library's form windows.
constexpr int kRefreshEvent = 0x3FF;

// Asks `text` with Yes and No, Yes the default; true for Yes.
bool Confirm(std::string text) {
  // Any return of the dialog other than the Yes button, including closing it another way, counts
  // as No.
  MessageBoxRequest question;
  question.text = std::move(text);
  question.caption = "Twiq";
  question.icon = MessageIcon::kQuestion;
  question.buttons = kButtonYes | kButtonNo;
  question.default_button = kButtonYes;
  return ShowMessageBox(question) == kButtonYes;
}

// One session of the window: references to the caller's inventory, host and editor, which must
// outlive Run, plus the copies and list sources the window reads.
class ControlListWindow {
 public:
  ControlListWindow(ControlInventory& inventory, rt::Window& host, std::string_view marker,
                    std::string_view procedure, const PropertyEditorCall& editor)
      : inventory_(inventory),
        host_(host),
        marker_(marker),
        procedure_(procedure),
        editor_(editor) {}

  void Run();

 private:
  rt::Window& window() { return *window_; }
  bool Open();
  void HandleWindowEvent();
  void HandleControlEvent();
  void Refresh() {
    if (window().Get(0, prop::kAcceptAll).AsInt() != 0) return;
    window().Display();
  }
  void FillFieldList();
  // Shows `rows` in list `feq` again, keeping its selection on a row that exists.
  void ShowRows(int feq, InventoryListSource& source, const ControlInventory& rows);
  // The row selected in list `feq` of `rows`, or null.
  InventoryEntry* SelectedRow(int feq, ControlInventory& rows);
  void Edit();
  void Move(int delta);
  void ResetList();
  void ResetSelected();
  void SetDescription(int feq, std::string_view description);

  ControlInventory& inventory_;
  rt::Window& host_;
  const std::string marker_;
  const std::string procedure_;
  const PropertyEditorCall& editor_;

  // Bound to the Show control through a fixed variable reference; 'A' matches no case of
  // PassesFilter, so the field list starts with every row.
  char show_[1] = {'A'};     // LOC:SHOW
  ControlInventory fields_;  // the field list: the rows that pass the filter
  // Held by shared pointer because the window bindings hold the same sources for the display to
  // read.
  std::shared_ptr<InventoryListSource> fields_source_ = std::make_shared<InventoryListSource>();
  std::shared_ptr<InventoryListSource> order_source_ = std::make_shared<InventoryListSource>();
  std::shared_ptr<rt::Window> window_;
  int response_ = kResponseCancelled;
};

void ControlListWindow::Run() {
  // Sorting and numbering first gives MoveTabRow the sorted, consecutive orders it requires, and
  // the tab-order list its positions 1, 2, 3.
  NumberTabOrder(inventory_);
  fields_ = FilterRows(inventory_, show_[0]);
  response_ = kResponseCancelled;
  // Both thread cells are cleared before the window opens, so a reply left by an earlier window is
  // not taken for this one's.
  ThreadRequest() = 0;
  ThreadResponse() = 0;
  if (rt::KeyCode() == rt::key::kMouseRight) rt::SetKeyCode(0);
  // The hold keeps the settings file open for the whole session, so the writes of Apply and the
  // resets share one physical open.
  SettingsFileHold hold;
  OpenSettingsFile(hold);
  // When the window cannot be built or opened, nothing is shown, but the file is still released
  // and the cancelled reply is still returned.
  if (Open()) {
    const rt::WindowRef ref = window().ref();
    while (rt::Accept(ref)) {
      HandleWindowEvent();
      HandleControlEvent();
    }
    rt::Close(ref);
  }
  ReleaseSettingsFile(hold);
  ThreadResponse() = response_;
}

bool ControlListWindow::Open() {
  rt::VarBindings bindings;
  bindings.vars.emplace(kShowUse, rt::VarRef::Fixed(show_));
  bindings.lists.emplace(kFieldsSource, fields_source_);
  bindings.lists.emplace(kTabOrderSource, order_source_);
  // Publishing before the build gives both lists their rows at the first display.
  fields_source_->Publish(fields_);
  order_source_->Publish(inventory_);
  window_ = rt::BuildWindow(AllScreenFieldsDefinition(), rt::CurrentThread(), bindings, nullptr);
  if (!window_) return false;
  // A list opens with its first row selected, as a user expects of a list that has rows.
  if (!fields_.empty()) window().Set(kFieldListFields, prop::kSelectedRow, 1);
  if (!inventory_.empty()) window().Set(kFieldListTabOrder, prop::kSelectedRow, 1);
  // A window that was built but would not open is closed again before reporting failure.
  if (!rt::Open(window().ref()).ok()) {
    rt::CloseWindow(window().ref());
    return false;
  }
  return true;
}

void ControlListWindow::HandleWindowEvent() {
  switch (rt::Event()) {
    case event::kOpenWindow:
      window().Select(kFieldListShow);
      break;
    case event::kGainFocus:
    case kRefreshEvent:
      Refresh();
      break;
    // The redisplay is posted rather than done at once, so it runs as a kRefreshEvent on a later
    // pass of the loop, after the resize has been handled.
    case event::kSized:
      rt::Post(kRefreshEvent, 0, rt::CurrentThread());
      break;
    // A field that failed validation gets a beep, is redisplayed and is given focus again.
    case event::kRejected: {
      rt::Beep();
      const int field = rt::Field();
      window().Display(field);
      window().Select(field);
      break;
    }
    case event::kAlertKey:
      // The alert key acts only on the field list, where it behaves like pressing Edit.
      if (rt::Field() == kFieldListFields) rt::Post(event::kAccepted, kFieldListEdit);
      break;
    default:
      break;
  }
}

void ControlListWindow::HandleControlEvent() {
  const int e = rt::Event();
  // Events on the sheet only trigger a redisplay; every other control acts only on Accepted.
  if (rt::Field() == kFieldListSheet) {
    if (e == event::kAccepted || e == event::kNewSelection || e == event::kScrollTrack ||
        e == event::kSelected || e == event::kDeselected) {
      Refresh();
    }
    return;
  }
  if (e != event::kAccepted) return;
  switch (rt::Field()) {
    case kFieldListShow:
      FillFieldList();
      break;
    case kFieldListFields:  // Enter on a row edits it, as the alert key does
      rt::Post(event::kAccepted, kFieldListEdit);
      break;
    case kFieldListEdit:
      Edit();
      break;
    case kFieldListUp:
      Move(-1);
      break;
    case kFieldListDown:
      Move(+1);
      break;
    case kFieldListApply:
      WriteTabOrder(inventory_);
      break;
    case kFieldListReset:
      ResetList();
      break;
    case kFieldListResetSelected:
      ResetSelected();
      break;
    case kFieldListExit:
      rt::Post(event::kCloseWindow);
      break;
    default:
      break;
  }
}

void ControlListWindow::ShowRows(int feq, InventoryListSource& source,
                                 const ControlInventory& rows) {
  source.Publish(rows);
  const int64_t count = static_cast<int64_t>(rows.size());
  const int64_t selected = window().Get(feq, prop::kSelectedRow).AsInt();
  // Example: with 3 rows, a selection of 5 becomes 3 and a selection of 0 becomes 1; with no rows,
  // a selection of 2 becomes 0; a selection from 1 to the count is left alone.
  if (selected > count || (selected == 0 && count > 0)) {
    window().Set(feq, prop::kSelectedRow, std::min<int64_t>(std::max<int64_t>(selected, 1), count));
  }
  window().Display(feq);
}

void ControlListWindow::FillFieldList() {
  fields_ = FilterRows(inventory_, show_[0]);
  ShowRows(kFieldListFields, *fields_source_, fields_);
}

InventoryEntry* ControlListWindow::SelectedRow(int feq, ControlInventory& rows) {
  // Choice is 1-based, so row 1 is rows[0]; 0 or a row past the end gives null.
  const int64_t row = window().Choice(feq);
  if (row < 1 || row > static_cast<int64_t>(rows.size())) return nullptr;
  return &rows[static_cast<size_t>(row - 1)];
}

void ControlListWindow::SetDescription(int feq, std::string_view description) {
  // The description is set on both inventories because fields_ holds copies of the inventory_
  // rows, not references to them; both lists are then redisplayed.
  SetRowDescription(fields_, feq, description);
  SetRowDescription(inventory_, feq, description);
  ShowRows(kFieldListFields, *fields_source_, fields_);
  ShowRows(kFieldListTabOrder, *order_source_, inventory_);
}

void ControlListWindow::Edit() {
  const InventoryEntry* row = SelectedRow(kFieldListFields, fields_);
  if (row == nullptr) return;
  const InventoryEntry entry = *row;
  // The request cell is cleared before each editor call, as in Run, so the response read
  // afterwards belongs to this call.
  ThreadRequest() = 0;
  editor_(entry.feq, host_, entry.label.Clipped(), marker_, procedure_);
  // The editor leaves the saved record in the buffer. The live control is left as it is.
  if (ThreadResponse() == kResponseCompleted) {
    SetDescription(entry.feq, Store().win.description.Clipped());
  }
}

void ControlListWindow::Move(int delta) {
  // Example: moving the third row up gives target 2, and the selection follows it to row 2; moving
  // the first row up returns 1, and nothing is redisplayed.
  const int position = window().Choice(kFieldListTabOrder);
  const int moved = MoveTabRow(inventory_, position, delta);
  if (moved == position) return;
  ShowRows(kFieldListTabOrder, *order_source_, inventory_);
  // Set after ShowRows, which may have clamped the selection, so the moved row ends up selected.
  window().Set(kFieldListTabOrder, prop::kSelectedRow, moved);
  window().Display(kFieldListTabOrder);
}

void ControlListWindow::ResetList() {
  if (!Confirm("This will remove all the settings for the " + rt::Clip(marker_) + " group.|" +
               "Do you want to continue?")) {
    return;
  }
  // When nothing could be removed the user has been told, and the list stays open.
  if (!RemoveVariantSettings(marker_, procedure_)) return;
  MessageBoxRequest done;
  done.text = "Completed.|Please exit Twiq mode and reopen window.";
  done.caption = "Twiq";
  done.icon = MessageIcon::kExclamation;
  done.buttons = kButtonOk;
  done.default_button = kButtonOk;
  ShowMessageBox(done);
  // After a removal the window closes with the cancelled reply.
  response_ = kResponseCancelled;
  rt::Post(event::kCloseWindow);
}

void ControlListWindow::ResetSelected() {
  // The row of the tab that is showing, whatever is selected on the other one.
  const bool all_fields = window().Choice(kFieldListSheet) == 1;
  // Both lists hold copies keyed by field equate, so a row taken from either tab names the same
  // control.
  const InventoryEntry* row = all_fields ? SelectedRow(kFieldListFields, fields_)
                                         : SelectedRow(kFieldListTabOrder, inventory_);
  if (row == nullptr) return;
  const InventoryEntry entry = *row;
  if (!Confirm("Control " + entry.label.str() + " will be reset to its original values.|" +
               "Do you want to continue?")) {
    return;
  }
  // Without a record or an original nothing was reset, and nothing is applied.
  if (!ResetToOriginal(marker_, entry.label.Clipped(), procedure_)) return;
  // Unlike after Edit, the live control is updated; the description is then read from the WIN
  // buffer for both lists.
  ApplyControl(host_, entry.feq);
  SetDescription(entry.feq, Store().win.description.Clipped());
}

}  // namespace

void AllScreenFields(ControlInventory& inventory, rt::Window& host, std::string_view marker,
                     std::string_view procedure, const PropertyEditorCall& editor) {
  // The window object lives only for the call, and Run returns when the window closes.
  ControlListWindow(inventory, host, marker, procedure, editor).Run();
}

void AllScreenFields(ControlInventory& inventory, rt::Window& host, std::string_view marker,
                     std::string_view procedure) {
  // The default editor is OpenPropertyEditor wrapped in a PropertyEditorCall.
  AllScreenFields(inventory, host, marker, procedure, PropertyEditorCall(OpenPropertyEditor));
}

}  // namespace twiq
