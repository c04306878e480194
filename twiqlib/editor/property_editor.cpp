/*
 * Runs the modal property editor for one control's settings record in the thread's WIN buffer,
 * which the form is bound to. UpdateScreenControlProperties loads the record and copies in the
 * live position, then opens and fills the form and runs the event loop until the editor closes. In
 * EventLoop, every event first gets its window-level handling. Then, whenever a control is
 * current, ControlEvent gets the same event. That second handler mirrors twin fields, refreshes on
 * tab moves, dispatches buttons and pickers, and redraws the font and gradient samples. OK either
 * lets the runtime check every control or, for other requests, posts completed, and completed
 * saves the record.
 */
#include "twiqlib/editor/property_editor.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "runtime/event/accept.h"
#include "runtime/event/event_codes.h"
#include "runtime/event/keycodes.h"
#include "runtime/program/program.h"
#include "runtime/value/text.h"
#include "runtime/window/cursors.h"
#include "runtime/window/definition.h"
#include "runtime/window/list_source.h"
#include "runtime/window/property_codes.h"
#include "runtime/window/window_registry.h"
#include "twiqlib/editmode/thread_cells.h"
#include "twiqlib/editor/editor_form.h"
#include "twiqlib/editor/editor_record.h"
#include "twiqlib/editor/history_record.h"
#include "twiqlib/editor/layout_by_type.h"
#include "twiqlib/store/thread_context.h"

