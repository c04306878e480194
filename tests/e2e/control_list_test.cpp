// The control list window as a user meets it on the demo's Control Window: opened from edit
// mode's pop-up menu, with the settings file read back to check what it wrote.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "runtime/window/list_layout.h"
#include "runtime/window/list_rows.h"
#include "tests/e2e/edit_mode_scenario.h"
#include "twiqlib/bindings/message_box.h"
#include "twiqlib/windows/all_screen_fields_window.h"

namespace twiq::testing {
namespace {

namespace key = rt::key;
using rt::MouseButton;

constexpr char kListWindow[] = "AllScreenFields$Window";

class ControlListTest : public EditModeScenario {
 protected:
  // The library's message boxes go to the display, where the robot answers them.
  void SetUp() override {
    EditModeScenario::SetUp();
    previous_boxes_ = SetMessageBoxHandler({});
  }
  void TearDown() override {
    SetMessageBoxHandler(std::move(previous_boxes_));
    EditModeScenario::TearDown();
  }
  // Right-clicks an empty part of the host and chooses "Full Field List/Tab Order".
  void OpenList() {
    robot_->AnswerPopup(3, "|Full Field List/Tab Order|");
    // The menu opens on the press, and the control list over the host before the release,
    // which then reaches no window of the program.
    const int x = 4, y = static_cast<int>(Rect(0).height) - 4;
    ASSERT_TRUE(robot_->Move(host_ref_, x, y).ok());
    ASSERT_TRUE(robot_->Press(MouseButton::kRight, host_ref_, x, y).ok());
    robot_->Release(MouseButton::kRight, host_ref_, x, y);
    list_ = rt::FindWindow(robot_->FindWindowNamed(kListWindow));
    ASSERT_TRUE(list_) << "the control list did not open";
  }
  void Press(const std::string& button) {
    ASSERT_TRUE(robot_->Click(MouseButton::kLeft, button, list_->ref()).ok()) << button;
  }
  void ShowTab(int tab) { ASSERT_TRUE(robot_->ChooseTab("?SHEET1", tab, list_->ref()).ok()); }
  // The user clicks the first row of list `feq`, then goes down to row `row` with the keys.
  void SelectRow(int feq, int row) {
    const rt::Rect r = list_->PixelRect(feq);
    const rt::ListLayout layout = rt::LayoutOfList(*list_, feq);
    const int y =
        static_cast<int>(r.y + layout.border + layout.header_height + layout.row_height / 2);
    ASSERT_TRUE(
        robot_->Click(MouseButton::kLeft, list_->ref(), static_cast<int>(r.x) + 10, y).ok());
    ASSERT_TRUE(robot_->Key(key::kHome).ok());
    for (int i = 1; i < row; ++i) ASSERT_TRUE(robot_->Key(key::kDown).ok());
    ASSERT_EQ(list_->Choice(feq), row);
  }
  // The user double-clicks row `row` of list `feq`, which must be in view.
  void DoubleClickRow(int feq, int row) {
    const rt::Rect r = list_->PixelRect(feq);
    const rt::ListLayout layout = rt::LayoutOfList(*list_, feq);
    ASSERT_GE(row, layout.first_row);
    ASSERT_LT(row, layout.first_row + layout.visible_rows);
    const int y =
        static_cast<int>(r.y + layout.border + layout.header_height +
                         (row - layout.first_row) * layout.row_height + layout.row_height / 2);
    // The editor opens on the second press, so the last release reaches no window of the
    // program; whether the double click did its work is checked by the caller.
    robot_->DoubleClick(list_->ref(), static_cast<int>(r.x) + 10, y);
  }
  // The texts of column `column` of list `feq`, row by row.
  std::vector<std::string> Column(int feq, int column) const {
    std::vector<std::string> out;
    for (int row = 1; row <= rt::ListRowCount(*list_, feq); ++row) {
      out.push_back(rt::ListCell(*list_, feq, row, column));
    }
    return out;
  }
  // The labels list `feq` shows, row by row.
  std::vector<std::string> Labels(int feq) const {
    std::vector<std::string> out;
    for (int row = 1; row <= rt::ListRowCount(*list_, feq); ++row) {
      out.push_back(rt::ListCell(*list_, feq, row, 0));
    }
    return out;
  }
  // The stored tab order of each label of the edited variant.
  std::map<std::string, int32_t> StoredOrders() const {
    std::map<std::string, int32_t> out;
    for (const WinRecord& r : Records()) {
      if (r.unique_marker.SameAs(kMarker)) out[r.control_label.str()] = r.order;
    }
    return out;
  }
  // The host's labels from field equate 1 up.
  std::vector<std::string> HostLabels() const {
    std::vector<std::string> out;
    for (int f = 1; f <= host_->LastField(); ++f) out.push_back(host_->FieldName(f));
    return out;
  }

