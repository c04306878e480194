// The library's writes on a failing disk: every write and sync of an edit-mode save, an
// update, a delete and an add is made to fail in turn (tests/support/fault_vfs.h). Afterwards
// the file passes SQLite's integrity check, its records are all as before or all as after
// (never a part of the change), and a change that did not reach the file was reported.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "runtime/keyfile/errors.h"
#include "runtime/window/property_codes.h"
#include "runtime/window/window_registry.h"
#include "tests/support/fault_vfs.h"
#include "tests/twiqlib/engine/engine_test_util.h"
#include "tests/twiqlib/store/store_fixture.h"
#include "twiqlib/editmode/inventory.h"
#include "twiqlib/editmode/saving.h"
#include "twiqlib/store/add_with_new_uid.h"
#include "twiqlib/store/record_update.h"
#include "twiqlib/store/settings_file.h"

namespace twiq {
namespace {

using rt::testing::Fault;
using rt::testing::FaultVfs;
using rt::testing::IoOp;
using rt::testing::Repeat;

// Every record's image, by UID.
using Contents = std::map<uint32_t, std::string>;

// Reads the whole file as raw bytes; Loop keeps this as the template it restores before every
// faulted run. A file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string QuickCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string verdict;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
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

class StoreFaultsTest : public testing::SettingsFileFixture {
 protected:
  // Builds the FLAT inventory of three entry controls ?C1 to ?C3, so the records GetRecord looks
  // up exist before any loop runs.
  void SetUp() override {
    SettingsFileFixture::SetUp();
    window_ = rt::OpenWindow(0, "Orders");
    for (int feq = 1; feq <= 3; ++feq) {
      window_->AddControl(
          testing::ControlSpecOf(feq, rt::ControlType::kEntry, "?C" + std::to_string(feq)));
    }
    ControlInventory inventory;
    BuildControlInventory(inventory, *window_, "FLAT", "Main");
  }
  void TearDown() override {
    // Disarms and clears the filter first, so closing the window and the fixture's teardown run
    // without injected faults.
    vfs_.Disarm();
    vfs_.SetPathFilter("");
    rt::CloseWindow(window_->ref());
    SettingsFileFixture::TearDown();
  }

  // Keys each record's whole byte image by UID, so comparing two Contents compares every field of
  // every record at once.
  Contents Read() const {
    Contents out;
    for (const WinRecord& r : Records()) {
      out[r.uid] = std::string(reinterpret_cast<const char*>(&r), sizeof r);
    }
    return out;
  }
  // Removes the -wal, -shm and -journal files before rewriting the main file, so a journal left by
  // a failed run is not applied to the restored template when the file is next opened.
  void Restore(const std::string& bytes) {
    for (const char* side : {"-wal", "-shm", "-journal"}) {
      std::filesystem::remove(FileName() + side);
    }
    std::ofstream(FileName(), std::ios::binary | std::ios::trunc) << bytes;
  }

