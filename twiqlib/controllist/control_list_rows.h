// The rows of the control list window: the edit session's control inventory put into tab
// order, the rows a filter lets through, and moving one row up or down the tab order.
//
// Pure operations on inventories (inventory.h); nothing here touches a window or the file.
#ifndef TWIQLIB_CONTROLLIST_CONTROL_LIST_ROWS_H_
#define TWIQLIB_CONTROLLIST_CONTROL_LIST_ROWS_H_

#include <cstdint>
#include <string_view>

#include "twiqlib/bindings/export.h"
#include "twiqlib/editmode/inventory.h"

namespace twiq {

// Sorts `inventory` by tab order, stably (rows with equal orders keep their order), and
// numbers the rows 1, 2, 3, ... in that order, so that gaps and ties in the stored orders
// become consecutive positions.
TWIQ_INTERNAL_API void NumberTabOrder(ControlInventory& inventory);

// The filter of the field list: 'P' prompts, 'E' entries, 'B' buttons; anything else lets
// every row through (the window's own row included).
TWIQ_INTERNAL_API bool PassesFilter(char show, int32_t type);

// The rows of `inventory` that pass filter `show`, in inventory order.
TWIQ_INTERNAL_API ControlInventory FilterRows(const ControlInventory& inventory, char show);

// Moves the row at 1-based `position` one place towards the top (`delta` -1) or the bottom
// (+1): it swaps tab orders with its neighbour and the inventory is sorted again. Returns the
// row's new position; the position unchanged (and the inventory untouched) when the row is
// first and moves up, is last and moves down, or is no row at all.
// REQUIRES: `inventory` is sorted by tab order (NumberTabOrder).
TWIQ_INTERNAL_API int MoveTabRow(ControlInventory& inventory, int position, int delta);

// Gives every row of `inventory` with field equate `feq` the description `description`, cut
// to the column's 60 characters. Returns whether any row has that field equate.
TWIQ_INTERNAL_API bool SetRowDescription(ControlInventory& inventory, int feq,
                                         std::string_view description);

}  // namespace twiq

#endif  // TWIQLIB_CONTROLLIST_CONTROL_LIST_ROWS_H_
