// The control list window driven by the scripted user on a small host window, with an editor
// that plays the user's Save or Cancel.
#include "twiqlib/controllist/all_screen_fields.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/display/headless/headless_display.h"
#include "runtime/display/headless/robot.h"
#include "runtime/event/accept.h"
#include "runtime/event/keycodes.h"
#include "runtime/event/runtime_thread.h"
#include "runtime/window/definition.h"
#include "runtime/window/definition_builder.h"
#include "runtime/window/list_layout.h"
#include "runtime/window/list_rows.h"
#include "runtime/window/property_codes.h"
#include "runtime/window/window_registry.h"
#include "tests/twiqlib/engine/engine_test_util.h"
#include "twiqlib/editmode/thread_cells.h"
#include "twiqlib/store/thread_context.h"
#include "twiqlib/windows/all_screen_fields_window.h"

namespace twiq {
namespace {

using rt::ControlType;
using rt::Def;
using rt::MouseButton;
using testing::RecordFor;

// The procedure and variant marker under which Start stores the records and which Program hands to
// the inventory, the list and the editor; the editor call strings below expect them as "FLAT
// Orders".
constexpr char kProcedure[] = "Orders";
constexpr char kMarker[] = "FLAT";

// A function-local static, so the definition is built once and shared by every test's program
// thread; its three controls give the list the rows ?PROMPT1, ?NAME and ?OK beside WINDOW.
const rt::WindowDefinition& HostDefinition() {
  static const rt::WindowDefinition def =
      rt::WindowDef("Orders$Window", "Orders")
          .At(10, 10)
          .Size(200, 100)
          .Font("MS Sans Serif", 8)
          .Controls({
              Def("?PROMPT1", ControlType::kPrompt).At(4, 4).Size(40, 10).Text("Name:"),
              Def("?NAME", ControlType::kEntry).At(48, 4).Size(80, 12).Picture("@s20"),
              Def("?OK", ControlType::kButton).At(140, 80).Size(50, 14).Text("&OK"),
          });
  return def;
}

// What the editor was asked, and how it answers.
struct EditorScript {
  // Guards the fields below: the test thread sets save and description and reads calls, while the
  // editor callback on the program thread appends to calls and reads the other two.
  std::mutex mu;
  bool save = false;
  std::string description;
  std::vector<std::string> calls;  // "feq label marker procedure request"
};

class AllScreenFieldsTest : public testing::SettingsFileFixture {
 protected:
  // The headless display is installed, and the robot built over it, before any program thread
  // starts, so every window Program builds lands on this display.
  void SetUp() override {
    SettingsFileFixture::SetUp();
    display_ = std::make_shared<rt::HeadlessDisplay>(rt::HeadlessDisplay::Options{});
    rt::SetDisplay(display_);
    robot_ = std::make_unique<rt::Robot>(*display_);
  }
  void TearDown() override {
    // Only a started program needs quitting; the second check shows that Quit really ended
    // Program's Accept loop. The display is cleared before the settings fixture tears down.
    if (program_ != 0) {
      EXPECT_TRUE(robot_->Quit().ok());
      EXPECT_FALSE(rt::IsThreadRunning(program_));
    }
    rt::SetDisplay(nullptr);
    SettingsFileFixture::TearDown();
  }

  // Stores the variant's records with these orders (window, prompt, entry, button), then
  // opens the host and the control list over its inventory.
  void Start(int32_t window, int32_t prompt, int32_t entry, int32_t button) {
    Add(RecordFor(kProcedure, kMarker, "WINDOW", 0, window));
    Add(RecordFor(kProcedure, kMarker, "?PROMPT1", 1, prompt));
    Add(RecordFor(kProcedure, kMarker, "?NAME", 2, entry));
    Add(RecordFor(kProcedure, kMarker, "?OK", 3, button));
    // The records have to be in the file before the program thread starts, because Program builds
    // the inventory from them straight away; WaitIdle lets the list window open before it is
    // looked up by name.
    program_ = rt::Start([this] { Program(); });
    ASSERT_TRUE(robot_->WaitIdle().ok());
    list_ = rt::FindWindow(robot_->FindWindowNamed("AllScreenFields$Window"));
    ASSERT_TRUE(list_);
  }

