// AllScreenFields: the control list and tab order window, opened from edit mode's pop-up
// menu ("Full Field List/Tab Order").
//
// It shows every control of the host window as the edit session's inventory lists it and
// lets the user filter the list by kind, open the property editor on a control, change the
// tab order and write it into the settings records, reset one control to its original
// values, or remove every setting of the window variant. It runs modally on the host thread
// and returns when its window closes, with ThreadResponse 2.
//
// On return the inventory is sorted by tab order and numbered 1, 2, 3, ... as the user left
// it (moves that were not applied stay in the inventory but not in the file), and carries the
// descriptions as last saved in the editor or reset.
//
// Thread safety: the host window's owner thread, which is the edit-mode thread.
#ifndef TWIQLIB_CONTROLLIST_ALL_SCREEN_FIELDS_H_
#define TWIQLIB_CONTROLLIST_ALL_SCREEN_FIELDS_H_

#include <functional>
#include <string_view>

#include "runtime/window/window.h"
#include "twiqlib/bindings/export.h"
#include "twiqlib/editmode/inventory.h"

namespace twiq {

// How the window opens the property editor: on control `feq` of `host`, labelled `label`, for
// variant (`procedure`, `marker`); it reports through ThreadResponse and, on 1 (completed),
// leaves the saved record in the WIN buffer.
using PropertyEditorCall = std::function<void(int feq, rt::Window& host, std::string_view label,
                                              std::string_view marker, std::string_view procedure)>;

// Runs the window over `inventory` (changed in place) of `host`, for variant (`procedure`,
// `marker`), with the library's property editor.
// REQUIRES: LocateSettingsFile has named the settings file; the host's Pixels property is 0
// (records hold dialog units).
TWIQ_INTERNAL_API void AllScreenFields(ControlInventory& inventory, rt::Window& host,
                                       std::string_view marker, std::string_view procedure);

// The same with another editor (tests give one that plays the user's Save or Cancel).
TWIQ_INTERNAL_API void AllScreenFields(ControlInventory& inventory, rt::Window& host,
                                       std::string_view marker, std::string_view procedure,
                                       const PropertyEditorCall& editor);

}  // namespace twiq

#endif  // TWIQLIB_CONTROLLIST_ALL_SCREEN_FIELDS_H_
