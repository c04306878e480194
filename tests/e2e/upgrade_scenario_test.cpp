// The host started beside a settings file of the oldest record layout: while the window opens,
// the user sees the progress window "Converting File" count the records; then the Control
// Window shows the variant customised from the converted records, and the old file is kept.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "runtime/keyfile/file.h"
#include "runtime/value/text.h"
#include "tests/e2e/edit_mode_scenario.h"
#include "twiqlib/engine/capture.h"
#include "twiqlib/store/win_file.h"
#include "twiqlib/windows/progress_window.h"

namespace twiq::testing {
namespace {

namespace kf = rt::keyfile;

constexpr int kOtherRecords = 3000;  // enough for the copy to take a while
constexpr int kMovedBy = 20;         // dialog units

using UpgradeScenario = EditModeScenario;

// Writes `records` as a file of the oldest layout (their first 3021 bytes).
void WriteOldLayout(const std::string& name, const std::vector<WinRecord>& records) {
  kf::File file(Win001Declaration());
  file.SetProperty(kf::kPropFileName, name);
  file.SetProperty(kf::kPropFilePassword, "");
  Win001Record buffer;
  ASSERT_EQ(file.Bind(RecordBytes(buffer)), 0);
  ASSERT_EQ(file.Create(), 0);
  ASSERT_EQ(file.Open(kf::kModeDenyWrite), 0);
  file.Stream();
  for (const WinRecord& r : records) {
    std::memcpy(static_cast<void*>(&buffer), &r, sizeof buffer);
    ASSERT_EQ(file.Append(), 0);
  }
  file.Flush();
  ASSERT_EQ(file.Build(), 0);
}

TEST_F(UpgradeScenario, ProgressWindowThenTheCustomisedWindow) {
  // The variant's record of the Test button, moved right, as an earlier version stored it.
  twiqdemo::ControlWindowVars vars;
  rt::Status status;
  std::shared_ptr<rt::Window> designed =
      rt::BuildWindow(twiqdemo::ControlWindowDefinition(), 0, twiqdemo::Bindings(vars), &status);
  ASSERT_TRUE(designed) << status.message();
  const int button = designed->FieldByLabel("?BUTTON3:2");
  WinRecord moved;
  CaptureControl(*designed, button, moved);
  rt::CloseWindow(designed->ref());
  const int32_t designed_x = moved.x;
  moved.uid = 1;
  moved.procedure_name = kProcedure;
  moved.unique_marker = kMarker;
  moved.control_label = "?BUTTON3:2";
  moved.x = designed_x + kMovedBy;
  std::vector<WinRecord> records{moved};
  for (int i = 0; i < kOtherRecords; ++i) {
    WinRecord r;
    r.uid = static_cast<uint32_t>(i + 2);
    r.procedure_name = "OtherProc";
    r.unique_marker = "OTHER";
    r.control_label = "?FIELD" + std::to_string(i);
    r.feq = i + 1;
    r.order = i + 1;
    records.push_back(r);
  }
  WriteOldLayout(FileName(), records);

  // The user watches the screen while the window opens.
  std::atomic<bool> watching{true};
  std::atomic<uint32_t> largest_count{0};
  std::thread watcher([&] {
    while (watching) {
      if (rt::WindowRef ref = robot_->FindWindowNamed("Converting File")) {
        if (auto w = rt::FindWindow(ref)) {
          const std::string shown = rt::Clip(w->Contents(kProgressCountFeq).AsText());
          const uint32_t count = static_cast<uint32_t>(std::strtoul(shown.c_str(), nullptr, 10));
          if (count > largest_count) largest_count = count;
        }
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  StartProgram();
  watching = false;
  watcher.join();

  EXPECT_GT(largest_count.load(), 0u) << "the progress window was never seen counting";
  EXPECT_EQ(robot_->FindWindowNamed("Converting File"), 0);
  EXPECT_EQ(Units(button).x, designed_x + kMovedBy) << HostDump();
  EXPECT_TRUE(std::filesystem::exists(FileName() + ".01.bak"));
  EXPECT_EQ(Stored("?BUTTON3:2").x, designed_x + kMovedBy);
  EXPECT_EQ(RecordCount("OTHER"), static_cast<size_t>(kOtherRecords));
}

}  // namespace
}  // namespace twiq::testing
