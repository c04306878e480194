// The property editor as a user meets it from edit mode on the demo's Control Window: right
// click on a control, "Edit ...", change the form, Save or Cancel.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "runtime/dialog/dialog_request.h"
#include "tests/e2e/edit_mode_scenario.h"
#include "tests/twiqlib/editor/message_boxes.h"
#include "twiqlib/bindings/message_box.h"

namespace twiq::testing {
namespace {

using rt::MouseButton;
namespace prop = rt::prop;

class PropertyEditorTest : public EditModeScenario {
 protected:
  // Edit mode on `label`, then the pop-up menu's first item on it: the editor opens.
  void OpenEditor(const std::string& label) {
    EnterEditMode(label);
    const int feq = host_->FieldByLabel(label);
    const rt::Rect r = feq == 0 ? rt::Rect{0, 0, 8, 8} : Rect(feq);
    robot_->AnswerPopup(1, "Edit " + label);
    RightClick(static_cast<int>(r.x + (feq == 0 ? 2 : r.width / 2)),
               static_cast<int>(r.y + (feq == 0 ? 2 : r.height / 2)));
    editor_ref_ = robot_->FindWindowNamed("UPDATESCREENCONTROLPROPERTIES");
    ASSERT_NE(editor_ref_, 0) << "the editor did not open";
    editor_ = rt::FindWindow(editor_ref_);
    ASSERT_TRUE(editor_);
  }
  // Edit mode on the window itself: a right click on a part of the window no control covers.
  void OpenWindowEditor(int x, int y) {
    EnterEditMode();
    robot_->AnswerPopup(1, "Edit WINDOW");
    RightClick(x, y);
    editor_ref_ = robot_->FindWindowNamed("UPDATESCREENCONTROLPROPERTIES");
    ASSERT_NE(editor_ref_, 0) << "the editor did not open";
    editor_ = rt::FindWindow(editor_ref_);
  }
  void RightClick(int x, int y) {
    ASSERT_TRUE(robot_->Move(host_ref_, x, y).ok());
    // The press opens the pop-up menu and then the editor, which then has the input.
    const rt::Status s = robot_->Press(MouseButton::kRight, host_ref_, x, y);
    ASSERT_TRUE(s.ok()) << s.message();
  }
  bool EditorOpen() const { return robot_->FindWindowNamed("UPDATESCREENCONTROLPROPERTIES") != 0; }
  int E(const char* label) const { return editor_->FieldByLabel(label); }
  rt::Value Get(const char* label, int code) const { return editor_->Get(E(label), code); }
  std::string Contents(const char* label) const {
    return rt::Clip(editor_->Contents(E(label)).AsText());
  }
  bool Shown(const char* label) const { return Get(label, prop::kHidden).AsInt() == 0; }
  void Tab(int n) { ASSERT_TRUE(robot_->ChooseTab("?CURRENTTAB", n, editor_ref_).ok()); }
  void ClickEditor(const char* label) {
    ASSERT_TRUE(robot_->Click(MouseButton::kLeft, label, editor_ref_).ok()) << label;
  }
  // Replaces the text of an entry or text box by `text`.
  void TypeInto(const char* label, const std::string& text) {
    ClickEditor(label);
    ASSERT_TRUE(robot_->Type(text).ok());
  }

  rt::WindowRef editor_ref_ = 0;
  std::shared_ptr<rt::Window> editor_;
};

TEST_F(PropertyEditorTest, SaveShowsTextAndColourOnTheLiveButtonAndInTheRecord) {
  StartProgram();
  OpenEditor("?BUTTON3:2");
  EXPECT_EQ(editor_->Get(0, prop::kText).AsText(), "BUTTON ?BUTTON3:2");
  EXPECT_EQ(Contents("?WIN:CONTROLTEXT"), "Test");
  EXPECT_EQ(Contents("?WIN:DESCRIPTION"), "BUTTON3:2");
  EXPECT_EQ(Contents("?INFOMESSAGE"), std::string(kProcedure) + " - " + kMarker);
  // A button: three justifications, the icon at the top of the Extra tab.
  EXPECT_EQ(Get("?WIN:JUSTIFICATION", prop::kChoiceList).AsText(),
            "Default|Left Justified|Right Justified");
  EXPECT_EQ(Get("?WIN:ICON", prop::kYPos).AsInt(), 46);

  TypeInto("?WIN:CONTROLTEXT", "Changed");
  EXPECT_EQ(Contents("?WIN:CONTROLTEXT"), "Changed");
  Tab(3);
  const int64_t red = rt::prop::Rgb(255, 0, 0);
  robot_->AnswerColour(red);
  ClickEditor("?BUTTON3:2");
  EXPECT_EQ(Get("?BOX1:2", prop::kFillColour).AsInt(), red);
  EXPECT_EQ(Contents("?WIN:BACKGROUND"), std::to_string(red));
  ClickEditor("?OK");
  EXPECT_FALSE(EditorOpen());
  ASSERT_TRUE(InEditMode()) << "edit mode goes on after the editor";

  const int button = host_->FieldByLabel("?BUTTON3:2");
  EXPECT_EQ(host_->Get(button, prop::kText).AsText(), "Changed");
  EXPECT_EQ(host_->Get(button, prop::kBackgroundColour).AsInt(), red);
  const WinRecord stored = Stored("?BUTTON3:2");
  EXPECT_EQ(stored.control_text.Clipped(), "Changed");
  EXPECT_EQ(int32_t{stored.background}, red);
  Key(rt::key::kEsc);
}

TEST_F(PropertyEditorTest, CancelAfterAChangeAsksAndNoKeepsTheForm) {
  StartProgram();
  OpenEditor("?BUTTON3:2");
  TypeInto("?WIN:DESCRIPTION", "Other");
  Boxes boxes;
  boxes.Answer(kNo);
  ClickEditor("?CANCEL");
  ASSERT_TRUE(EditorOpen());
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Are you sure you want to cancel?"});
  EXPECT_EQ(Contents("?WIN:DESCRIPTION"), "Other");
  boxes.Answer(kYes);
  ClickEditor("?CANCEL");
  EXPECT_FALSE(EditorOpen());
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Are you sure you want to cancel?"});
  EXPECT_EQ(Stored("?BUTTON3:2").description.Clipped(), "BUTTON3:2");
  Key(rt::key::kEsc);
}

}  // namespace
}  // namespace twiq::testing
