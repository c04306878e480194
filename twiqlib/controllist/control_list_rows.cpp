/*
 * Works on inventories only. NumberTabOrder sorts and renumbers, FilterRows copies the rows that
 * PassesFilter lets through, MoveTabRow swaps a row with its neighbour, and SetRowDescription
 * updates rows by field equate. MoveTabRow relies on the sorted order that NumberTabOrder leaves.
 */
#include "twiqlib/controllist/control_list_rows.h"

#include <algorithm>
#include <utility>

namespace twiq {

namespace {

// Control type codes of prompts, entries and buttons, the same codes that ShowsText lists.
constexpr int32_t kPromptType = 10;
constexpr int32_t kEntryType = 8;
constexpr int32_t kButtonType = 9;

void SortByTabOrder(ControlInventory& inventory) {
  std::stable_sort(
      inventory.begin(), inventory.end(),
      [](const InventoryEntry& a, const InventoryEntry& b) { return a.tab_order < b.tab_order; });
}

}  // namespace

void NumberTabOrder(ControlInventory& inventory) {
  SortByTabOrder(inventory);
  int32_t position = 0;
  // Example: stored orders 5, 5, 9 keep their order in the stable sort and become 1, 2, 3.
  for (InventoryEntry& e : inventory) e.tab_order = ++position;
}

bool PassesFilter(char show, int32_t type) {
  switch (show) {
    case 'P':
      return type == kPromptType;
    case 'E':
      return type == kEntryType;
    case 'B':
      return type == kButtonType;
    default:
      return true;
  }
}

ControlInventory FilterRows(const ControlInventory& inventory, char show) {
  ControlInventory rows;
  for (const InventoryEntry& e : inventory) {
    if (PassesFilter(show, e.type)) rows.push_back(e);
  }
  return rows;
}

int MoveTabRow(ControlInventory& inventory, int position, int delta) {
  const int count = static_cast<int>(inventory.size());
  const int target = position + delta;
  // Example: with 4 rows, position 1 and delta -1 give target 0, so 1 comes back untouched.
  if (position < 1 || position > count || target < 1 || target > count) return position;
  InventoryEntry& moved = inventory[static_cast<size_t>(position - 1)];
  InventoryEntry& passed = inventory[static_cast<size_t>(target - 1)];
  std::swap(moved.tab_order, passed.tab_order);
  // Both entries now hold each other's place in the order; swapping them keeps the inventory
  // sorted even where the stored orders were not consecutive.
  std::swap(moved, passed);
  SortByTabOrder(inventory);
  return target;
}

bool SetRowDescription(ControlInventory& inventory, int feq, std::string_view description) {
  bool found = false;
  for (InventoryEntry& e : inventory) {
    if (e.feq != feq) continue;
    // substr keeps a description shorter than 60 characters whole.
    e.description = description.substr(0, 60);
    found = true;
  }
  return found;
}

}  // namespace twiq
