// The page engine of the processed-controls browser: fills the page (at most VisibleRows rows
// of the list) from the view, scrolls it by a row, a page or to either end, rebuilds it after
// an edit, locates a row by key value, keeps the scroll thumb in step through a table of 100
// label values, and copies between page rows and the thread's WIN record buffer.
//
// Invariant after every operation: the page is a contiguous stretch of the view, in view
// order, at most VisibleRows long (read afresh from the list each time); the current row is
// 0 exactly when the page is empty; Change and Delete are disabled exactly when it is empty
// (as of the last reload). Scrolling by one row reads one record; a page move reads at most a
// page; nothing ever reads the whole view except the two ends read by BuildThumbTable.
//
// A read error other than the end of the view shows warning 35 and posts close-window to the
// browser; a filter or view that does not open shows warning 36 and the engine carries on.
//
// Thread safety: the browser's thread only (the state, the view and the WIN buffer are its).
#ifndef TWIQLIB_BROWSER_PAGE_ENGINE_H_
#define TWIQLIB_BROWSER_PAGE_ENGINE_H_

#include <cstdint>
#include <string_view>

#include "twiqlib/bindings/export.h"
#include "twiqlib/browser/browse_state.h"

namespace twiq {

// The type name a row shows for a control type code: the names of the type codes 1 to 21,
// 33, 34, 40 and 128; empty for every other code (the window record 0, sheets, tabs, 39).
TWIQ_INTERNAL_API std::string_view BrowseTypeName(int32_t type);

// Rows the list shows at its height (at least 1).
TWIQ_INTERNAL_API int VisibleRows(const BrowseState& s);

TWIQ_INTERNAL_API void FillRows(BrowseState& s);
TWIQ_INTERNAL_API void RecordToRow(BrowseState& s);
TWIQ_INTERNAL_API void RowToRecord(BrowseState& s);
TWIQ_INTERNAL_API void ResetView(BrowseState& s);
// Rebuilds the page in s.ps.reload_mode (see PageState); the mode returns to 0.
TWIQ_INTERNAL_API void ReloadPage(BrowseState& s);
// Positions the view in s.ps.locate_mode and rebuilds the page around the record found.
TWIQ_INTERNAL_API void LocateRow(BrowseState& s);
// The page part of the browser's refresh: reloads when the marker or the procedure changed or
// s.refresh_forced is set, else only copies the current row into the WIN buffer.
TWIQ_INTERNAL_API void ResetIfChanged(BrowseState& s);
TWIQ_INTERNAL_API void SyncCurrentRow(BrowseState& s);
TWIQ_INTERNAL_API void BuildThumbTable(BrowseState& s);
TWIQ_INTERNAL_API void PostNewSelectionOnce(BrowseState& s);

// Event handlers of the list: scroll events 03h to 08h, thumb released (14h), new selection
// (02h), and a typed character for the incremental locator (KeyChar()).
TWIQ_INTERNAL_API void HandleScroll(BrowseState& s, int event);
TWIQ_INTERNAL_API void HandleThumb(BrowseState& s);
// The page part of the new-selection handling; true when the browser must refresh.
TWIQ_INTERNAL_API bool HandleNewSelection(BrowseState& s);
TWIQ_INTERNAL_API void LocateByChar(BrowseState& s, int keychar);

// Shorthands that set the mode and run the operation.
inline void ReloadPage(BrowseState& s, int mode) {
  s.ps.reload_mode = mode;
  ReloadPage(s);
}
inline void LocateRow(BrowseState& s, int mode) {
  s.ps.locate_mode = mode;
  LocateRow(s);
}

}  // namespace twiq

#endif  // TWIQLIB_BROWSER_PAGE_ENGINE_H_
