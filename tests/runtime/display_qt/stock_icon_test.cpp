// Buttons whose icon file is missing: a commonly named picture ("up.ico") is drawn by the
// display, any other missing picture leaves the button as if it had none, and the window
// opens either way.
#include <gtest/gtest.h>

#include "tests/runtime/display_qt/qt_test_util.h"

namespace rt::testing {
namespace {

constexpr int kButtonWidth = 80, kButtonHeight = 30;

// Pixels that differ between the buttons at x `a` and x `b` (both at y 10).
int DifferingPixels(const Image& image, int a, int b) {
  int n = 0;
  for (int y = 10; y < 10 + kButtonHeight; ++y) {
    for (int x = 0; x < kButtonWidth; ++x)
      n += image.ColourAt(a + x, y) != image.ColourAt(b + x, y);
  }
  return n;
}

TEST_F(QtDisplayTest, MissingIconFileDrawsTheStockPictureOfItsNameOrNone) {
  Run(
      [] {
        auto w = PixelWindow("Icons", 300, 50);
        const char* icons[] = {"up.ico", "no-such-picture.ico", ""};
        for (int i = 0; i < 3; ++i) {
          Add(*w, i + 1, ControlType::kButton, 10 + 100 * i, 10, kButtonWidth, kButtonHeight);
          w->Set(i + 1, prop::kIcon, icons[i]);
        }
        Loop(w);
      },
      [&] {
        const Image image = GrabOf(WaitForWindow("Icons"));
        EXPECT_EQ(DifferingPixels(image, 110, 210), 0);
        EXPECT_GT(DifferingPixels(image, 10, 210), 20);
      });
}

}  // namespace
}  // namespace rt::testing