  void Program() {
    std::shared_ptr<rt::Window> host =
        rt::BuildWindow(HostDefinition(), rt::CurrentThread(), {}, nullptr);
    ASSERT_TRUE(host);
    ASSERT_TRUE(rt::Open(host->ref()).ok());
    host->Set(0, rt::prop::kPixels, 0);
    ControlInventory inventory;
    BuildControlInventory(inventory, *host, kMarker, kProcedure);
    // The editor callback runs on the program thread. It records the field number, label, marker,
    // procedure and the thread's request code, and notes whether the file is held open. It then
    // leaves the scripted description in the store's record buffer and sets the thread response to
    // completed or cancelled, as scripted.
    AllScreenFields(inventory, *host, kMarker, kProcedure,
                    [this](int feq, rt::Window&, std::string_view label, std::string_view marker,
                           std::string_view procedure) {
                      std::lock_guard lock(editor_.mu);
                      editor_.calls.push_back(std::to_string(feq) + " " + std::string(label) + " " +
                                              std::string(marker) + " " + std::string(procedure) +
                                              " " + std::to_string(ThreadRequest()) +
                                              (Store().win_open_count > 0 ? " file held" : ""));
                      Store().win.description = editor_.description;
                      ThreadResponse() = editor_.save ? kResponseCompleted : kResponseCancelled;
                    });
    {
      // The results are copied under result_mu_, and returned_ is set only after the copy, so once
      // it reads true, result_, response_ and open_after_ are in place.
      std::lock_guard lock(result_mu_);
      result_ = inventory;
      response_ = ThreadResponse();
      open_after_ = Store().win_open_count;
    }
    returned_ = true;
    // Keeps the host open and the program thread alive after the list has closed, until Accept
    // returns false.
    while (rt::Accept(host->ref())) {
    }
  }

  // The texts of column `column` of list `feq`, row by row.
  std::vector<std::string> Column(int feq, int column) const {
    std::vector<std::string> out;
    // List rows are numbered from 1 up to ListRowCount inclusive, but the returned vector is
    // 0-based, so Column(...)[2] holds row 3.
    for (int row = 1; row <= rt::ListRowCount(*list_, feq); ++row) {
      out.push_back(rt::ListCell(*list_, feq, row, column));
    }
    return out;
  }

  // The user clicks row `row` of list `feq` (twice in a row for a double click).
  void ClickRow(int feq, int row, bool twice = false) {
    const rt::Rect r = list_->PixelRect(feq);
    const rt::ListLayout layout = rt::LayoutOfList(*list_, feq);
    // Aims at the vertical middle of the row. For example, with a border of 1, a header of 12,
    // first_row 1, row_height 10 and row 3, y is r.y + 1 + 12 + 20 + 5 = r.y + 38.
    const int y =
        static_cast<int>(r.y + layout.border + layout.header_height +
                         (row - layout.first_row) * layout.row_height + layout.row_height / 2);
    const int x = static_cast<int>(r.x + 10);
    ASSERT_TRUE(robot_->Click(MouseButton::kLeft, list_->ref(), x, y).ok());
    if (twice) {
      // A double click is a single click followed by DoubleClick at the same spot.
      ASSERT_TRUE(robot_->DoubleClick(list_->ref(), x, y).ok());
    }
  }

  void Exit() {
    // ?CANCEL closes the list, and returned_ is checked straight after the click.
    ASSERT_TRUE(robot_->Click(MouseButton::kLeft, "?CANCEL", list_->ref()).ok());
    ASSERT_TRUE(returned_.load());
  }

