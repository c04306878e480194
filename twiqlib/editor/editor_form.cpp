/*
 * Drives the property editor's form against the thread's WIN record. Pickers write a chosen colour
 * or file into a record field and refresh the samples. The font page converts between
 * WIN:FONTSTYLE bits and four check boxes, and the cursor list maps rows to cursor codes. Reset
 * overwrites the record from the control's original record, and Recall copies one field back from
 * the history. Controls are found by label through EditorState::Field, which gives 0 when the
 * window lacks one, so each step passes over a missing control.
 */
#include "twiqlib/editor/editor_form.h"

#include <cstring>
#include <string>

#include "runtime/dialog/dialog.h"
#include "runtime/keyfile/errors.h"
#include "runtime/value/text.h"
#include "runtime/window/property_codes.h"
#include "twiqlib/editor/history_record.h"
#include "twiqlib/editor/layout_by_type.h"
#include "twiqlib/store/settings_file.h"
#include "twiqlib/store/thread_context.h"
#include "twiqlib/store/win_file.h"

namespace twiq {

namespace prop = rt::prop;
namespace kf = rt::keyfile;

namespace {

// "AaBb" and four characters of the upper half of the 8-bit set, so that the script shows.
constexpr char kFontSampleText[] = "AaBb\u00D4\u00F4\u00DF\u00FF";

constexpr int kOpenLongNames = 0x10;  // file dialog: an open dialog returning long names

// Each description|pattern pair is one filter choice; the icon list ends with All Files so any
// file can still be picked.
constexpr char kAllFiles[] = "All Files|*.*";
constexpr char kIconFiles[] =
    "ICO Files|*.ico|BMP Files|*.bmp|GIF Files|*.gif|JPG Files|*.jpg|Windows Metafiles|*.wmf|"
    "All Files|*.*";

// What a colour picker redraws after storing its colour: the gradient preview for the gradient
// ends, or the font sample for the font colour.
enum class After { kNothing, kGradient, kFontSample };

// One colour picker: the button that starts it, the dialog title, the label of the bound entry and
// the sample box it fills; a null field stands for WIN:FONTCOLOR, which has no entry to redisplay.
struct ColourPicker {
  const char* button;
  const char* title;
  const char* field;  // the entry bound to the colour
  const char* box;
  After after;
};

// RunPicker matches the pressed button's label against these rows in order.
constexpr ColourPicker kColourPickers[] = {
    {"?BUTTON3", "Text Color", "?WIN:TEXTCOLOR", "?BOX1", After::kNothing},
    {"?BUTTON3:2", "Background Color", "?WIN:BACKGROUND", "?BOX1:2", After::kNothing},
    {"?BUTTON3:3", "Selected Color", "?WIN:SELECTEDTEXT", "?BOX1:3", After::kNothing},
    {"?BUTTON3:4", "Selected Backround Color", "?WIN:SELECTEDFILL", "?BOX1:4", After::kNothing},
    {"?BUTTON3:5", "Selected Grid Color", "?WIN:ANGLE", "?BOX1:5", After::kNothing},
    {"?BUTTON3:6", "Selected Gradient From Color", "?WIN:LOWER:2", "?BOX1:6", After::kGradient},
    {"?BUTTON3:7", "Selected Gradient To Color", "?WIN:UPPER:2", "?BOX1:7", After::kGradient},
    {"?BUTTON8", "Text Color", nullptr, "?BOX5", After::kFontSample},
};

// The number field a colour picker edits, or the text field holding a colour as decimal text.
struct ColourField {
  // FieldOfPicker sets exactly one of the two.
  PackedInt<int32_t>* number = nullptr;
  FixedString<10>* text = nullptr;
};

// Any label not listed, including the null field of ?BUTTON8, falls through to font_color; the
// gradient ends LOWER:2 and UPPER:2 are text members, so the caller converts them.
ColourField FieldOfPicker(const ColourPicker& p, WinRecord& win) {
  const std::string_view f = p.field ? p.field : "?WIN:FONTCOLOR";
  if (f == "?WIN:TEXTCOLOR") return {&win.text_color};
  if (f == "?WIN:BACKGROUND") return {&win.background};
  if (f == "?WIN:SELECTEDTEXT") return {&win.selected_text};
  if (f == "?WIN:SELECTEDFILL") return {&win.selected_fill};
  if (f == "?WIN:ANGLE") return {&win.angle};
  if (f == "?WIN:LOWER:2") return {nullptr, &win.lower};
  if (f == "?WIN:UPPER:2") return {nullptr, &win.upper};
  return {&win.font_color};
}

// Does nothing when the window has no control with that label, since Field then returns 0.
void Redisplay(EditorState& s, const char* label) {
  if (const int f = s.Field(label)) s.window->Display(f);
}

// Update first copies the form into WIN so the dialog opens on the current colour; a blank text
// field starts it at 0. A cancelled dialog changes nothing but still returns true, as the button
// was handled. Picking 255 with ?BUTTON3:6 stores the text "255" in lower, fills ?BOX1:6 and
// redraws the gradient panel.
bool RunColourPicker(EditorState& s, const ColourPicker& p) {
  WinRecord& win = Store().win;
  s.window->Update();
  const ColourField field = FieldOfPicker(p, win);
  int64_t colour = field.number ? int64_t{*field.number} : TextNumber(field.text->View());
  if (!rt::ColourDialog(p.title, colour)) return true;
  if (field.number) {
    *field.number = static_cast<int32_t>(colour);
  } else {
    *field.text = std::to_string(colour);
  }
  // Only a picker bound to an entry redisplays it; the font colour shows through ?BOX5 and the
  // sample instead.
  if (p.field) Redisplay(s, p.field);
  if (const int box = s.Field(p.box)) {
    s.window->Set(box, prop::kFillColour, colour);
    s.window->Display(box);
  }
  if (p.after == After::kGradient) ShowGradientPreview(*s.window, win);
  if (p.after == After::kFontSample) ShowFontSample(s);
  return true;
}

// Opens the file dialog on the field's clipped value; on OK the path is cut to the field's N
// characters and the form refreshed, and on cancel nothing changes.
template <size_t N>
void RunFilePicker(EditorState& s, FixedString<N>& field, const char* title, const char* filter) {
  s.window->Update();
  std::string file = rt::Clip(field.View());
  if (!rt::FileDialog(title, file, filter, kOpenLongNames)) return;
  field = std::string_view(file).substr(0, N);
  RefreshEditor(s);
}

// The record field a control of the form is bound to: "?WIN:STEP:2" and "?WIN:HIDE" name
// "STEP" and "HIDE", a radio "?WIN:WIDTHTYPE:RADIO2" its option's "WIDTHTYPE"; "" for a
// control bound to no field.
std::string BoundField(std::string_view label) {
  constexpr std::string_view kPrefix = "?WIN:";
  // A label not starting with ?WIN:, such as ?LOOKUPFILE, is bound to no field.
  if (label.substr(0, kPrefix.size()) != kPrefix) return "";
  label.remove_prefix(kPrefix.size());
  // With no second colon find gives npos and substr keeps the whole rest, so ?WIN:HIDE gives HIDE.
  return std::string(label.substr(0, label.find(':')));
}

}  // namespace

// Skipped when there is no window or its accept-all property is nonzero; refresh_forced is cleared
// only after a full redisplay, so a skipped call leaves it as it was.
void RefreshEditor(EditorState& s) {
  if (!s.window || s.window->Get(0, prop::kAcceptAll).AsInt() != 0) return;
  // What the user is typing has not been accepted yet; it is kept, not overwritten.
  const int focus = s.window->focus();
  if (focus > 0 && rt::IsTextInput(s.window->TypeOf(focus))) s.window->Update(focus);
  s.window->Display();
  s.refresh_forced = false;
}

void ShowSizeSpins(EditorState& s) {
  const WinRecord& win = Store().win;
  if (const int f = s.Field("?WIN:WIDTH")) s.window->Set(f, prop::kHidden, win.width_type != 2);
  if (const int f = s.Field("?WIN:HEIGHT")) s.window->Set(f, prop::kHidden, win.height_type != 2);
}

void LoadFontTab(EditorState& s) {
  const WinRecord& win = Store().win;
  const int32_t style = win.font_style;
  s.vars.strikeout = (style & prop::kFontStyleStrikeout) != 0;
  s.vars.underline = (style & prop::kFontStyleUnderline) != 0;
  // Bold is ticked when the low 12 bits exceed 400, so the 700 that ComposeFontStyle writes reads
  // back as bold.
  s.vars.bold = (style & 0x0FFF) > 400;
  s.vars.italic = (style & prop::kFontStyleItalic) != 0;
  for (const char* box : {"?BSTRIKEOUT", "?BUNDERLINE", "?BBOLD", "?BITALIC"}) Redisplay(s, box);
  // A row of 0 leaves the list's selection as it was.
  if (const int row = FindFontRow(win.typeface.View())) {
    if (const int list = s.Field("?LIST6")) s.window->Set(list, prop::kSelectedRow, row);
  }
  if (const int box = s.Field("?BOX5"))
    s.window->Set(box, prop::kFillColour, int32_t{win.font_color});
  ShowFontSample(s);
}

// The boxes are updated first so s.vars holds their current ticks; the style is then rebuilt from
// zero, so a stored weight of 600 becomes 700 with Bold ticked.
void ComposeFontStyle(EditorState& s) {
  for (const char* box : {"?BSTRIKEOUT", "?BUNDERLINE", "?BBOLD", "?BITALIC"}) {
    if (const int f = s.Field(box)) s.window->Update(f);
  }
  int32_t style = 0;
  if (s.vars.strikeout) style += prop::kFontStyleStrikeout;
  if (s.vars.underline) style += prop::kFontStyleUnderline;
  if (s.vars.bold) style += 700;
  if (s.vars.italic) style += prop::kFontStyleItalic;
  Store().win.font_style = style;
  ShowFontSample(s);
}

void ShowFontSample(EditorState& s) {
  s.window->Update();
  const WinRecord& win = Store().win;
  const int f = s.Field("?TEXTSAMPLE");
  // The Update above has already run, so the record is refreshed from the form even without a
  // sample control.
  if (f == 0) return;
  rt::Window& w = *s.window;
  w.Set(f, prop::kText, kFontSampleText);
  w.Set(f, prop::kFontStyle, int32_t{win.font_style});
  w.Set(f, prop::kFontSize, int32_t{win.font_size});
  w.Set(f, prop::kFontFace, rt::Clip(win.typeface.View()));
  w.Set(f, prop::kFontColour, int32_t{win.font_color});
  w.Set(f, prop::kFontCharset, int32_t{win.charset});
  w.Display(f);
}

void PositionCursorList(EditorState& s) {
  if (const int list = s.Field("?CURSORDESCR")) {
    s.window->Set(list, prop::kSelectedRow, FindCursorRow(s.cursors, Store().win.cursor.View()));
  }
}

void TakeCursorFromList(EditorState& s) {
  const int list = s.Field("?CURSORDESCR");
  if (list == 0) return;
  const int64_t row = s.window->Get(list, prop::kSelectedRow).AsInt();
  // Rows are 1-based: row 3 takes cursors[2]'s equate; row 0 or a row past the table leaves
  // WIN:CURSOR unchanged.
  if (row < 1 || row > static_cast<int64_t>(s.cursors.size())) return;
  Store().win.cursor = s.cursors[static_cast<size_t>(row - 1)].equate.View();
}

// True for every handled button, even when its dialog was cancelled.
bool RunPicker(EditorState& s, int feq) {
  const std::string label = s.window->FieldName(feq);
  WinRecord& win = Store().win;
  if (label == "?LOOKUPFILE:2") {
    RunFilePicker(s, win.wallpaper, "Choose a File", kAllFiles);
    return true;
  }
  if (label == "?LOOKUPFILE") {
    RunFilePicker(s, win.icon, "Select Icon", kIconFiles);
    return true;
  }
  for (const ColourPicker& p : kColourPickers) {
    if (label == p.button) return RunColourPicker(s, p);
  }
  return false;
}

// WIN2 is opened on first use into s.hold. A failed look-up of the original returns before WIN is
// touched, so only a found original replaces the record.
void ResetFromOriginal(EditorState& s) {
  if (s.hold.win2 == 0) OpenSettingsFile(s.hold, SettingsFiles::kWinAndWin2);
  StoreThreadContext& store = Store();
  WinRecord& win = store.win;
  ClearRecord(store.win2);
  store.win2.procedure_name = win.procedure_name;
  store.win2.unique_marker = kOriginalMarker;
  store.win2.control_label = win.control_label;
  if (store.win2_file.Get(kKeyProcedureMarkerLabel) != kf::kOk) return;
  // Kept aside because copying win2 over win overwrites them.
  const uint32_t uid = win.uid;
  const FixedString<80> marker = win.unique_marker;
  const int32_t feq = win.feq;
  const int32_t order = win.order;
  win = store.win2;
  win.uid = uid;
  win.unique_marker = marker;
  win.feq = feq;
  win.order = order;
  s.window->Display();  // first: the font page takes the form back into the record
  LoadFontTab(s);
  PositionCursorList(s);
  // Sets the sample boxes' fill colours from the reset record before the last redisplay shows the
  // form.
  ShowColourSamples(*s.window, win);
  s.window->Display();
}

// TWIQ_WIN_FIELDS expands to one name test per record field and the first match is copied;
// stripping WIN: lets both WIN:STEP and STEP match.
bool CopyRecordField(std::string_view name, const WinRecord& from, WinRecord& to) {
  if (name.substr(0, 4) == "WIN:") name.remove_prefix(4);
#define TWIQ_COPY_FIELD(kind, member, field_name, width, offset) \
  if (name == field_name) {                                      \
    to.member = from.member;                                     \
    return true;                                                 \
  }
  TWIQ_WIN_FIELDS(TWIQ_COPY_FIELD)
#undef TWIQ_COPY_FIELD
  return false;
}

// Update takes the form's other pending edits into WIN first, so only the one bound field is
// replaced; with no focus, or focus on an unbound control, nothing is copied but the form is still
// redisplayed.
void RecallField(EditorState& s) {
  const int focus = s.window->focus();
  const std::string field = focus > 0 ? BoundField(s.window->FieldName(focus)) : "";
  if (!field.empty()) {
    s.window->Update();
    CopyRecordField(field, LoadHistory(), Store().win);
  }
  s.window->Display();
}

}  // namespace twiq
