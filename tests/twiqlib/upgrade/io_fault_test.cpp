// A conversion on a failing disk: for every n, the n-th write (or sync) of the conversion
// fails, or (for every fourth n) the disk is full from the n-th write on. Whatever the conversion
// reports, the settings file is usable afterwards and holds one whole form: the old file unchanged
// when the conversion failed, the complete new file when it succeeded.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/fault_vfs.h"
#include "tests/twiqlib/upgrade/upgrade_fixture.h"
#include "twiqlib/store/settings_conversion.h"

namespace twiq {
namespace {

using rt::testing::Fault;
using rt::testing::FaultPlan;
using rt::testing::FaultVfs;
using rt::testing::IoOp;
using rt::testing::Repeat;
using testing::Image;
using testing::UpgradeTest;

constexpr int kRecords = 8;

struct Kind {
  const char* name;
  bool protect;
};

class IoFaultTest : public UpgradeTest, public ::testing::WithParamInterface<Kind> {
 protected:
  void SetUp() override {
    UpgradeTest::SetUp();
    vfs_ = &FaultVfs::Install();
    vfs_->Disarm();
    vfs_->SetPathFilter(dir_);
  }
  void TearDown() override {
    vfs_->Disarm();
    vfs_->SetPathFilter("");
    UpgradeTest::TearDown();
  }
  SettingsConversion Plan() const {
    return GetParam().protect
               ? ProtectionConversion(file_name_, "P")
               : LayoutConversion(file_name_, "", Win001Declaration(), WinDeclaration(), 1);
  }
  void WriteOld() {
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      std::filesystem::remove_all(entry.path());
    }
    if (GetParam().protect) {
      Write(WinDeclaration(), file_name_, "", CurrentImages(kRecords));
    } else {
      Write(Win001Declaration(), file_name_, "", OldImages(kRecords));
    }
  }
  // Runs the conversion under `plan` and checks the file afterwards.
  void RunAndCheck(const FaultPlan& plan) {
    WriteOld();
    ConversionObserver quiet;
    vfs_->Arm(plan);
    const int rc = ConvertSettingsFile(Plan(), quiet);
    vfs_->Disarm();
    int open = -1;
    if (rc != 0) {
      const std::vector<Image> records = GetParam().protect
                                             ? Read(WinDeclaration(), file_name_, "", &open)
                                             : Read(Win001Declaration(), file_name_, "", &open);
      EXPECT_EQ(open, 0) << "the old file is still usable";
      EXPECT_TRUE(records == (GetParam().protect ? CurrentImages(kRecords) : OldImages(kRecords)))
          << records.size() << " records";
      EXPECT_FALSE(testing::Exists(TemporaryPath(Plan())));
    } else {
      const std::vector<Image> records =
          Read(WinDeclaration(), file_name_, GetParam().protect ? "P" : "", &open);
      EXPECT_EQ(open, 0) << "the new file is usable";
      EXPECT_TRUE(records ==
                  (GetParam().protect ? CurrentImages(kRecords) : ConvertedImages(kRecords)))
          << records.size() << " records";
    }
  }
  // How many operations of `op` a sound conversion makes.
  int64_t Count(IoOp op) {
    WriteOld();
    vfs_->ResetCounts();
    ConversionObserver quiet;
    EXPECT_EQ(ConvertSettingsFile(Plan(), quiet), 0);
    return vfs_->Count(op);
  }

  FaultVfs* vfs_ = nullptr;
};

TEST_P(IoFaultTest, EveryFailingWriteOrSyncLeavesOneWholeForm) {
  for (IoOp op : {IoOp::kWrite, IoOp::kSync}) {
    const int64_t count = Count(op);
    ASSERT_GT(count, 0);
    for (int64_t n = 1; n <= count; ++n) {
      SCOPED_TRACE((op == IoOp::kWrite ? "write " : "sync ") + std::to_string(n) + " of " +
                   std::to_string(count));
      RunAndCheck({op, n, Repeat::kOnce, Fault::kIoError});
      // A full disk fails every later write too: after a few ns, one more makes no new case.
      if (op == IoOp::kWrite && n % 4 == 1) {
        RunAndCheck({op, n, Repeat::kFromThenOn, Fault::kDiskFull});
      }
      if (HasFatalFailure()) return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Conversions, IoFaultTest,
                         ::testing::Values(Kind{"layout", false}, Kind{"protection", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace twiq