  std::shared_ptr<rt::HeadlessDisplay> display_;
  std::unique_ptr<rt::Robot> robot_;
  rt::ThreadId program_ = 0;
  std::shared_ptr<rt::Window> list_;
  EditorScript editor_;
  std::mutex result_mu_;
  ControlInventory result_;
  int response_ = 0;
  int open_after_ = -1;  // the program thread's opens of the file once the window has closed
  std::atomic<bool> returned_{false};
};

TEST_F(AllScreenFieldsTest, OpensInStoredOrderNumberedAfreshAndLeavesTheFileAloneWithoutApply) {
  // Worked case: WINDOW and ?NAME tie at 5 and keep their stored order, ?PROMPT1 follows at 9 and
  // ?OK at 12. The list therefore reads WINDOW, ?NAME, ?PROMPT1, ?OK and is numbered 1 to 4.
  Start(5, 9, 5, 12);
  EXPECT_EQ(list_->Get(0, rt::prop::kText).AsText(), "  All Screen Fields");
  EXPECT_EQ(Column(kFieldListTabOrder, 0),
            (std::vector<std::string>{"WINDOW", "?NAME", "?PROMPT1", "?OK"}));
  EXPECT_EQ(Column(kFieldListFields, 0), Column(kFieldListTabOrder, 0));
  Exit();
  std::lock_guard lock(result_mu_);
  EXPECT_EQ(response_, kResponseCancelled);
  // The file is no longer open on the program thread once the window has closed.
  EXPECT_EQ(open_after_, 0);
  std::vector<std::string> returned;
  for (const InventoryEntry& e : result_) {
    returned.push_back(e.label.str() + ":" + std::to_string(e.tab_order));
  }
  EXPECT_EQ(returned, (std::vector<std::string>{"WINDOW:1", "?NAME:2", "?PROMPT1:3", "?OK:4"}));
  // Without Apply, the stored orders keep their old values of 9 and 12, although the returned
  // inventory is renumbered.
  EXPECT_EQ(Find(kProcedure, kMarker, "?PROMPT1").order, 9);
  EXPECT_EQ(Find(kProcedure, kMarker, "?OK").order, 12);
}

TEST_F(AllScreenFieldsTest, SavedEditRefreshesBothListsAndCancelChangesNothing) {
  // Orders 0 to 3 keep the stored sequence, so list row 3 is ?NAME, whose field number 2 appears
  // first in the editor call.
  Start(0, 1, 2, 3);
  const std::string long_text = "A description longer than the sixty characters a list shows!!";
  ASSERT_GT(long_text.size(), 60u);
  enum class Gesture { kDoubleClick, kEditButton, kEnter };
  struct Case {
    Gesture gesture;
    bool save;
    std::string description;  // what the editor leaves in the buffer
    std::string expected;     // the row's description in both lists afterwards
  } cases[] = {
      {Gesture::kDoubleClick, false, long_text, "NAME"},
      {Gesture::kDoubleClick, true, long_text, long_text.substr(0, 60)},
      {Gesture::kEditButton, true, "edited with the button", "edited with the button"},
      {Gesture::kEnter, true, "edited with Enter", "edited with Enter"},
  };
  for (const Case& c : cases) {
    {
      std::lock_guard lock(editor_.mu);
      editor_.save = c.save;
      editor_.description = c.description;
      editor_.calls.clear();
    }
    // Every gesture works on row 3; the Edit button and Enter both act on the row this click has
    // selected.
    ClickRow(kFieldListFields, 3, c.gesture == Gesture::kDoubleClick);
    if (c.gesture == Gesture::kEditButton) {
      ASSERT_TRUE(robot_->Click(MouseButton::kLeft, "?EDIT").ok());
    } else if (c.gesture == Gesture::kEnter) {
      ASSERT_TRUE(robot_->Key(rt::key::kEnter).ok());
    }
    {
      std::lock_guard lock(editor_.mu);
      // Each gesture calls the editor exactly once, with request 0 and the settings file held open
      // during the call.
      EXPECT_EQ(editor_.calls, (std::vector<std::string>{"2 ?NAME FLAT Orders 0 file held"}));
    }
    // A cancelled edit leaves the old description. A saved one shows in both lists at once, cut to
    // 60 characters.
    EXPECT_EQ(Column(kFieldListFields, 4)[2], c.expected);
    EXPECT_EQ(Column(kFieldListTabOrder, 4)[2], c.expected);
  }
  Exit();
  std::lock_guard lock(result_mu_);
  // The inventory handed back carries the last saved description, at index 2.
  EXPECT_EQ(result_[2].description.str(), "edited with Enter");
}

}  // namespace
}  // namespace twiq
