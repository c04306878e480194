// The property editor's lists built at run time: the mouse cursors a control may take (the
// cursor table CURS), the font families of the display (the process-wide font table FQUE),
// and the type name that heads the editor's title.
//
// Thread safety: a CursorTable belongs to one editor. The font table is shared by every
// editor of the process and guarded: FillFontList replaces it as a whole, readers take a
// consistent copy.
#ifndef TWIQLIB_EDITOR_PICKLISTS_H_
#define TWIQLIB_EDITOR_PICKLISTS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/window/window.h"
#include "twiqlib/bindings/export.h"
#include "twiqlib/store/fixed_string.h"

namespace twiq {

struct CursorRow {
  FixedString<20> name;    // CURS:NAME, what the list shows
  FixedString<40> equate;  // CURS:EQUATE, the WIN:CURSOR value: blank or a 4-byte code
};
using CursorTable = std::vector<CursorRow>;

// Empties `table` and fills it with the 17 cursors, "Default" (blank) first, then the
// runtime's standard cursors by the codes its Cursor property takes and returns.
TWIQ_INTERNAL_API void FillCursorList(CursorTable& table);

// The 1-based row whose equate equals `cursor` (trailing spaces ignored); 0 when none does.
TWIQ_INTERNAL_API int FindCursorRow(const CursorTable& table, std::string_view cursor);

// One row of the font table: a face name (at most 31 characters), listed once.
struct FontRow {
  std::string face_name;
  bool fixed_pitch = false;
  std::string style;  // the style of the family's representative file
};

// Empties the font table and fills it with the TrueType families the display offers, in
// face-name order, each face once. `host` is the window whose display is asked; every window
// of this runtime shares one font configuration.
TWIQ_INTERNAL_API void FillFontList(const rt::Window& host);

// A copy of the font table's face names, in table order.
TWIQ_INTERNAL_API std::vector<std::string> FontFaceNames();

// The 1-based row of the font table whose face name equals `face` (ASCII case and trailing
// spaces ignored); 0 when none does.
TWIQ_INTERNAL_API int FindFontRow(std::string_view face);

// The name of control type `type` for the editor's title; "" when the code has none (the
// window 0, sheets 37, tabs 38 and any unknown code).
TWIQ_INTERNAL_API std::string EditorTypeName(int32_t type);

}  // namespace twiq

#endif  // TWIQLIB_EDITOR_PICKLISTS_H_
