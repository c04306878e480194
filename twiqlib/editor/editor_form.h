// The property editor's form: filling it from the record, the font page, the cursor list, the
// colour and file pickers, the reset to the original values and the recall key.
//
// All of them work on the open editor window of `s` and the thread's WIN buffer.
// Thread safety: the editor's thread only.
#ifndef TWIQLIB_EDITOR_EDITOR_FORM_H_
#define TWIQLIB_EDITOR_EDITOR_FORM_H_

#include "twiqlib/bindings/export.h"
#include "twiqlib/editor/editor_state.h"

namespace twiq {

// Redisplays every control from the record, except while the window checks its controls
// (accept-all mode). Text being typed into the focused control is taken into the record first.
TWIQ_INTERNAL_API void RefreshEditor(EditorState& s);

// Hides the width spin for the width kinds Full (0) and Default (1) and shows it for an
// explicit width (2); the same for the height.
TWIQ_INTERNAL_API void ShowSizeSpins(EditorState& s);

// The font page from WIN:FONTSTYLE, WIN:TYPEFACE and WIN:FONTCOLOR, then the sample.
TWIQ_INTERNAL_API void LoadFontTab(EditorState& s);
// WIN:FONTSTYLE from the four style boxes: strikeout 4000h, underline 2000h, bold weight 700
// (else weight 0), italic 1000h; then the sample.
TWIQ_INTERNAL_API void ComposeFontStyle(EditorState& s);
// Copies the form into the record and shows "AaBbÔôßÿ" in the chosen face, size, style,
// colour and character set.
TWIQ_INTERNAL_API void ShowFontSample(EditorState& s);

// Selects the row of the cursor list whose code is WIN:CURSOR (none when no row has it).
TWIQ_INTERNAL_API void PositionCursorList(EditorState& s);
// WIN:CURSOR from the selected row of the cursor list; a list without a selection leaves it.
TWIQ_INTERNAL_API void TakeCursorFromList(EditorState& s);

// The file picker of "?LOOKUPFILE" (icon) or "?LOOKUPFILE:2" (wallpaper), and the colour
// picker of a "?BUTTON3..." or "?BUTTON8" button. False when `feq` is none of them.
TWIQ_INTERNAL_API bool RunPicker(EditorState& s, int feq);

// Replaces the record by the control's TWIQ_ORIGINAL record, keeping its UID, marker, field
// equate and order, and refills the form. Nothing is written; nothing happens when there is
// no original record.
TWIQ_INTERNAL_API void ResetFromOriginal(EditorState& s);

// Copies the field bound to the focused control from the HistoryRecord into the record and
// redisplays the form; a control bound to no field copies nothing.
TWIQ_INTERNAL_API void RecallField(EditorState& s);

// Copies field `name` ("WIN:STEP" or "STEP") of `from` into `to`; false for an unknown name.
TWIQ_INTERNAL_API bool CopyRecordField(std::string_view name, const WinRecord& from, WinRecord& to);

}  // namespace twiq

#endif  // TWIQLIB_EDITOR_EDITOR_FORM_H_
