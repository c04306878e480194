/*
 * Adapts the property editor's form to the control being edited and moves values between live
 * controls, records and sample boxes. LayoutEditorForType picks a layout from the record's field
 * equate and type. It hides, shows and moves labelled controls through Form, then loads the
 * justification choices the layout returns. ReadLivePosition copies a live control's geometry into
 * a record. The colour helpers turn the record's numeric and text colour fields into fill colours,
 * with TextNumber parsing the text ones.
 */
#include "twiqlib/editor/layout_by_type.h"

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "runtime/value/text.h"
#include "runtime/window/choice_string.h"
#include "runtime/window/definition_codes.h"
#include "runtime/window/list_source.h"
#include "runtime/window/property_codes.h"
#include "twiqlib/windows/property_editor_window.h"

namespace twiq {

namespace prop = rt::prop;

namespace {

// The editor window addressed by label; a label the window lacks is passed over.
class Form {
 public:
  explicit Form(rt::Window& w) : w_(w) {}
  void Show(std::initializer_list<const char*> labels) { SetAll(labels, prop::kHidden, 0); }
  void Hide(std::initializer_list<const char*> labels) { SetAll(labels, prop::kHidden, 1); }
  // MoveY sets an absolute y, while MoveUp subtracts from each control's current y, so two MoveUp
  // calls move twice as far.
  void MoveY(std::initializer_list<const char*> labels, int64_t y) {
    SetAll(labels, prop::kYPos, y);
  }
  void MoveUp(std::initializer_list<const char*> labels, int64_t by) {
    for (const char* l : labels) {
      if (const int f = w_.FieldByLabel(l))
        w_.Set(f, prop::kYPos, w_.Get(f, prop::kYPos).AsInt() - by);
    }
  }
  void Set(const char* label, int code, const rt::Value& v) {
    if (const int f = w_.FieldByLabel(label)) w_.Set(f, code, v);
  }