namespace twiq {

namespace prop = rt::prop;
namespace event = rt::event;

namespace {

// Posted to this thread when the window is sized, so the forced refresh runs as its own event
// after Sized has been handled.
constexpr int kRefreshEvent = 0x3FF;
constexpr int kDittoButton = 2011;  // a host's recall button; the editor has none of its own
// The alert-key slot that RegisterRecallKey fills with Ctrl+H; EventLoop answers that key with
// RecallField.
constexpr int kRecallKeySlot = 255;

// Controls whose field another control edits too: when one takes a value the other shows it.
constexpr std::pair<const char*, const char*> kTwins[] = {
    {"?WIN:STEP", "?WIN:STEP:2"},
    {"?WIN:LOWER", "?WIN:LOWER:2"},
    {"?WIN:UPPER", "?WIN:UPPER:2"},
    {"?WIN:FONTSIZE", "?WIN:FONTSIZE:2"},
};

// Writes "procedure - marker" into the fixed-size message field: it is blanked first, then the
// text is copied and cut at the field's size, e.g. "MAIN   " and "A" give "MAIN - A".
void SetInfoLine(EditorState& s) {
  const std::string info = rt::Clip(s.procedure) + " - " + rt::Clip(s.marker);
  std::memset(s.vars.info_message, ' ', sizeof s.vars.info_message);
  std::memcpy(s.vars.info_message, info.data(), std::min(info.size(), sizeof s.vars.info_message));
}

// The recall key on every control bound to a record field.
void RegisterRecallKey(rt::Window& w) {
  for (int f : w.Fields()) {
    const std::string label = w.FieldName(f);
    // Only data controls qualify: "?WIN:STEP" gets the key, "?WIN:STEP:PROMPT" and "?OK" do not.
    if (label.rfind("?WIN:", 0) == 0 && label.find(":PROMPT") == std::string::npos) {
      w.Set(f, prop::kAlertKey, rt::key::kCtrlH, kRecallKeySlot);
    }
  }
}

bool OpenEditorWindow(EditorState& s) {
  rt::Status status;
  s.window = rt::BuildWindow(PropertyEditorWindowDefinition(), rt::CurrentThread(),
                             EditorBindings(Store().win, s.vars), &status);
  if (!s.window) return false;
  rt::Window& w = *s.window;
  std::vector<std::string> cursor_names;
  // The cursor list shows s.cursors in table order, so its selected row is the row number
  // FindCursorRow returns.
  for (const CursorRow& r : s.cursors) cursor_names.push_back(r.name.str());
  w.SetListSource(s.Field("?CURSORDESCR"),
                  std::make_shared<rt::TextListSource>(std::move(cursor_names)));
  // The font list is a copy of the font table, so its rows line up with FindFontRow as long as the
  // table is not refilled.
  w.SetListSource(s.Field("?LIST6"), std::make_shared<rt::TextListSource>(FontFaceNames()));
  if (!rt::Open(w.ref()).ok()) {
    rt::CloseWindow(w.ref());
    s.window = nullptr;
    return false;
  }
  // The resizer starts only once the window is open; UpdateScreenControlProperties stops it on
  // every path.
  s.resizer.Start(w.ref(), rt::ResizeStrategy::kKeepPlace, {.minimum_is_opening_size = true});
  return true;
}

void FillForm(EditorState& s) {
  rt::Window& w = *s.window;
  WinRecord& win = Store().win;
  ShowSizeSpins(s);
  RegisterRecallKey(w);
  LayoutEditorForType(w, win);
  LoadFontTab(s);
  PositionCursorList(s);
  ShowColourSamples(w, win);
  w.Enable(kDittoButton);  // only when the window has one
  const int32_t type = static_cast<int32_t>(s.host.Get(s.feq, prop::kType).AsInt());
  // The title is the type name and the control's label; the window's type has no name, so for it
  // the title is " " followed by the label.
  w.Set(0, prop::kText, rt::Clip(EditorTypeName(type)) + " " + rt::Clip(win.control_label.View()));
  // Field gives 0 when the form has no such control, so the charset is copied only when it does.
  if (const int text = s.Field("?WIN:CONTROLTEXT")) {
    w.Set(text, prop::kFontCharset, s.host.Get(s.feq, prop::kFontCharset));
  }
}

void SizeKindChosen(EditorState& s) {
  ShowSizeSpins(s);
  RefreshEditor(s);
}

void PressOk(EditorState& s) {
  // The cursor and font style go into the record before the check or save, so both see the user's
  // choice.
  TakeCursorFromList(s);
  ComposeFontStyle(s);
  if (s.original_request == kRequestInsert || s.original_request == kRequestChange) {
    // The runtime checks every control and raises completed when all pass.
    s.window->Set(0, prop::kAcceptAll, 1);
  } else {
    // Any other request, such as delete, skips the field checks and goes straight to completed.
    rt::Post(event::kCompleted);
  }
}

// Handles the event of a control; returns nothing: the default handling always follows.
void ControlEvent(EditorState& s, int ev, int feq) {
  rt::Window& w = *s.window;
  const std::string label = w.FieldName(feq);
  const bool accepted = ev == event::kAccepted;
  const bool new_selection = ev == event::kNewSelection;
  // Twins are redrawn only outside the runtime's check of every control, when a single control
  // takes a value.
  if ((accepted || new_selection) && w.Get(0, prop::kAcceptAll).AsInt() == 0) {
    for (const auto& [a, b] : kTwins) {
      if (label == a) w.Display(s.Field(b));
      if (label == b) w.Display(s.Field(a));
    }
  }
  if (label == "?CURRENTTAB") {
    if (accepted || new_selection || ev == event::kScrollTrack || ev == event::kSelected ||
        ev == event::kDeselected) {
      RefreshEditor(s);
    }
    return;
  }
  // Handled before the accept-all test, so recall works even during the form's check.
  if (feq == kDittoButton && accepted) {
    RecallField(s);
    return;
  }
  if (accepted && w.Get(0, prop::kAcceptAll).AsInt() != 0) return;  // the form's own check
  if (accepted) {
    if (label == "?OK") return PressOk(s);
    if (label == "?CANCEL") {
      s.response = kResponseCancelled;
      rt::Post(event::kCloseWindow);
      return;
    }
    if (label == "?RESET") return ResetFromOriginal(s);
    if (label == "?WIN:WIDTHTYPE" || label == "?WIN:HEIGHTTYPE") return SizeKindChosen(s);
    if (label == "?WIN:TYPEFACE") {
      // Update first moves the typed face into win.typeface, which FindFontRow then looks up.
      w.Update();
      if (const int row = FindFontRow(Store().win.typeface.View())) {
        w.Set(s.Field("?LIST6"), prop::kSelectedRow, row);
      }
      return;
    }
    if (label == "?BSTRIKEOUT" || label == "?BUNDERLINE" || label == "?BBOLD" ||
        label == "?BITALIC") {
      return ComposeFontStyle(s);
    }
    // Every other accepted control goes to RunPicker.
    RunPicker(s, feq);
    return;
  }
  if (!new_selection) return;
  WinRecord& win = Store().win;
  if (label == "?WIN:STEP:2") {
    ShowGradientPreview(w, win);
  } else if (label == "?LIST6") {
    const std::vector<std::string> faces = FontFaceNames();
    const int64_t row = w.Get(feq, prop::kSelectedRow).AsInt();
    // A selected row outside the table, such as 0 for no selection, leaves the typeface unchanged
    // but still redraws the sample.
    if (row >= 1 && row <= static_cast<int64_t>(faces.size())) {
      win.typeface = std::string_view(faces[static_cast<size_t>(row - 1)]).substr(0, 31);
      w.Display(s.Field("?WIN:TYPEFACE"));
    }
    ShowFontSample(s);
  } else if (label == "?WIN:FONTSIZE") {
    w.Display(s.Field("?WIN:FONTSIZE:2"));
    ShowFontSample(s);
  } else if (label == "?WIN:CHARSET") {
    ShowFontSample(s);
    // The sample text takes the chosen charset, so it is drawn the way the control will be.
    w.Set(s.Field("?WIN:CONTROLTEXT"), prop::kFontCharset, int32_t{win.charset});
  }
}

void EventLoop(EditorState& s) {
  rt::Window& w = *s.window;
  const rt::WindowRef ref = w.ref();
  // Accept returns false once the window closes, which ends the loop.
  while (rt::Accept(ref)) {
    const int ev = rt::Event();
    switch (ev) {
      case event::kAlertKey:
        if (rt::KeyCode() == rt::key::kCtrlH) RecallField(s);
        break;
      case event::kCloseWindow:
      case event::kCloseDown:
        // When CheckCloseEditor refuses, Cycle abandons the close and the editor stays open.
        if (CheckCloseEditor(s)) {
          s.resizer.Stop();
        } else {
          rt::Cycle();
        }
        break;
      case event::kOpenWindow:
        // The first Open refreshes once; after that, GainFocus and kRefreshEvent force a refresh
        // each time.
        if (!s.initialised) {
          RefreshEditor(s);
          s.initialised = true;
        }
        w.Select(s.Field("?INFOMESSAGE"));
        break;
      case event::kGainFocus:
        s.refresh_forced = true;
        RefreshEditor(s);
        s.initialised = true;
        break;
      case event::kSized:
        rt::Post(kRefreshEvent, 0, rt::CurrentThread());
        break;
      case kRefreshEvent:
        s.refresh_forced = true;
        RefreshEditor(s);
        break;
      case event::kRejected:
        rt::Beep();
        w.Display(rt::Field());
        w.Select(rt::Field());
        break;
      case event::kCompleted:
        SaveEditorRecord(s);
        break;
      default:
        break;
    }
    // Runs after the window-level handling for every event that has a current control.
    if (rt::Field() != 0) ControlEvent(s, ev, rt::Field());
  }
}

}  // namespace

void UpdateScreenControlProperties(int feq, rt::Window& host, std::string_view label,
                                   std::string_view marker, std::string_view procedure) {
  ClearHistoryOnce();
  EditorState s(feq, host);
  s.label = std::string(label);
  s.marker = std::string(marker);
  s.procedure = std::string(procedure);
  SetInfoLine(s);
  rt::SetCursor("");
  FillFontList(host);
  s.request = ThreadRequest();
  // The request is kept in s before the thread cells are cleared, so PressOk and the save still
  // see what the caller asked for.
  s.original_request = s.request;
  s.response = kResponseCancelled;
  ThreadRequest() = 0;
  ThreadResponse() = 0;
  // A right-click that opened the editor must not act as a key inside it.
  if (rt::KeyCode() == rt::key::kMouseRight) rt::SetKeyCode(0);
  if (LoadEditorRecord(s)) {
    ReadLivePosition(host, feq, Store().win);
    // The window's own position and size are never applied from its record, so taking them
    // from the live window is no change of the user's: Cancel does not ask about it.
    if (feq == 0) ReadLivePosition(host, feq, s.saved);
    if (OpenEditorWindow(s)) {
      FillForm(s);
      EventLoop(s);
    }
  }
  // Stop and release run on every path, including a failed load or a window that would not open.
  s.resizer.Stop();
  ReleaseEditor(s);
}

}  // namespace twiq
