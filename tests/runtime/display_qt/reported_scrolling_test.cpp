// A list that reports its scrolling, shown by the Qt display: its scroll bar shows the
// program's thumb position and reports the user's actions on it as scroll events; the rows
// never move by themselves.
#include "runtime/event/event_codes.h"
#include "tests/runtime/display_qt/qt_test_util.h"

namespace rt::testing {
namespace {

TEST_F(QtDisplayTest, ScrollBarOfAListThatReportsItsScrollingRaisesScrollEvents) {
  std::shared_ptr<Window> list_window;
  Log log;
  Run(
      [&] {
        auto w = PixelWindow("Page", 300, 200);
        Add(*w, 1, ControlType::kList, 10, 10, 200, 120);
        w->Set(1, prop::kChoiceList, "one|two|three");
        w->Set(1, prop::kVScroll, 1);
        w->Set(1, prop::kReportsScrolling, 1);
        w->Set(1, prop::kThumbPosition, 50);
        w->Set(1, prop::kSelectedRow, 1);
        list_window = w;
        Loop(w, [&] {
          if (Field() == 1 && Event() != event::kSelected) log.Add(event::EventName(Event()));
        });
      },
      [&] {
        const WindowRef ref = WaitForWindow("Page");
        // The lower arrow of the bar at the list's right edge, then the upper one.
        ASSERT_TRUE(user_->Click(ref, 10 + 200 - 6, 10 + 120 - 6).ok());
        Settle();
        ASSERT_TRUE(user_->Click(ref, 10 + 200 - 6, 10 + 6).ok());
        Settle();
        EXPECT_EQ(log.lines(), (std::vector<std::string>{event::EventName(event::kScrollDown),
                                                         event::EventName(event::kScrollUp)}));
        EXPECT_EQ(list_window->Get(1, prop::kSelectedRow).AsInt(), 1)
            << "the list moves no selection by itself";
      });
}

}  // namespace
}  // namespace rt::testing
