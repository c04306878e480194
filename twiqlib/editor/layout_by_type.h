// Laying the property editor's one window out for the kind of control it edits: fields that
// make no sense for the kind are hidden, the ones only some kinds need are shown and moved into
// the gaps, prompts are retitled, and the justification list gets the choices the kind takes.
// Also the live control's position and size copied into the record, and the colour samples.
//
// Thread safety: the editor's thread only (the windows belong to it).
#ifndef TWIQLIB_EDITOR_LAYOUT_BY_TYPE_H_
#define TWIQLIB_EDITOR_LAYOUT_BY_TYPE_H_

#include <string_view>

#include "runtime/window/window.h"
#include "twiqlib/bindings/export.h"
#include "twiqlib/store/win_record.h"

namespace twiq {

// Copies the position, size and the width and height kinds of control `feq` of `host` (0: the
// window) into `win`, in the host's current unit. A kind is 1 when the control takes its
// default size, else 2 when the size is not 0, else 0 when the control is Full; otherwise the
// record's kind stays.
TWIQ_INTERNAL_API void ReadLivePosition(const rt::Window& host, int feq, WinRecord& win);

// Shows, hides, moves and retitles the controls of the editor window `editor` for the record
// `win`: the window's own layout when win.feq is 0, else the layout of win.type (a type
// without a layout of its own keeps the default). Sets the justification choices.
TWIQ_INTERNAL_API void LayoutEditorForType(rt::Window& editor, const WinRecord& win);

// Fills every colour sample box of `editor` from `win`, and the gradient preview.
TWIQ_INTERNAL_API void ShowColourSamples(rt::Window& editor, const WinRecord& win);
// The gradient preview from the record's gradient type and its two colours (text fields read
// as numbers; blank is 0).
TWIQ_INTERNAL_API void ShowGradientPreview(rt::Window& editor, const WinRecord& win);

// Replaces the rows of drop list `feq` by those of `choices` (a choice string, values after
// "#"), with their values. A malformed string changes nothing.
TWIQ_INTERNAL_API void SetChoiceRows(rt::Window& window, int feq, std::string_view choices);

// A text field's number: its leading decimal digits with an optional sign; 0 when blank.
TWIQ_INTERNAL_API int64_t TextNumber(std::string_view text);

}  // namespace twiq

#endif  // TWIQLIB_EDITOR_LAYOUT_BY_TYPE_H_
