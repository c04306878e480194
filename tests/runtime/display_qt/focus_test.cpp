// The keyboard focus on the Qt display (the ring around the focused control, moved by real key
// events), and how the application frame places and arranges its child windows.
// TWIQ_SCREENSHOT_DIR keeps pictures of "Select Mode" and of the frame after Cascade.
#include <algorithm>
#include <cstdlib>
#include <thread>

#include "runtime/event/keycodes.h"
#include "runtime/value/text.h"
#include "runtime/window/definition.h"
#include "runtime/window/definition_codes.h"
#include "tests/runtime/display_qt/qt_test_util.h"
#include "twiqdemo/windows/demo_windows.h"

namespace rt::testing {
namespace {

constexpr int64_t kWhite = prop::Rgb(255, 255, 255);

void KeepScreenshot(QtDisplay& display, WindowRef ref, const std::string& name) {
  if (const char* dir = std::getenv("TWIQ_SCREENSHOT_DIR")) {
    EXPECT_TRUE(display.SaveScreenshot(ref, std::string(dir) + "/" + name).ok());
  }
}

// Whether the ring is drawn around `r` (client pixels): on each of its four edges.
bool RingAround(const Image& image, const Rect& r) {
  const int x = static_cast<int>(r.x), y = static_cast<int>(r.y);
  const int w = static_cast<int>(r.width), h = static_cast<int>(r.height);
  const int points[4][2] = {
      {x, y + h / 2}, {x + w - 1, y + h / 2}, {x + w / 2, y}, {x + w / 2, y + h - 1}};
  for (const auto& p : points) {
    if (image.ColourAt(p[0], p[1]) != kFocusRingColour) return false;
  }
  return true;
}

struct RingCase {
  const char* name;
  ControlType type;
};

const RingCase kRingCases[] = {
    {"Button", ControlType::kButton},
    {"Check", ControlType::kCheck},
    {"List", ControlType::kList},
    {"Entry", ControlType::kEntry},
};

class FocusRingTest : public QtDisplayTest, public ::testing::WithParamInterface<RingCase> {};

// The first tab stop has the ring when the window opens; Tab, pressed on the keyboard, takes
// it to the next control.
TEST_P(FocusRingTest, TheFocusedControlIsRingedAndTabMovesTheRing) {
  const RingCase& c = GetParam();
  Run(
      [&] {
        auto w = PixelWindow("Ring", 300, 200);
        w->Set(0, prop::kBackgroundColour, kWhite);
        Add(*w, 1, c.type, 40, 30, 120, 40);
        w->Set(1, prop::kText, "First");
        w->Set(1, prop::kChoiceList, "one|two");
        Add(*w, 2, ControlType::kButton, 40, 110, 120, 30);
        w->Set(2, prop::kText, "Second");
        Loop(w);
      },
      [&] {
        const WindowRef ref = WaitForWindow("Ring");
        const Rect first{40, 30, 120, 40}, second{40, 110, 120, 30};
        Image image = GrabOf(ref);
        EXPECT_TRUE(RingAround(image, first));
        EXPECT_FALSE(RingAround(image, second));
        ASSERT_TRUE(user_->Key("Tab").ok());
        Settle();
        image = GrabOf(ref);
        EXPECT_FALSE(RingAround(image, first));
        EXPECT_TRUE(RingAround(image, second));
      });
}

INSTANTIATE_TEST_SUITE_P(Kinds, FocusRingTest, ::testing::ValuesIn(kRingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// "Select Mode" as the demo opens it (the option group selected): the chosen radio has the
// ring; Down moves it, and the choice, to the next radio.
TEST_F(QtDisplayTest, SelectModeRingsTheChosenRadioAndDownMovesIt) {
  Run(
      [&] {
        twiqdemo::SelectModeVars vars;
        Status st;
        auto w = BuildWindow(twiqdemo::SelectModeDefinition(), CurrentThread(),
                             twiqdemo::Bindings(vars), &st);
        ASSERT_TRUE(w) << st.message();
        Loop(w, [&] {
          if (Event() == event::kOpenWindow) w->Select(twiqdemo::kSelectModeOption);
        });
      },
      [&] {
        const WindowRef ref = WaitForWindow("SelectMode$Window");
        std::shared_ptr<Window> w = FindWindow(ref);
        const int original = w->FieldByLabel("?ORIGINAL");
        const int flat = w->FieldByLabel("?FLAT");
        EXPECT_EQ(w->focus(), original);
        EXPECT_TRUE(RingAround(GrabOf(ref), w->PixelRect(original)));
        KeepScreenshot(*display_, ref, "select_mode_focus.png");
        ASSERT_TRUE(user_->Key("Down").ok());
        Settle();
        const Image image = GrabOf(ref);
        EXPECT_FALSE(RingAround(image, w->PixelRect(original)));
        EXPECT_TRUE(RingAround(image, w->PixelRect(flat)));
        EXPECT_EQ(Clip(w->Contents(twiqdemo::kSelectModeOption).AsText()), "FLAT");
      });
}

// The demo's frame with Control Windows opened from its "&Twiq" item, each on its own thread,
// each with a minimum size.
class FrameTest : public QtDisplayTest {
 protected:
  static constexpr int kMinimumWidth = 420;
  static constexpr int kMinimumHeight = 300;

  void Frame() {
    Status st;
    auto frame = BuildWindow(twiqdemo::FrameDefinition(), CurrentThread(), {}, &st);
    ASSERT_TRUE(frame) << st.message();
    Loop(frame, [&] {
      if (Event() != event::kAccepted || Field() != twiqdemo::kFrameTwiqItem) return;
      Start([] {
        twiqdemo::ControlWindowVars vars;
        Status cs;
        auto w = BuildWindow(twiqdemo::ControlWindowDefinition(), CurrentThread(),
                             twiqdemo::Bindings(vars), &cs);
        ASSERT_TRUE(w) << cs.message();
        w->Set(0, prop::kMinimumWidth, kMinimumWidth);
        w->Set(0, prop::kMinimumHeight, kMinimumHeight);
        Loop(w);
      });
    });
  }

  // Opens a Control Window through the menu; the child windows open so far, oldest first.
  std::vector<WindowRef> OpenChild(WindowRef frame, size_t count) {
    EXPECT_TRUE(user_->ChooseMenuItem(frame, twiqdemo::kFrameTwiqItem).ok());
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    std::vector<WindowRef> children;
    while (std::chrono::steady_clock::now() < deadline) {
      children.clear();
      for (const auto& w : OpenWindows()) {
        const std::vector<WindowRef> stack = ThreadWindows(w->owner_thread());
        if (w->label() == "Main$Window" &&
            std::find(stack.begin(), stack.end(), w->ref()) != stack.end()) {
          children.push_back(w->ref());
        }
      }
      if (children.size() == count) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Settle();
    EXPECT_EQ(children.size(), count);
    return children;
  }

  int ItemOf(WindowRef frame, const std::string& text) {
    std::shared_ptr<Window> f = FindWindow(frame);
    for (int feq : f->Fields()) {
      if (f->Get(feq, prop::kText).AsText() == text) return feq;
    }
    ADD_FAILURE() << "no menu item " << text;
    return 0;
  }

  // Every child is at least its minimum size and, where that allows, within the frame's
  // client area; no two share a top-left corner.
  void ExpectUsable(WindowRef frame, const std::vector<WindowRef>& children, const char* after) {
    const Rect area = FindWindow(frame)->PixelRect(0);
    for (size_t i = 0; i < children.size(); ++i) {
      const Rect r = FindWindow(children[i])->PixelRect(0);
      EXPECT_GE(r.width, kMinimumWidth) << after;
      EXPECT_GE(r.height, kMinimumHeight) << after;
      EXPECT_LE(r.width, area.width) << after;
      EXPECT_LE(r.height, area.height) << after;
      for (size_t j = 0; j < i; ++j) {
        const Rect other = FindWindow(children[j])->PixelRect(0);
        EXPECT_FALSE(r.x == other.x && r.y == other.y) << after << ": children share a corner";
      }
    }
  }
};

TEST_F(FrameTest, ChildrenOpenApartAndCascadeAndTileKeepThemUsable) {
  Run([&] { Frame(); },
      [&] {
        const WindowRef frame = WaitForWindow("Frame$AppFrame");
        std::vector<WindowRef> children = OpenChild(frame, 1);
        const Rect first = FindWindow(children[0])->PixelRect(0);
        children = OpenChild(frame, 2);
        children = OpenChild(frame, 3);
        ExpectUsable(frame, children, "opened");
        // The defined position is kept by the first child only.
        EXPECT_EQ(FindWindow(children[0])->PixelRect(0), first);

        ASSERT_TRUE(user_->ChooseMenuItem(frame, ItemOf(frame, "&Cascade")).ok());
        Settle();
        ExpectUsable(frame, children, "after Cascade");
        KeepScreenshot(*display_, frame, "frame_after_cascade.png");
        // Cascaded: each child a step below and right of the one behind it.
        std::vector<Rect> rects;
        for (WindowRef c : children) rects.push_back(FindWindow(c)->PixelRect(0));
        std::sort(rects.begin(), rects.end(),
                  [](const Rect& a, const Rect& b) { return a.y < b.y; });
        for (size_t i = 1; i < rects.size(); ++i) {
          EXPECT_GT(rects[i].x, rects[i - 1].x);
          EXPECT_GT(rects[i].y, rects[i - 1].y);
        }

        ASSERT_TRUE(user_->ChooseMenuItem(frame, ItemOf(frame, "T&ile")).ok());
        Settle();
        ExpectUsable(frame, children, "after Tile");
        KeepScreenshot(*display_, frame, "frame_after_tile.png");

        // Arrange Icons lines the minimised children up along the bottom, left to right.
        ASSERT_TRUE(user_->Minimize(children[0]).ok());
        ASSERT_TRUE(user_->Minimize(children[2]).ok());
        Settle();
        ASSERT_TRUE(user_->ChooseMenuItem(frame, ItemOf(frame, "&Arrange Icons")).ok());
        Settle();
        KeepScreenshot(*display_, frame, "frame_after_arrange_icons.png");
        const Rect area = FindWindow(frame)->PixelRect(0);
        Rect a, b;
        ASSERT_TRUE(user_->ShownRect(children[0], &a).ok());
        ASSERT_TRUE(user_->ShownRect(children[2], &b).ok());
        EXPECT_EQ(a.x, 0);
        EXPECT_GE(b.x, a.x + a.width);
        EXPECT_EQ(a.y, b.y);
        EXPECT_GT(a.y, area.height / 2);
        EXPECT_LE(a.y + a.height, area.height);
        // Minimised children keep their size in the model, for when they are restored.
        EXPECT_GE(FindWindow(children[0])->PixelRect(0).width, kMinimumWidth);
      });
}

// Keys reach a child window of the frame as they reach a window of its own: Ctrl+Tab turns
// the child's sheet (the frame's child area does not take it to switch windows), Alt and a
// tab's letter shows that tab, Tab moves within the shown page.
TEST_F(FrameTest, KeysTurnTheSheetOfAChildWindow) {
  Log alerts;
  Run(
      [&] {
        Status st;
        auto frame = BuildWindow(twiqdemo::FrameDefinition(), CurrentThread(), {}, &st);
        ASSERT_TRUE(frame) << st.message();
        Loop(frame, [&] {
          if (Event() != event::kAccepted || Field() != twiqdemo::kFrameTwiqItem) return;
          Start([&alerts] {
            auto w = PixelWindow("Sheets", 300, 200);
            w->Set(0, prop::kMdiChild, 1);
            Add(*w, 1, ControlType::kSheet, 10, 10, 280, 150);
            Add(*w, 2, ControlType::kTab, 0, 0, 0, 0, 1);
            w->Set(2, prop::kText, "&First");
            Add(*w, 3, ControlType::kEntry, 20, 40, 100, 20, 2);
            Add(*w, 4, ControlType::kTab, 0, 0, 0, 0, 1);
            w->Set(4, prop::kText, "&Second");
            Add(*w, 5, ControlType::kEntry, 20, 40, 100, 20, 4);
            Add(*w, 6, ControlType::kButton, 10, 170, 80, 24);
            w->Set(6, prop::kText, "Close");
            // The program's own key, which also names the frame's "&Edit" menu.
            w->Set(0, prop::kAlertKey, key::kAlt | (key::kA + 4), 1);
            Loop(w, [&] {
              if (Event() == event::kAlertKey) alerts.Add(key::KeyCodeName(KeyCode()));
            });
          });
        });
      },
      [&] {
        const WindowRef frame = WaitForWindow("Frame$AppFrame");
        ASSERT_TRUE(user_->ChooseMenuItem(frame, twiqdemo::kFrameTwiqItem).ok());
        const WindowRef child = WaitForWindow("Sheets");
        std::shared_ptr<Window> w = FindWindow(child);
        EXPECT_EQ(w->focus(), 1);
        const struct {
          const char* key;
          int tab;
          int focus;
        } kSteps[] = {{"Ctrl+Tab", 2, 1}, {"Tab", 2, 5},      {"Ctrl+Shift+Tab", 1, 3},
                      {"Alt+S", 2, 5},    {"Ctrl+Tab", 1, 3}, {"Tab", 1, 6}};
        for (const auto& step : kSteps) {
          ASSERT_TRUE(user_->Key(step.key).ok()) << step.key;
          Settle();
          EXPECT_EQ(w->Choice(1), step.tab) << step.key;
          EXPECT_EQ(w->focus(), step.focus) << step.key;
        }
        // The program's alert key comes before the menu bar's letter.
        ASSERT_TRUE(user_->Key("Alt+E").ok());
        Settle();
        EXPECT_EQ(alerts.lines(), std::vector<std::string>{"Alt+E"});
      });
}

}  // namespace
}  // namespace rt::testing