  std::shared_ptr<rt::Window> list_;
  MessageBoxHandler previous_boxes_;
};

TEST_F(ControlListTest, OpensInStoredOrderWithGapsAndTiesClosedAndEachFilterListsOneKind) {
  StartProgram();
  // Stored orders 5, 5 and 9 for the window and the first two controls, every other control
  // far behind them: Apply writes the positions 1, 2, 3, ... the window opened with.
  std::vector<std::string> labels = HostLabels();
  Add(RecordFor(kProcedure, kMarker, "WINDOW", 0, 5));
  for (size_t i = 0; i < labels.size(); ++i) {
    const int feq = static_cast<int>(i) + 1;
    Add(RecordFor(kProcedure, kMarker, labels[i], feq, i == 0 ? 5 : i == 1 ? 9 : 100 + feq));
  }
  EnterEditMode("?TESTENTRY");
  OpenList();
  EXPECT_EQ(list_->Get(0, rt::prop::kText).AsText(), "  All Screen Fields");
  std::vector<std::string> expected = {"WINDOW"};
  expected.insert(expected.end(), labels.begin(), labels.end());
  EXPECT_EQ(Labels(kFieldListTabOrder), expected);
  ShowTab(2);
  Press("?APPLY");
  ShowTab(1);
  std::map<std::string, int32_t> positions;
  for (size_t i = 0; i < expected.size(); ++i) positions[expected[i]] = static_cast<int32_t>(i) + 1;
  EXPECT_EQ(StoredOrders(), positions);

  struct Filter {
    const char* radio;
    std::vector<std::string> rows;
  } filters[] = {
      {"?LOC:SHOW:RADIO2", {"?PROMPT2:2", "?PROMPT1", "?PROMPT2"}},
      {"?LOC:SHOW:RADIO3", {"?TESTENTRY", "?TESTENTRY:2"}},
      {"?LOC:SHOW:RADIO4", {"?BUTTON1", "?BUTTON3:2", "?BUTTON3", "?OKBUTTON", "?CANCELBUTTON"}},
      {"?LOC:SHOW:RADIO1", expected},
  };
  for (const Filter& f : filters) {
    Press(f.radio);
    EXPECT_EQ(Labels(kFieldListFields), f.rows) << f.radio;
  }
  Press("?CANCEL");
  EXPECT_EQ(robot_->FindWindowNamed(kListWindow), 0);
  EXPECT_TRUE(InEditMode());
}

TEST_F(ControlListTest, UpAndDownMoveWithinTheListApplyWritesAndEditModeGoesOn) {
  StartProgram();
  EnterEditMode("?TESTENTRY");
  OpenList();
  ShowTab(2);
  const std::vector<std::string> designed = Labels(kFieldListTabOrder);
  ASSERT_EQ(designed.size(), 22u);
  SelectRow(kFieldListTabOrder, 1);
  Press("?UP");
  SelectRow(kFieldListTabOrder, 22);
  Press("?DOWN");
  EXPECT_EQ(Labels(kFieldListTabOrder), designed);
  EXPECT_EQ(list_->Choice(kFieldListTabOrder), 22);

  // ?PANEL1 from position 4 to 2, past ?BUTTON1 and ?TOOLBAR1.
  SelectRow(kFieldListTabOrder, 4);
  ASSERT_EQ(Labels(kFieldListTabOrder)[3], "?PANEL1");
  Press("?UP");
  Press("?UP");
  EXPECT_EQ(list_->Choice(kFieldListTabOrder), 2);
  std::vector<std::string> moved = designed;
  moved.erase(moved.begin() + 3);
  moved.insert(moved.begin() + 1, "?PANEL1");
  EXPECT_EQ(Labels(kFieldListTabOrder), moved);
  // Nothing is written before Apply.
  EXPECT_EQ(Stored("?PANEL1").order, 3);
  Press("?APPLY");
  EXPECT_EQ(Stored("?PANEL1").order, 2);
  EXPECT_EQ(Stored("?TOOLBAR1").order, 3);
  EXPECT_EQ(Stored("?BUTTON1").order, 4);
  EXPECT_EQ(Stored("?STRING1").order, 5);

  // Edit mode keeps the new positions in its inventory, and has the focus back.
  Press("?CANCEL");
  OpenList();
  EXPECT_EQ(Labels(kFieldListTabOrder), moved);
  Press("?CANCEL");
  EXPECT_TRUE(InEditMode());
  Key(key::kEsc);
  EXPECT_FALSE(InEditMode());
  EXPECT_EQ(resumed_.load(), 1);
  EXPECT_EQ(display_->PreparedCount(), 0u);
}

TEST_F(ControlListTest, ResetListRemovesTheVariantInAnyCaseOnYesOnly) {
  StartProgram();
  Add(RecordFor("controlwindowproc", "edit", "?EXTRA", 0, 1));
  Add(RecordFor(kProcedure, "EDIT2", "?BUTTON1", 2, 2));
  EnterEditMode("?TESTENTRY");
  const size_t originals = RecordCount("TWIQ_ORIGINAL");
  ASSERT_EQ(RecordCount(kMarker), 23u);  // 22 added by edit mode and the one above

  const std::string question =
      "This will remove all the settings for the EDIT group.|Do you want to continue?";
  OpenList();
  robot_->AnswerMessage(rt::button::kNo, question);
  Press("?RESET");
  EXPECT_EQ(RecordCount(kMarker), 23u);
  ASSERT_NE(robot_->FindWindowNamed(kListWindow), 0);

  robot_->AnswerMessage(rt::button::kYes, question);
  robot_->AnswerMessage(rt::button::kOk, "Completed.|Please exit Twiq mode and reopen window.");
  Press("?RESET");
  EXPECT_EQ(robot_->FindWindowNamed(kListWindow), 0);
  EXPECT_EQ(RecordCount(kMarker), 0u);
  EXPECT_EQ(RecordCount("TWIQ_ORIGINAL"), originals);
  EXPECT_EQ(RecordCount("EDIT2"), 1u);
  EXPECT_TRUE(InEditMode());
  EXPECT_EQ(display_->PreparedCount(), 0u);
}

TEST_F(ControlListTest, ResetSelectedResetsTheRowOfTheTabThatIsShowing) {
  StartProgram();
  EnterEditMode("?TESTENTRY");
  const int button = host_->FieldByLabel("?BUTTON3");
  const int entry = host_->FieldByLabel("?TESTENTRY");
  const DumpRect button_designed = Units(button);
  for (int feq : {button, entry}) {
    const rt::Rect r = Rect(feq);
    Drag(static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height / 2), {{6, 4}});
  }
  const DumpRect entry_moved = Units(entry);
  ASSERT_NE(Units(button), button_designed);

