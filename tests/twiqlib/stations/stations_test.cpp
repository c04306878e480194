// Several stations (forked processes) sharing one settings file that none of them created:
// nothing lost, no control with two records, and saves that cannot be stored are reported.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "runtime/keyfile/errors.h"
#include "runtime/keyfile/file.h"
#include "runtime/window/property_codes.h"
#include "runtime/window/window_registry.h"
#include "tests/support/fault_vfs.h"
#include "tests/twiqlib/engine/engine_test_util.h"
#include "twiqlib/editmode/inventory.h"
#include "twiqlib/editmode/saving.h"
#include "twiqlib/engine/originals.h"
#include "twiqlib/store/add_with_new_uid.h"
#include "twiqlib/store/settings_file.h"
#include "twiqlib/store/thread_context.h"
#include "twiqlib/store/win_file.h"

namespace twiq {
namespace {

namespace kf = rt::keyfile;
using testing::ControlSpecOf;

// Exit codes of a station.
constexpr int kStationOk = 0;
constexpr int kStationSawBox = 9;

// Forks `count` stations that wait for one start signal and then run `body(i)`; returns their
// exit codes. A station that shows any message box exits with kStationSawBox.
std::vector<int> RunStations(int count, const std::function<int(int)>& body) {
  int start[2];
  if (pipe(start) != 0) std::abort();
  std::vector<pid_t> pids;
  for (int i = 0; i < count; ++i) {
    const pid_t pid = fork();
    if (pid == 0) {
      close(start[1]);
      char go = 0;
      if (read(start[0], &go, 1) != 0) _exit(2);  // the parent closes: everyone starts at once
      SetMessageBoxHandler([](const MessageBoxRequest& request) -> int {
        std::fprintf(stderr, "station saw: %s: %s\n", request.caption.c_str(),
                     request.text.c_str());
        _exit(kStationSawBox);
      });
      _exit(body(i));
    }
    pids.push_back(pid);
  }
  close(start[0]);
  close(start[1]);
  std::vector<int> codes;
  for (pid_t pid : pids) {
    int status = 0;
    waitpid(pid, &status, 0);
    codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  }
  return codes;
}

std::string IntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string verdict;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    // The indexes use the driver's collation; the table and page checks need none.
    sqlite3_exec(
        db, "PRAGMA quick_check",
        [](void* out, int, char** values, char**) {
          *static_cast<std::string*>(out) += values[0] ? values[0] : "";
          return 0;
        },
        &verdict, nullptr);
  }
  sqlite3_close(db);
  return verdict;
}

class StationsTest : public testing::SettingsFileFixture {
 protected:
  // A window of `controls` controls, labelled ?C1 up.
  static std::shared_ptr<rt::Window> MakeWindow(int controls) {
    auto window = rt::OpenWindow(0, "Orders");
    for (int feq = 1; feq <= controls; ++feq) {
      window->AddControl(ControlSpecOf(feq, rt::ControlType::kEntry, "?C" + std::to_string(feq)));
    }
    return window;
  }

  // How many records each (procedure, marker, label) has, and the UIDs seen more than once.
  struct Census {
    std::map<std::tuple<std::string, std::string, std::string>, int> per_control;
    int duplicate_uids = 0;
    int duplicate_controls = 0;
    size_t records = 0;
  };
  Census Count() const {
    Census census;
    std::set<uint32_t> uids;
    for (const WinRecord& r : Records()) {
      ++census.records;
      if (!uids.insert(r.uid).second) ++census.duplicate_uids;
      int& n = census.per_control[{rt::Upper(r.procedure_name.Clipped()),
                                   rt::Upper(r.unique_marker.Clipped()),
                                   rt::Upper(r.control_label.Clipped())}];
      if (++n == 2) ++census.duplicate_controls;
    }
    return census;
  }
};

TEST_F(StationsTest, StationsOpeningAndEditingOneVariantAtOnceGiveEachControlOneRecord) {
  constexpr int kStations = 8;
  constexpr int kControls = 24;
  ASSERT_FALSE(FileExists());
  const std::vector<int> codes = RunStations(kStations, [](int) {
    auto window = MakeWindow(kControls);
    SettingsFileHold hold;
    OpenSettingsFile(hold, SettingsFiles::kWinAndWin2);
    SnapshotOriginals(*window, "Main");
    ControlInventory inventory;
    BuildControlInventory(inventory, *window, "FLAT", "Main");
    ReleaseSettingsFile(hold);
    return kStationOk;
  });
  for (int code : codes) EXPECT_EQ(code, kStationOk);
  const Census census = Count();
  EXPECT_EQ(census.records, 2u * (kControls + 1)) << "originals and the variant";
  EXPECT_EQ(census.duplicate_controls, 0);
  EXPECT_EQ(census.duplicate_uids, 0);
  EXPECT_EQ(IntegrityCheck(FileName()), "ok");
}