  // Runs `op` once to count its I/O, then with each write and sync failing in turn; returns
  // the faults injected.
  int Loop(const char* name, const std::function<void()>& op) {
    SCOPED_TRACE(name);
    // Limits counting and injection to the settings file's own I/O.
    vfs_.SetPathFilter(FileName());
    const std::string template_bytes = ReadAll(FileName());
    const Contents before = Read();
    // The clean run below counts only op's writes and syncs; it must show no message box.
    vfs_.ResetCounts();
    {
      testing::NoMessageBoxes none;
      op();
    }
    const Contents after = Read();
    // Without a real change, "all as before or all as after" would pass trivially.
    EXPECT_NE(before, after);
    const std::int64_t counts[] = {vfs_.Count(IoOp::kWrite), vfs_.Count(IoOp::kSync)};
    int injected = 0;
    for (IoOp kind : {IoOp::kWrite, IoOp::kSync}) {
      for (Fault fault : {Fault::kIoError, Fault::kDiskFull}) {
        for (Repeat repeat : {Repeat::kOnce, Repeat::kFromThenOn}) {
          // Example: if the clean run made 4 writes and 2 syncs, this loop makes (4 + 2) × 2
          // faults × 2 repeat modes = 24 faulted runs.
          const std::int64_t count = counts[kind == IoOp::kWrite ? 0 : 1];
          for (std::int64_t n = 1; n <= count; ++n) {
            SCOPED_TRACE("fault at " + std::to_string(n) + " of " + std::to_string(count));
            Restore(template_bytes);
            int boxes = 0;
            // Counts the boxes op shows and answers each with its default, so op runs to its end.
            MessageBoxHandler previous = SetMessageBoxHandler([&](const MessageBoxRequest& r) {
              ++boxes;
              return r.default_button;
            });
            vfs_.Arm({kind, n, repeat, fault});
            op();
            // Summed so the test can show that faults really fired, not only that they were armed.
            injected += static_cast<int>(vfs_.injected());
            vfs_.Disarm();
            SetMessageBoxHandler(std::move(previous));
            EXPECT_EQ(QuickCheck(FileName()), "ok");
            const Contents found = Read();
            // Anything other than the exact before or after image means the change was partly
            // kept.
            EXPECT_TRUE(found == before || found == after) << "a part of the change was kept";
            // Only a lost change needs a report; a change that reached the file needs none.
            if (found == before) {
              EXPECT_GT(boxes, 0) << "a lost change was not reported";
            }
          }
        }
      }
    }
    Restore(template_bytes);
    return injected;
  }

  FaultVfs& vfs_ = FaultVfs::Install();
  std::shared_ptr<rt::Window> window_;
};

// Puts the record of `label` of the FLAT variant into WIN (file open on this thread).
void GetRecord(const char* label) {
  WinRecord& win = Store().win;
  ClearRecord(win);
  win.procedure_name = "Main";
  win.unique_marker = "FLAT";
  win.control_label = label;
  ASSERT_EQ(Store().win_file.Get(kKeyProcedureMarkerLabel), rt::keyfile::kOk);
}

TEST_F(StoreFaultsTest, EveryFailingWriteOrSyncKeepsAllOrNothingAndIsReported) {
  int injected = 0;
  // These two Sets give the edit-mode save a changed control to store, which Loop requires of its
  // clean run.
  window_->Set(0, rt::prop::kPixels, 0);
  window_->Set(1, rt::prop::kXPos, 123);
  injected += Loop("edit-mode save", [&] { SaveControlState(*window_, 1, "?C1", "FLAT", "Main"); });
  injected += Loop("update", [] {
    ScopedSettingsFile file;
    GetRecord("?C2");
    Store().win.control_text = "changed";
    UpdateWinRecord(1);
  });
  injected += Loop("delete", [] {
    ScopedSettingsFile file;
    GetRecord("?C3");
    DeleteWinRecord();
  });
  injected += Loop("add", [] {
    ScopedSettingsFile file;
    WinRecord& win = Store().win;
    ClearRecord(win);
    win.procedure_name = "Main";
    win.unique_marker = "FLAT";
    win.control_label = "?NEW";
    AddWithNewUid();
  });
  // The ROUND variant is not built in SetUp, so the clean run has to add a record.
  injected += Loop("find or add", [] {
    ScopedSettingsFile file;
    WinRecord& win = Store().win;
    ClearRecord(win);
    win.procedure_name = "Main";
    win.unique_marker = "ROUND";
    win.control_label = "?C1";
    FindOrAddByLabel([](WinRecord& r) { r.feq = 1; });
  });
  // Fails if no op reached a single faulted write or sync; the count is also written into the test
  // report.
  EXPECT_GT(injected, 0);
  RecordProperty("faults_injected", injected);
}

}  // namespace
}  // namespace twiq
