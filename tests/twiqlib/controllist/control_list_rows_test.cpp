/*
 * Tests the inventory operations behind the control list: NumberTabOrder, FilterRows, MoveTabRow
 * and SetRowDescription. Row builds an entry from a label, a type and a stored order, and Shown
 * flattens an inventory to "LABEL:ORDER" strings, so each case compares a single vector. The cases
 * fix stable sorting with renumbering from 1, filtering by a type letter, swaps with a neighbour
 * and their bounds, and the 60-character cut of descriptions.
 */
#include "twiqlib/controllist/control_list_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace twiq {
namespace {

InventoryEntry Row(std::string label, int32_t type, int32_t order) {
  InventoryEntry e;
  e.label = label;
  e.type = type;
  e.tab_order = order;
  // Uses the label length as feq, which is why SetRowDescription below finds "BB" by feq 2; two
  // labels of the same length would share a feq.
  e.feq = static_cast<int32_t>(label.size());  // distinct enough for these fixtures
  return e;
}

// "LABEL:ORDER" of every row, in inventory order.
std::vector<std::string> Shown(const ControlInventory& inventory) {
  std::vector<std::string> out;
  for (const InventoryEntry& e : inventory) {
    out.push_back(e.label.str() + ":" + std::to_string(e.tab_order));
  }
  return out;
}

TEST(ControlListRowsTest, NumberingSortsStablyAndClosesGapsAndTies) {
  struct Case {
    std::vector<int32_t> stored;  // orders of rows A, B, C, D in inventory order
    std::vector<std::string> expected;
  } cases[] = {
      {{5, 5, 9}, {"A:1", "B:2", "C:3"}},
      {{9, 5, 5}, {"B:1", "C:2", "A:3"}},
      {{0, 7, 3, 7}, {"A:1", "C:2", "B:3", "D:4"}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    ControlInventory inventory;
    for (size_t i = 0; i < c.stored.size(); ++i) {
      inventory.push_back(Row(std::string(1, static_cast<char>('A' + i)), 1, c.stored[i]));
    }
    NumberTabOrder(inventory);
    EXPECT_EQ(Shown(inventory), c.expected);
  }
}

TEST(ControlListRowsTest, EachFilterLetsOnlyItsKindThrough) {
  // The filter results tie 10 to prompts, 8 to the entry and 9 to the button; 'A' and a blank both
  // let every row through.
  const ControlInventory inventory = {
      Row("WINDOW", 0, 1),   Row("?PROMPT1", 10, 2), Row("?ENTRY1", 8, 3), Row("?BUTTON1", 9, 4),
      Row("?STRING1", 1, 5), Row("?PROMPT2", 10, 6), Row("?LIST1", 14, 7),
  };
  struct Case {
    char show;
    std::vector<std::string> expected;
  } cases[] = {
      {'A',
       {"WINDOW:1", "?PROMPT1:2", "?ENTRY1:3", "?BUTTON1:4", "?STRING1:5", "?PROMPT2:6",
        "?LIST1:7"}},
      {'P', {"?PROMPT1:2", "?PROMPT2:6"}},
      {'E', {"?ENTRY1:3"}},
      {'B', {"?BUTTON1:4"}},
      {' ',
       {"WINDOW:1", "?PROMPT1:2", "?ENTRY1:3", "?BUTTON1:4", "?STRING1:5", "?PROMPT2:6",
        "?LIST1:7"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Shown(FilterRows(inventory, c.show)), c.expected) << "filter " << c.show;
  }
}

TEST(ControlListRowsTest, MovesSwapPositionsWithTheNeighbourOnly) {
  const ControlInventory start = {Row("W", 0, 1), Row("A", 1, 2), Row("B", 1, 3), Row("C", 1, 4),
                                  Row("D", 1, 5)};
  struct Case {
    std::vector<std::pair<int, int>> moves;  // (position, delta), each from the last result
    int last_position;
    std::vector<std::string> expected;
  } cases[] = {
      {{{1, -1}}, 1, {"W:1", "A:2", "B:3", "C:4", "D:5"}},  // the first row cannot go up
      {{{5, +1}}, 5, {"W:1", "A:2", "B:3", "C:4", "D:5"}},  // nor the last one down
      {{{0, +1}}, 0, {"W:1", "A:2", "B:3", "C:4", "D:5"}},  // no row selected
      {{{4, -1}, {3, -1}}, 2, {"W:1", "C:2", "A:3", "B:4", "D:5"}},
      {{{2, +1}, {3, +1}, {4, +1}}, 5, {"W:1", "B:2", "C:3", "D:4", "A:5"}},
  };
  for (const Case& c : cases) {
    ControlInventory inventory = start;
    int position = 0;
    for (auto [from, delta] : c.moves) position = MoveTabRow(inventory, from, delta);
    EXPECT_EQ(position, c.last_position);
    EXPECT_EQ(Shown(inventory), c.expected);
  }
}

TEST(ControlListRowsTest, DescriptionsAreCutToTheColumnWidth) {
  ControlInventory inventory = {Row("A", 1, 1), Row("BB", 1, 2)};
  const std::string long_text(75, 'x');
  // feq 2 belongs to "BB", the second row; its 75 characters are stored as 60 and the other row
  // stays blank. A feq that no row has, such as 7, returns false.
  EXPECT_TRUE(SetRowDescription(inventory, 2, long_text));
  EXPECT_EQ(inventory[1].description.str(), std::string(60, 'x'));
  EXPECT_TRUE(inventory[0].description.IsBlank());
  EXPECT_FALSE(SetRowDescription(inventory, 7, "none"));
}

}  // namespace
}  // namespace twiq