TEST_F(StationsTest, EightStationsAddingFiveHundredRecordsEachLoseNothing) {
  constexpr int kStations = 8;
  constexpr int kRecords = 500;
  // Variants: two of each station's own and two shared by all.
  const std::vector<int> codes = RunStations(kStations, [](int station) {
    SettingsFileHold hold;
    OpenSettingsFile(hold);
    for (int n = 0; n < kRecords; ++n) {
      const std::string marker =
          n % 4 < 2 ? "SHARED" + std::to_string(n % 2)
                    : "OWN" + std::to_string(station) + "_" + std::to_string(n % 2);
      WinRecord& win = Store().win;
      ClearRecord(win);
      win.procedure_name = "Main";
      win.unique_marker = marker;
      win.control_label = "?S" + std::to_string(station) + "_" + std::to_string(n);
      if (FindOrAddByLabel([&](WinRecord& r) { r.feq = n; }) != LabelLookup::kAdded) return 3;
    }
    ReleaseSettingsFile(hold);
    return kStationOk;
  });
  for (int code : codes) EXPECT_EQ(code, kStationOk);
  const Census census = Count();
  EXPECT_EQ(census.records, static_cast<size_t>(kStations * kRecords)) << "records found";
  EXPECT_EQ(census.duplicate_uids, 0);
  EXPECT_EQ(census.duplicate_controls, 0);
  EXPECT_EQ(IntegrityCheck(FileName()), "ok");
  RecordProperty("records_expected", kStations * kRecords);
  RecordProperty("records_found", static_cast<int>(census.records));
}

// Counts the message boxes shown while alive, answering each with its default.
class BoxCounter {
 public:
  BoxCounter() {
    previous_ = SetMessageBoxHandler([this](const MessageBoxRequest& request) {
      captions_.push_back(request.caption);
      return request.default_button;
    });
  }
  ~BoxCounter() { SetMessageBoxHandler(std::move(previous_)); }
  const std::vector<std::string>& captions() const { return captions_; }

 private:
  MessageBoxHandler previous_;
  std::vector<std::string> captions_;
};

TEST_F(StationsTest, AnEditModeSaveThatCannotBeStoredIsReportedOnce) {
  auto window = MakeWindow(2);
  testing::WindowCloser closer{window};
  {
    ControlInventory inventory;
    BuildControlInventory(inventory, *window, "FLAT", "Main");
  }
  const int32_t stored_x = Find("Main", "FLAT", "?C1").x;
  window->Set(0, rt::prop::kPixels, 0);
  window->Set(1, rt::prop::kXPos, stored_x + 40);

  // Another station holds a transaction past the save's wait.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  if (holder == 0) {
    kf::File file(WinDeclaration());
    WinRecord buffer;
    file.Bind(RecordBytes(buffer));
    if (file.Open(kf::kModeShared) != kf::kOk || file.Begin(10) != kf::kOk) _exit(1);
    if (write(ready[1], "r", 1) != 1) _exit(2);
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));
    file.Commit();
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  {
    BoxCounter boxes;
    SaveControlState(*window, 1, "?C1", "FLAT", "Main");
    EXPECT_EQ(boxes.captions(), std::vector<std::string>{"Update Operation Error"});
  }
  int status = 0;
  waitpid(holder, &status, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_EQ(Find("Main", "FLAT", "?C1").x, stored_x) << "not stored, and the user was told";

  // A full disk: the same single report, and the record as it was.
  rt::testing::FaultVfs& vfs = rt::testing::FaultVfs::Install();
  vfs.Arm({rt::testing::IoOp::kWrite, 1, rt::testing::Repeat::kFromThenOn,
           rt::testing::Fault::kDiskFull});
  {
    BoxCounter boxes;
    SaveControlState(*window, 1, "?C1", "FLAT", "Main");
    EXPECT_EQ(boxes.captions(), std::vector<std::string>{"Update Operation Error"});
  }
  vfs.Disarm();
  EXPECT_EQ(Find("Main", "FLAT", "?C1").x, stored_x);

  // And once the disk is sound again the save is stored without a word.
  {
    testing::NoMessageBoxes none;
    SaveControlState(*window, 1, "?C1", "FLAT", "Main");
  }
  EXPECT_EQ(Find("Main", "FLAT", "?C1").x, stored_x + 40);
}

}  // namespace
}  // namespace twiq
