// UpdateScreenControlProperties: the property editor, a modal form in which the user sees and
// changes the settings record of one control of one window variant (or of the window itself).
//
// The caller sets ThreadRequest (1 insert, 2 change, 3 delete; anything else lets the editor
// choose between insert and change by whether the record exists) and reads ThreadResponse
// afterwards: 1 when the record was saved (or deleted), 2 when the user cancelled. After a
// save the thread's WIN buffer holds the record as written, so the caller can apply it to the
// live control or read its description without reading the file again. The editor never
// changes the live control itself.
//
// REQUIRES: called on `host`'s owner thread (a runtime thread); LocateSettingsFile has named
// the settings file. Positions are read from `host` in its current unit: callers set its
// Pixels property to 0 (dialog units) first.
#ifndef TWIQLIB_EDITOR_PROPERTY_EDITOR_H_
#define TWIQLIB_EDITOR_PROPERTY_EDITOR_H_

#include <string_view>

#include "runtime/window/window.h"
#include "twiqlib/bindings/export.h"

namespace twiq {

// The editor on control `feq` of `host` (0: the window, labelled "WINDOW"), labelled `label`,
// in the variant (`procedure`, `marker`).
TWIQ_INTERNAL_API void UpdateScreenControlProperties(int feq, rt::Window& host,
                                                     std::string_view label,
                                                     std::string_view marker,
                                                     std::string_view procedure);

}  // namespace twiq

#endif  // TWIQLIB_EDITOR_PROPERTY_EDITOR_H_
