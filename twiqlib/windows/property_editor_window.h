// UPDATESCREENCONTROLPROPERTIES: the property editor's window, "Form WindowControls" until the
// editor gives it its title. A sheet of six tabs ("General", "Extra", "Color", "Help",
// "Position", "Font") above "&Reset", "&Save" and "&Cancel"; 300 by 223 dialog units of Arial
// 8 point, resizable.
//
// Every data control is bound to the record field whose name it bears: "?WIN:TEXTCOLOR" to
// the variable "WIN:TEXTCOLOR", and the second and third controls of one field ("?WIN:STEP:2",
// "?WIN:FONTSIZE:2") to the same variable. EditorBindings binds all 79 fields of a record and
// the editor's own variables. Prompts are labelled after their control: "?WIN:ICON:PROMPT";
// the justification prompt is "?WIN:OFFSET:PROMPT:2" and the gradient prompts carry ":2".
//
// Controls that only some control types need start hidden; the editor's layout step shows
// and moves them. The definition is built once, on first use, and is read-only afterwards.
#ifndef TWIQLIB_WINDOWS_PROPERTY_EDITOR_WINDOW_H_
#define TWIQLIB_WINDOWS_PROPERTY_EDITOR_WINDOW_H_

#include <cstdint>
#include <cstring>

#include "runtime/window/definition.h"
#include "twiqlib/bindings/export.h"
#include "twiqlib/store/win_record.h"

namespace twiq {

// The editor's variables besides the record: the information line and the font page's four
// style check boxes (1 set, 0 cleared).
struct EditorFormVars {
  char info_message[100];
  int32_t strikeout = 0;
  int32_t underline = 0;
  int32_t bold = 0;
  int32_t italic = 0;
  EditorFormVars() { std::memset(info_message, ' ', sizeof info_message); }
};

// Binds "WIN:<FIELD>" for every field of `win`, "INFOMESSAGE", "BSTRIKEOUT", "BUNDERLINE",
// "BBOLD" and "BITALIC". Both must outlive the window.
TWIQ_INTERNAL_API rt::VarBindings EditorBindings(WinRecord& win, EditorFormVars& vars);

TWIQ_INTERNAL_API const rt::WindowDefinition& PropertyEditorWindowDefinition();

// Choice strings of the definition's lists, and the justification sets the layout picks from.
inline constexpr char kLayoutChoices[] = "Default|#0|Left to Right|#1|Right to Left|#2";
inline constexpr char kFrameTypeChoices[] = "Single|#0|Double|#1|Resizable|#2|None|#3|";
inline constexpr char kCaseChoices[] = "Default|#0|Uppercase|#1|Capitalize|#2";
inline constexpr char kEntryModeChoices[] = "Default|#0|Insert|#1|Overwrite|#2";
inline constexpr char kFontSizeChoices[] = "8|9|10|11|12|14|16|18|20|22|24|26|28|36|48|72";
inline constexpr char kCharsetChoices[] =
    "ANSI|#0|DEFAULT|#1|SYMBOL|#2|MAC|#77|SHIFTJIS|#128|HANGEUL|#129|JOHAB|#130|GB2312|#134|"
    "CHINESEBIG5|#136|GREEK|#161|TURKISH|#162|HEBREW|#177|ARABIC|#178|BALTIC|#186|CYRILLIC|#204|"
    "THAI|#222|EASTEUROPE|#238|OEM|#255";
inline constexpr char kGradientChoices[] =
    "Off|#0|Vertical|#1|Horizontal|#2|Vertical Cylinder|#3|Horizontal Cylinder|#4|"
    "Diagonal Top Left|#5|Diagonal Bottom Left|#6|Diagonal Top Right|#7|Diagonal Bottom Right|#8";
inline constexpr char kJustifyFive[] =
    "Default|#0|Left Justified|#1|Right Justified|#2|Centered|#3|Decimal|#4";
inline constexpr char kJustifyFour[] =
    "Default|#0|Left Justified|#1|Right Justified|#2|Centered|#3";
inline constexpr char kJustifyThree[] = "Default|#0|Left Justified|#1|Right Justified|#2";

}  // namespace twiq

#endif  // TWIQLIB_WINDOWS_PROPERTY_EDITOR_WINDOW_H_
