// A settings file that holds damaged records or two records for one control: the window is
// still customised from every sound record, the same record of a control is used by every
// reader and writer, and a damaged record is reported, never silently dropped.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "runtime/window/property_codes.h"
#include "twiqlib/bindings/message_box.h"
#include "twiqlib/editmode/inventory.h"
#include "twiqlib/engine/capture.h"
#include "twiqlib/engine/set_window_controls.h"
#include "window_test_fixture.h"

namespace twiq {
namespace {

namespace prop = rt::prop;
using testing::kProcedure;

class DamagedRecordsTest : public testing::ControlWindowTest {
 protected:
  // Cuts the stored image of the record with `uid` to one byte, as a damaged disk might.
  void Damage(uint32_t uid) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(FileName().c_str(), &db), SQLITE_OK);
    const std::string sql =
        "UPDATE twiq_records SET image = x'00' WHERE id = (SELECT id FROM "
        "twiq_records WHERE c0_4 = " +
        std::to_string(uid) + ")";
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
    sqlite3_free(error);
    sqlite3_close(db);
  }
};

// Collects the texts of the message boxes shown while alive.
class Boxes {
 public:
  Boxes() {
    previous_ = SetMessageBoxHandler([this](const MessageBoxRequest& request) {
      texts_.push_back(request.caption + ": " + request.text);
      return request.default_button;
    });
  }
  ~Boxes() { SetMessageBoxHandler(std::move(previous_)); }
  const std::vector<std::string>& texts() const { return texts_; }

 private:
  MessageBoxHandler previous_;
  std::vector<std::string> texts_;
};

TEST_F(DamagedRecordsTest, ADamagedRecordIsSkippedWithOneWarningAndTheOthersApply) {
  rt::Window& w = Open();
  const char* labels[] = {"?PROMPT1", "?SPIN1", "?TESTENTRY"};
  std::vector<uint32_t> uids;
  for (const char* label : labels) {
    WinRecord r = Customised(w, label, 1);
    r.x = 77;
    uids.push_back(Add(r));
  }
  WinRecord extra = Customised(w, "?STRING1", 1);
  extra.x = 77;
  uids.push_back(Add(extra));
  Damage(uids[0]);  // ?PROMPT1: first in label order
  Damage(uids[1]);  // ?SPIN1
  rt::Window& again = Open();
  Boxes boxes;
  Customise(again);
  ASSERT_EQ(boxes.texts().size(), 1u) << "one warning for the window";
  EXPECT_NE(boxes.texts()[0].find("damaged and was skipped"), std::string::npos)
      << boxes.texts()[0];
  EXPECT_NE(boxes.texts()[0].find(FileName()), std::string::npos) << "names the file";
  again.Set(0, prop::kPixels, 0);
  for (const char* label : {"?TESTENTRY", "?STRING1"}) {
    EXPECT_EQ(again.Get(Feq(again, label), prop::kXPos).AsInt(), 77) << label;
  }
  EXPECT_NE(again.Get(Feq(again, "?PROMPT1"), prop::kXPos).AsInt(), 77);
}

TEST_F(DamagedRecordsTest, TwoRecordsForOneControlAreReadAndWrittenAsTheFirst) {
  rt::Window& w = Open();
  WinRecord first = Customised(w, "?PROMPT1", 3);
  first.x = 40;
  WinRecord second = first;
  second.x = 90;
  second.order = 1;
  const uint32_t first_uid = Add(first);
  const uint32_t second_uid = Add(second);
  rt::Window& shown = Open();
  Customise(shown);
  shown.Set(0, prop::kPixels, 0);
  EXPECT_EQ(shown.Get(Feq(shown, "?PROMPT1"), prop::kXPos).AsInt(), 40) << "the first applies";
  EXPECT_EQ(shown.focus(), Feq(shown, "?PROMPT1"));

  // Edit mode finds the same one and adds none.
  ControlInventory inventory;
  BuildControlInventory(inventory, shown, "FLAT", kProcedure);
  const InventoryEntry* entry = FindInventoryEntry(inventory, Feq(shown, "?PROMPT1"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->uid, static_cast<int32_t>(first_uid));
  int prompts = 0;
  for (const WinRecord& r : Records()) {
    if (r.unique_marker.SameAs("FLAT") && r.control_label.SameAs("?PROMPT1")) ++prompts;
  }
  EXPECT_EQ(prompts, 2);
  EXPECT_NE(first_uid, second_uid);
}

}  // namespace
}  // namespace twiq
