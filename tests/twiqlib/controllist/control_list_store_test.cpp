/*
 * Tests WriteTabOrder and RemoveVariantSettings against the settings file that SettingsFileFixture
 * provides. Records are added with RecordFor, and Keys, Records and Find read the file back, so
 * each test sees exactly which records changed. The last test holds the file in a transaction on a
 * second handle: both calls then fail, each with one message box, and change nothing, and both
 * succeed once the handle lets go.
 */
#include "twiqlib/controllist/control_list_store.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/twiqlib/engine/engine_test_util.h"

namespace twiq {
namespace {

using testing::RecordFor;

class ControlListStoreTest : public testing::SettingsFileFixture {
 protected:
  // "PROCEDURE/MARKER/LABEL" of every record, in the order they were added.
  std::vector<std::string> Keys() const {
    std::vector<std::string> out;
    for (const WinRecord& r : Records()) {
      out.push_back(r.procedure_name.str() + "/" + r.unique_marker.str() + "/" +
                    r.control_label.str());
    }
    return out;
  }
};

TEST_F(ControlListStoreTest, TabOrderGoesToTheRecordOfEachUidAndMissingOnesArePassedOver) {
  const uint32_t window = Add(RecordFor("Main", "FLAT", "WINDOW", 0, 5));
  const uint32_t entry = Add(RecordFor("Main", "FLAT", "?ENTRY1", 1, 5));
  const uint32_t button = Add(RecordFor("Main", "FLAT", "?BUTTON1", 2, 9));
  // Shares label and order with the FLAT button but has its own uid; keeping its 9 shows that
  // writes go by uid, not by label.
  const uint32_t other = Add(RecordFor("Main", "COLORS", "?BUTTON1", 2, 9));
  ControlInventory inventory(4);
  inventory[0].uid = static_cast<int32_t>(button);
  inventory[0].tab_order = 1;
  // Having no record for 777 does not make WriteTabOrder fail; the other three records still get
  // their orders.
  inventory[1].uid = 777;  // its record is gone
  inventory[1].tab_order = 2;
  inventory[2].uid = static_cast<int32_t>(window);
  inventory[2].tab_order = 3;
  inventory[3].uid = static_cast<int32_t>(entry);
  inventory[3].tab_order = 4;

  EXPECT_TRUE(WriteTabOrder(inventory));

  std::map<uint32_t, int32_t> orders;
  // Keyed by uid, so the comparison does not depend on the order of records in the file.
  for (const WinRecord& r : Records()) orders[r.uid] = r.order;
  EXPECT_EQ(orders,
            (std::map<uint32_t, int32_t>{{window, 3}, {entry, 4}, {button, 1}, {other, 9}}));
}

TEST_F(ControlListStoreTest, RemovalTakesTheVariantInAnyCaseAndNothingElse) {
  for (const char* label : {"WINDOW", "?ENTRY1", "?BUTTON1"}) {
    Add(RecordFor("Main", "TWIQ_ORIGINAL", label, 0, 0));
  }
  Add(RecordFor("Main", "FLAT", "WINDOW", 0, 0));
  // The procedure and marker differ in case, and a duplicate follows. All of these go, while
  // FLATTER, FLA, COLORS, Other and Mainly stay. The match is therefore on whole fields without
  // regard to case, and the trailing space in "flat " does not prevent it.
  Add(RecordFor("MAIN", "flat", "?ENTRY1", 1, 1));
  Add(RecordFor("main", "Flat", "?BUTTON1", 2, 2));
  Add(RecordFor("Main", "FLAT", "?BUTTON1", 2, 2));  // a duplicate, as two stations may add
  Add(RecordFor("Main", "FLATTER", "?ENTRY1", 1, 1));
  Add(RecordFor("Main", "FLA", "?ENTRY1", 1, 1));
  Add(RecordFor("Main", "COLORS", "?ENTRY1", 1, 1));
  Add(RecordFor("Other", "FLAT", "?ENTRY1", 1, 1));
  Add(RecordFor("Mainly", "FLAT", "?ENTRY1", 1, 1));

  EXPECT_TRUE(RemoveVariantSettings("flat ", "MAIN"));

  EXPECT_EQ(Keys(), (std::vector<std::string>{
                        "Main/TWIQ_ORIGINAL/WINDOW", "Main/TWIQ_ORIGINAL/?ENTRY1",
                        "Main/TWIQ_ORIGINAL/?BUTTON1", "Main/FLATTER/?ENTRY1", "Main/FLA/?ENTRY1",
                        "Main/COLORS/?ENTRY1", "Other/FLAT/?ENTRY1", "Mainly/FLAT/?ENTRY1"}));

  // The design-time records are never a variant to remove.
  EXPECT_TRUE(RemoveVariantSettings("twiq_original", "Main"));
  // Still the eight records left by the first removal.
  EXPECT_EQ(Keys().size(), 8u);
}

// While another station holds the file in a transaction longer than the wait, neither the
// tab order nor the removal writes anything, and each says so once; afterwards both go through.
TEST_F(ControlListStoreTest, ABusyFileGetsAllOrNothingAndOneWarning) {
  const uint32_t entry = Add(RecordFor("Main", "FLAT", "?ENTRY1", 1, 1));
  const uint32_t button = Add(RecordFor("Main", "FLAT", "?BUTTON1", 2, 2));
  ControlInventory inventory(2);
  inventory[0].uid = static_cast<int32_t>(button);
  inventory[0].tab_order = 1;
  inventory[1].uid = static_cast<int32_t>(entry);
  inventory[1].tab_order = 2;

  std::vector<std::string> boxes;
  // Collects each caption and answers with the default button, so no box waits for a user.
  MessageBoxHandler previous = SetMessageBoxHandler([&](const MessageBoxRequest& r) {
    boxes.push_back(r.caption);
    return r.default_button;
  });
  {
    rt::keyfile::File other_station(WinDeclaration());
    WinRecord buffer;
    other_station.Bind(RecordBytes(buffer));
    // A second handle opens the file shared and begins a transaction, which it holds while both
    // calls below run.
    ASSERT_EQ(other_station.Open(rt::keyfile::kModeShared), rt::keyfile::kOk);
    ASSERT_EQ(other_station.Begin(1), rt::keyfile::kOk);
    EXPECT_FALSE(WriteTabOrder(inventory));
    EXPECT_FALSE(RemoveVariantSettings("FLAT", "Main"));
    other_station.Rollback();
    other_station.Close();
  }
  // One box per call, and both stored orders unchanged: the write is all or nothing.
  EXPECT_EQ(boxes, (std::vector<std::string>{"Update Operation Error", "Delete Operation Error"}));
  EXPECT_EQ(Find("Main", "FLAT", "?ENTRY1").order, 1);
  EXPECT_EQ(Find("Main", "FLAT", "?BUTTON1").order, 2);

  boxes.clear();
  EXPECT_TRUE(WriteTabOrder(inventory));
  EXPECT_EQ(Find("Main", "FLAT", "?BUTTON1").order, 1);
  EXPECT_EQ(Find("Main", "FLAT", "?ENTRY1").order, 2);
  EXPECT_TRUE(RemoveVariantSettings("FLAT", "Main"));
  EXPECT_TRUE(Keys().empty());
  EXPECT_TRUE(boxes.empty());
  // Puts back the handler that was in place before, so later tests get it unchanged.
  SetMessageBoxHandler(std::move(previous));
}

}  // namespace
}  // namespace twiq
