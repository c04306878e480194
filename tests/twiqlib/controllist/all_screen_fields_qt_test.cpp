// The control list under the Qt display (offscreen): both tabs show, each with its own
// controls, and the tab-order buttons carry pictures though no icon file exists.
// With TWIQ_SCREENSHOT_DIR set, each tab is also saved there as a PNG picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "runtime/event/input.h"
#include "runtime/window/definition_builder.h"
#include "tests/runtime/display_qt/qt_test_util.h"
#include "tests/twiqlib/engine/engine_test_util.h"
#include "twiqlib/controllist/all_screen_fields.h"
#include "twiqlib/windows/all_screen_fields_window.h"

namespace twiq {
namespace {

// Pixels of `r` (window pixels) whose colour differs from the colour at its top-left corner.
int Marked(const rt::Image& image, const rt::Rect& r) {
  const int64_t ground = image.ColourAt(static_cast<int>(r.x) + 2, static_cast<int>(r.y) + 2);
  int n = 0;
  for (int64_t y = r.y + 3; y < r.y + r.height - 3; ++y) {
    for (int64_t x = r.x + 3; x < r.x + r.width - 3; ++x) {
      n += image.ColourAt(static_cast<int>(x), static_cast<int>(y)) != ground;
    }
  }
  return n;
}

class AllScreenFieldsQtTest : public rt::testing::QtDisplayTest {
 protected:
  void Shoot(rt::WindowRef ref, const std::string& name) {
    const char* dir = std::getenv("TWIQ_SCREENSHOT_DIR");
    if (dir != nullptr) {
      EXPECT_TRUE(display_->SaveScreenshot(ref, std::string(dir) + "/" + name).ok());
    }
  }
  testing::TempFolder folder_;
  testing::NoMessageBoxes no_boxes_;
};

TEST_F(AllScreenFieldsQtTest, BothTabsShowTheirControlsAndTheButtonsTheirPictures) {
  TWIQSETTINGS settings = testing::SettingsFor(folder_.path());
  Run(
      [&] {
        LocateSettingsFile(settings);
        std::shared_ptr<rt::Window> host = rt::BuildWindow(
            rt::WindowDef("Orders$Window", "Orders")
                .Size(200, 100)
                .Controls({rt::Def("?NAME", rt::ControlType::kEntry).At(4, 4).Size(80, 12),
                           rt::Def("?OK", rt::ControlType::kButton).At(4, 30).Text("&OK")}),
            rt::CurrentThread(), {}, nullptr);
        ASSERT_TRUE(host);
        ASSERT_TRUE(rt::Open(host->ref()).ok());
        ControlInventory inventory;
        BuildControlInventory(inventory, *host, "FLAT", "Orders");
        AllScreenFields(inventory, *host, "FLAT", "Orders");
        rt::Close(host->ref());
      },
      [&] {
        const rt::WindowRef ref = WaitForWindow("AllScreenFields$Window");
        std::shared_ptr<rt::Window> w = rt::FindWindow(ref);
        ASSERT_TRUE(w);
        const rt::Image all_fields = GrabOf(ref);
        Shoot(ref, "all-fields.png");
        ASSERT_TRUE(rt::ChooseTab(ref, kFieldListSheet, 2).ok());
        Settle();
        const rt::Image tab_order = GrabOf(ref);
        Shoot(ref, "tab-order.png");

        // The rows' text shows in each tab's list; Edit only with its tab.
        EXPECT_GT(Marked(all_fields, w->PixelRect(kFieldListFields)), 100);
        EXPECT_GT(Marked(tab_order, w->PixelRect(kFieldListTabOrder)), 100);
        EXPECT_GT(Marked(all_fields, w->PixelRect(kFieldListEdit)), 20);
        EXPECT_EQ(Marked(tab_order, w->PixelRect(kFieldListEdit)), 0);
        for (int button : {kFieldListUp, kFieldListDown, kFieldListApply}) {
          EXPECT_GT(Marked(tab_order, w->PixelRect(button)), 20) << button;
        }
      });
}

}  // namespace
}  // namespace twiq
