// The control list window, titled "  All Screen Fields": every control of the host window
// with its label, type, text, state and description, on two tabs. "All Fields" filters the
// list by kind and opens the property editor on a row; "Tab Order" reorders the rows and
// writes the order into the settings records. Below the tabs: removal of every setting of the
// window variant, reset of one control to its original values, and Exit.
//
// The code that runs the window (twiqlib/controllist/all_screen_fields.h) addresses its
// controls by the field equates below. The definition binds the filter option to the
// variable named kShowUse (one character) and takes the rows of its two lists from the list
// sources named kFieldsSource and kTabOrderSource (columns: label, type, text, state,
// description).
//
// The definition is built once, on first use, and is read-only afterwards (any thread may
// open it). Icon files are looked for by name; one that is missing leaves its button without
// a picture (or with the display's own), never fails the window.
#ifndef TWIQLIB_WINDOWS_ALL_SCREEN_FIELDS_WINDOW_H_
#define TWIQLIB_WINDOWS_ALL_SCREEN_FIELDS_WINDOW_H_

#include "runtime/window/definition.h"
#include "twiqlib/bindings/export.h"

namespace twiq {

inline constexpr int kFieldListSheet = 1;    // ?SHEET1
inline constexpr int kFieldListAllTab = 2;   // ?TAB1 "All Fields"
inline constexpr int kFieldListShow = 3;     // ?LOC:SHOW, the filter: "A", "P", "E", "B"
inline constexpr int kFieldListShowAll = 4;  // its radios, in this order
inline constexpr int kFieldListShowPrompts = 5;
inline constexpr int kFieldListShowEntries = 6;
inline constexpr int kFieldListShowButtons = 7;
inline constexpr int kFieldListFields = 8;          // ?FIELDS: the filtered rows
inline constexpr int kFieldListEdit = 9;            // ?EDIT
inline constexpr int kFieldListOrderTab = 10;       // ?TAB2 "Tab Order"
inline constexpr int kFieldListTabOrder = 11;       // ?TABORDER: every row, in tab order
inline constexpr int kFieldListUp = 12;             // ?UP
inline constexpr int kFieldListDown = 13;           // ?DOWN
inline constexpr int kFieldListApply = 14;          // ?APPLY
inline constexpr int kFieldListReset = 15;          // ?RESET " Reset List"
inline constexpr int kFieldListResetSelected = 16;  // ?RESETSELECTED " Reset Selected"
inline constexpr int kFieldListExit = 17;           // ?CANCEL "Exit"

inline constexpr char kShowUse[] = "LOC:SHOW";
inline constexpr char kFieldsSource[] = "FIELDS";
inline constexpr char kTabOrderSource[] = "TABORDER";

TWIQ_INTERNAL_API const rt::WindowDefinition& AllScreenFieldsDefinition();

}  // namespace twiq

#endif  // TWIQLIB_WINDOWS_ALL_SCREEN_FIELDS_WINDOW_H_