  OpenList();
  SelectRow(kFieldListFields, entry + 1);  // the window's row comes first
  ShowTab(2);
  SelectRow(kFieldListTabOrder, button + 1);
  robot_->AnswerMessage(
      rt::button::kYes,
      "Control ?BUTTON3 will be reset to its original values.|Do you want to continue?");
  Press("?RESETSELECTED");
  EXPECT_EQ(Units(button), button_designed);
  EXPECT_EQ(Stored("?BUTTON3").x, button_designed.x);
  EXPECT_EQ(Units(entry), entry_moved);
  EXPECT_EQ(display_->PreparedCount(), 0u);
}

TEST_F(ControlListTest, EditorSaveRefreshesTheDescriptionInBothListsAndCancelChangesNothing) {
  StartProgram();
  EnterEditMode("?TESTENTRY");
  OpenList();
  const int row = host_->FieldByLabel("?TESTENTRY") + 1;
  const std::string typed(70, 'd');
  const std::string shown(60, 'd');
  struct Case {
    bool double_click;
    const char* text;  // typed into the description, null for none
    const char* button;
    std::string expected;
  } cases[] = {
      {true, typed.c_str(), "?OK", shown},
      {false, nullptr, "?CANCEL", shown},
      {false, "Entry of the test", "?OK", "Entry of the test"},
  };
  for (const Case& c : cases) {
    SelectRow(kFieldListFields, row);
    if (c.double_click) {
      DoubleClickRow(kFieldListFields, row);
    } else {
      Press("?EDIT");
    }
    const rt::WindowRef editor = robot_->FindWindowNamed("UPDATESCREENCONTROLPROPERTIES");
    ASSERT_NE(editor, 0) << "the editor did not open";
    if (c.text != nullptr) {
      ASSERT_TRUE(robot_->Click(MouseButton::kLeft, "?WIN:DESCRIPTION", editor).ok());
      ASSERT_TRUE(robot_->Type(c.text).ok());
    }
    ASSERT_TRUE(robot_->Click(MouseButton::kLeft, c.button, editor).ok());
    ASSERT_EQ(robot_->FindWindowNamed("UPDATESCREENCONTROLPROPERTIES"), 0);
    EXPECT_EQ(Column(kFieldListFields, 4)[row - 1], c.expected);
    EXPECT_EQ(Column(kFieldListTabOrder, 4)[row - 1], c.expected);
  }
  EXPECT_EQ(Stored("?TESTENTRY").description.Clipped(), "Entry of the test");
  Press("?CANCEL");
  EXPECT_TRUE(InEditMode());
  EXPECT_EQ(display_->PreparedCount(), 0u);
}

}  // namespace
}  // namespace twiq::testing
