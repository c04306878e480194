// The progress window on the Qt display: while a large file converts on the program's thread,
// the window "Converting File" is shown and its count moves on screen.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "runtime/value/text.h"
#include "tests/runtime/display_qt/qt_test_util.h"
#include "tests/twiqlib/upgrade/upgrade_fixture.h"
#include "twiqlib/store/settings_conversion.h"
#include "twiqlib/store/settings_upgrade.h"
#include "twiqlib/windows/progress_window.h"

namespace twiq {
namespace {

// Twenty thousand records give the conversion enough work that the watcher below can grab the
// window more than once while the count changes.
constexpr int kRecords = 20000;

class ProgressQtTest : public rt::testing::QtDisplayTest {
 protected:
  // mkdtemp replaces the XXXXXX in the buffer of pattern in place, so dir_ takes the folder's real
  // name only after the call has succeeded.
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "twiq-progress-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    rt::testing::QtDisplayTest::SetUp();
  }
  void TearDown() override {
    // The display is torn down before the folder is removed.
    rt::testing::QtDisplayTest::TearDown();
    std::filesystem::remove_all(dir_);
  }
  std::string dir_;
};

TEST_F(ProgressQtTest, CountMovesOnScreenWhileConverting) {
  const std::string name = dir_ + "/settings.twiq";
  {
    std::vector<testing::Image> records;
    // Each record is made in the current layout but cut to its first 3021 bytes, the record size
    // of the oldest layout, so the file written below matches Win001Declaration.
    for (int i = 1; i <= kRecords; ++i) {
      WinRecord r = testing::CurrentRecord(i);
      records.push_back(testing::Bytes(&r, 3021));
    }
    namespace kf = rt::keyfile;
    kf::File file(Win001Declaration());
    file.SetProperty(kf::kPropFileName, name);
    file.SetProperty(kf::kPropFilePassword, "");
    testing::Image buffer(3021);
    ASSERT_EQ(file.Bind(buffer), 0);
    ASSERT_EQ(file.Create(), 0);
    ASSERT_EQ(file.Open(kf::kModeDenyWrite), 0);
    file.Stream();
    // buffer is bound to the file, so copying r into it is what gives each Append its record.
    for (const testing::Image& r : records) {
      buffer = r;
      ASSERT_EQ(file.Append(), 0);
    }
    file.Flush();
    ASSERT_EQ(file.Build(), 0);
  }
  // Both values are shared by the two lambdas given to Run; converting tells the watching lambda
  // when the conversion has ended.
  std::atomic<int> result{-1};
  std::atomic<bool> converting{false};
  int different_pictures = 0;
  std::string title;
  Run(
      [&] {
        converting = true;
        ProgressWindowObserver progress;
        result = ConvertSettingsFile(
            LayoutConversion(name, "", Win001Declaration(), WinDeclaration(), 1), progress);
        converting = false;
      },
      [&] {
        rt::WindowRef ref = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        rt::Image last;
        std::string last_count;
        // The loop goes on until a progress window has been seen and, after that, until the
        // conversion ends, but never past the 60-second deadline.
        while (std::chrono::steady_clock::now() < deadline && (ref == 0 || converting)) {
          for (const auto& w : rt::OpenWindows()) {
            if (w->label() == "ProgressWindow") ref = w->ref();
          }
          auto w = rt::FindWindow(ref);
          if (w && display_->Shown(ref)) {
            title = w->Get(0, rt::prop::kText).AsText();
            rt::Image image;
            const std::string count = rt::Clip(w->Contents(kProgressCountFeq).AsText());
            // A grab counts only when the count text has changed. The first grab only sets
            // last_count, so counts "1", "400", "900" with three unlike pictures give 2.
            if (display_->Grab(ref, &image).ok() && count != last_count) {
              if (!last_count.empty() && image.pixels != last.pixels) ++different_pictures;
              // TWIQ_SCREENSHOT_DIR: a picture of the window as the user sees it.
              if (const char* shots = std::getenv("TWIQ_SCREENSHOT_DIR");
                  shots != nullptr && different_pictures == 1) {
                // The screenshot is written while different_pictures is 1, so it shows the window
                // after its count first moved on screen.
                display_->SaveScreenshot(ref, std::string(shots) + "/converting-file.png");
              }
              last = image;
              last_count = count;
            }
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // The watcher waits for the conversion to end, up to the same deadline, before it returns.
        while (converting && std::chrono::steady_clock::now() < deadline) {
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
      });
  EXPECT_EQ(result.load(), 0);
  EXPECT_EQ(title, "Converting File");
  EXPECT_GE(different_pictures, 1) << "the count never moved on screen";
}

}  // namespace
}  // namespace twiq