 private:
  void SetAll(std::initializer_list<const char*> labels, int code, const rt::Value& v) {
    for (const char* l : labels) Set(l, code, v);
  }
  rt::Window& w_;
};

// Label groups that several layouts move or toggle together; each expands to a comma list inside
// an initializer list.
#define TWIQ_WALLPAPER_ROW "?WIN:WALLPAPER:PROMPT", "?WIN:WALLPAPER", "?LOOKUPFILE:2"
#define TWIQ_WALLPAPER_RADIOS \
  "?WIN:WALLPAPERMODE:RADIO1", "?WIN:WALLPAPERMODE:RADIO2", "?WIN:WALLPAPERMODE:RADIO3"
#define TWIQ_ICON_ROW "?WIN:ICON:PROMPT", "?WIN:ICON", "?LOOKUPFILE"
#define TWIQ_CASE_AND_MODE \
  "?WIN:WORDCASE:PROMPT", "?WIN:WORDCASE", "?WIN:ENTRYMODE:PROMPT", "?WIN:ENTRYMODE"
#define TWIQ_DELAY_ROW "?WIN:DELAY:PROMPT", "?WIN:DELAY", "?WIN:REPEAT:PROMPT", "?WIN:REPEAT"
#define TWIQ_DROP_ROW "?WIN:DROP:PROMPT", "?WIN:DROP", "?WIN:DROPWIDTH:PROMPT", "?WIN:DROPWIDTH"
#define TWIQ_JUSTIFY_ROW \
  "?WIN:OFFSET:PROMPT:2", "?WIN:OFFSET", "?WIN:JUSTIFICATION", "?WIN:OFFSET:PROMPT"

// Places the wallpaper row at y 120, the mode group at 136 and its radios at 146, then shows them;
// shared by the window and toolbar layouts.
void WallpaperRowsAtTop(Form& f) {
  f.MoveY({TWIQ_WALLPAPER_ROW}, 120);
  f.Show({TWIQ_WALLPAPER_ROW});
  f.MoveY({"?WIN:WALLPAPERMODE"}, 136);
  f.MoveY({TWIQ_WALLPAPER_RADIOS}, 146);
  f.Show({"?WIN:WALLPAPERMODE"});
}

void IconRowAtTop(Form& f) {
  f.MoveY({TWIQ_ICON_ROW}, 46);
  f.Show({TWIQ_ICON_ROW});
}

// The layout for the window itself: the first prompt of the justification row is relabelled Frame
// Type and the frame type list is shown in that row, with the wallpaper and icon rows.
void WindowLayout(Form& f) {
  f.Set("?WIN:OFFSET:PROMPT:2", prop::kText, "Frame Type");
  f.Hide({"?WIN:JUSTIFICATION", "?WIN:OFFSET", "?WIN:OFFSET:PROMPT", "?GROUP1"});
  f.Set("?WIN:FRAMETYPE", prop::kXPos, 66);
  f.MoveY({"?WIN:FRAMETYPE"}, 82);
  f.Show({"?WIN:FRAMETYPE"});
  WallpaperRowsAtTop(f);
  IconRowAtTop(f);
  f.Hide({TWIQ_CASE_AND_MODE, "?GROUPOPTIONS"});
}

// The layout of a control of `type`; returns the justification choices it takes.
const char* TypeLayout(Form& f, int32_t type) {
  // A type not listed changes nothing and gets kJustifyFive.
  switch (type) {
    case 6:   // box
    case 39:  // panel
      f.Show({"?GRADIENTGROUP"});
      return kJustifyFive;
    // An entry's control text is labelled Picture and shrunk to one line of height 10, and the
    // rows below are placed at fixed y positions.
    case 8:  // entry
      f.Set("?WIN:CONTROLTEXT:PROMPT", prop::kText, "Picture:");
      f.Set("?WIN:CONTROLTEXT", prop::kHeight, 10);
      f.Set("?WIN:CONTROLTEXT", prop::kSingleLine, 1);
      f.MoveY({TWIQ_JUSTIFY_ROW}, 62);
      f.MoveY({"?WIN:LAYOUT:PROMPT", "?WIN:LAYOUT"}, 81);
      f.MoveY({"?GROUP1"}, 97);
      f.MoveY({"?WIN:HIDE", "?WIN:DISABLE", "?WIN:SKIP", "?WIN:SCROLL", "?WIN:TRANSPARENT"}, 109);
      return kJustifyFive;
    case 9:  // button
      f.Hide({TWIQ_CASE_AND_MODE, "?WIN:READONLY", "?WIN:PASSWORD"});
      IconRowAtTop(f);
      f.Show({TWIQ_DELAY_ROW});
      f.MoveY({TWIQ_DELAY_ROW}, 110);
      return kJustifyThree;
    case 10:  // prompt
      f.Hide({"?TABEXTRA", "?WIN:SKIP"});
      return kJustifyFour;
    case 11:  // option
    case 13:  // group
      f.Hide({TWIQ_CASE_AND_MODE, "?WIN:READONLY", "?WIN:PASSWORD", "?WIN:FLAT", "?WIN:REQUIRED"});
      f.Show({"?BEVELGROUP", "?WIN:BOXED"});
      return kJustifyFive;
    case 12:  // check
    case 21:  // radio
      f.Hide({TWIQ_CASE_AND_MODE, "?WIN:READONLY", "?WIN:PASSWORD", "?WIN:REQUIRED"});
      IconRowAtTop(f);
      return kJustifyThree;
    // Lists and combos also show the grid colour picker (?BUTTON3:5 edits WIN:ANGLE), and ?GROUP3
    // is set to height 94.
    case 14:  // list
    case 15:  // combo
      f.Show({TWIQ_DROP_ROW});
      f.Show({"?WIN:ANGLE:PROMPT", "?WIN:ANGLE", "?BUTTON3:5", "?BOX1:5"});
      f.Set("?GROUP3", prop::kHeight, 94);
      return kJustifyFive;
    // MoveUp is relative, so each run of this layout puts the range rows another 17 higher.
    case 16:  // spin
      f.MoveY({"?RANGES"}, 128);
      f.MoveUp({"?WIN:UPPER:PROMPT", "?WIN:UPPER", "?WIN:LOWER:PROMPT", "?WIN:LOWER",
                "?WIN:STEP:PROMPT", "?WIN:STEP"},
               17);
      f.Show({"?RANGES", "?SCROLLBARS"});
      f.Show({TWIQ_DELAY_ROW});
      f.MoveY({TWIQ_DELAY_ROW}, 170);
      f.Hide({"?WIN:PASSWORD"});
      return kJustifyFive;
    case 17:  // text
      f.Hide({"?WIN:PASSWORD"});
      f.Show({"?WIN:SINGLE", "?WIN:BOXED", "?SCROLLBARS"});
      return kJustifyFour;
    case 33:  // drop list
      f.Show({TWIQ_DROP_ROW});
      return kJustifyFive;
    // A toolbar drops the justification row and takes the window's wallpaper rows, plus the
    // gradient group.
    case 128:  // toolbar
      f.Hide({TWIQ_JUSTIFY_ROW, "?GROUP1"});
      WallpaperRowsAtTop(f);
      f.Hide({"?GROUPOPTIONS", TWIQ_CASE_AND_MODE});
      f.Show({"?GRADIENTGROUP"});
      return kJustifyFive;
    default:
      return kJustifyFive;
  }
}

void SetFill(rt::Window& editor, const char* label, int64_t colour) {
  if (const int f = editor.FieldByLabel(label)) editor.Set(f, prop::kFillColour, colour);
}

}  // namespace

// strtoll skips leading spaces and stops at the first non-digit, so blank text gives 0 and "255 "
// gives 255; the copy supplies the terminator a string_view may lack.
int64_t TextNumber(std::string_view text) {
  const std::string s(text);
  return std::strtoll(s.c_str(), nullptr, 10);
}

// Width kind 1 when the control has no width, 2 for a nonzero width, 0 when it is full with
// neither; width 0 on a control that is not full keeps the kind already in win. Width 120 with
// no-width 0 gives kind 2. The height follows the same rules.
void ReadLivePosition(const rt::Window& host, int feq, WinRecord& win) {
  auto read = [&](int code) { return static_cast<int32_t>(host.Get(feq, code).AsInt()); };
  const bool full = read(prop::kFull) != 0;
  win.x = read(prop::kXPos);
  win.y = read(prop::kYPos);
  win.width = read(prop::kWidth);
  win.no_width = read(prop::kNoWidth);
  if (win.no_width != 0) {
    win.width_type = 1;
  } else if (win.width != 0) {
    win.width_type = 2;
  } else if (full) {
    win.width_type = 0;
  }
  win.height = read(prop::kHeight);
  win.no_height = read(prop::kNoHeight);
  if (win.no_height != 0) {
    win.height_type = 1;
  } else if (win.height != 0) {
    win.height_type = 2;
  } else if (full) {
    win.height_type = 0;
  }
}

// A choice string that fails to parse leaves the control as it was. Each item's 1-based choice
// value is its own value or else its text, the texts become the list's rows, and the control is
// redisplayed last.
void SetChoiceRows(rt::Window& window, int feq, std::string_view choices) {
  std::vector<rt::ChoiceItem> items;
  if (!rt::ParseChoiceString(choices, &items).ok()) return;
  std::vector<std::string> texts;
  for (size_t i = 0; i < items.size(); ++i) {
    texts.push_back(items[i].text);
    window.Set(feq, prop::kChoiceValue, items[i].value.value_or(rt::Value(items[i].text)),
               static_cast<int>(i + 1));
  }
  window.Set(feq, prop::kChoiceList, rt::JoinChoiceTexts(items));
  window.SetListSource(feq, std::make_shared<rt::TextListSource>(std::move(texts)));
  window.Display(feq);
}

// A field equate of 0 is the window itself and keeps five justification choices; the list is
// filled only when the editor has that control.
void LayoutEditorForType(rt::Window& editor, const WinRecord& win) {
  Form form(editor);
  const char* justification = kJustifyFive;
  if (win.feq == 0) {
    WindowLayout(form);
  } else {
    justification = TypeLayout(form, win.type);
  }
  if (const int f = editor.FieldByLabel("?WIN:JUSTIFICATION")) {
    SetChoiceRows(editor, f, justification);
  }
}

// The gradient colours and type are stored as text, so each goes through TextNumber and a blank
// one gives 0; the panel is set but not redisplayed here.
void ShowGradientPreview(rt::Window& editor, const WinRecord& win) {
  const int panel = editor.FieldByLabel("?GRADIENTPANEL");
  if (panel == 0) return;
  editor.Set(panel, prop::kFillColour, TextNumber(win.lower.View()));
  editor.Set(panel, prop::kGradientEndColour, TextNumber(win.upper.View()));
  editor.Set(panel, prop::kGradientType, TextNumber(win.step.View()));
}

// Fills every sample box from the record, so the boxes match a record that was loaded or reset
// without going through a picker.
void ShowColourSamples(rt::Window& editor, const WinRecord& win) {
  ShowGradientPreview(editor, win);
  SetFill(editor, "?BOX1:5", win.angle);
  SetFill(editor, "?BOX1:6", TextNumber(win.lower.View()));
  SetFill(editor, "?BOX1:7", TextNumber(win.upper.View()));
  SetFill(editor, "?BOX5", win.font_color);
  SetFill(editor, "?BOX1", win.text_color);
  SetFill(editor, "?BOX1:2", win.background);
  SetFill(editor, "?BOX1:3", win.selected_text);
  SetFill(editor, "?BOX1:4", win.selected_fill);
}

}  // namespace twiq
