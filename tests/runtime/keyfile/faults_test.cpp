// The driver on a failing disk: every write, sync and read of an operation is made to fail in
// turn (tests/support/fault_vfs.h); afterwards the file passes SQLite's integrity check and
// holds either every change of the operation or none, and an operation reported as done is
// wholly there.

#include <sqlite3.h>

#include <functional>
#include <map>
#include <string>

#include "runtime/keyfile/database.h"
#include "runtime/keyfile/errors.h"
#include "runtime/keyfile/file.h"
#include "tests/runtime/keyfile/keyfile_test_util.h"
#include "tests/support/fault_vfs.h"

namespace rt::keyfile::testing {
namespace {

using rt::testing::Fault;
using rt::testing::FaultPlan;
using rt::testing::FaultVfs;
using rt::testing::IoOp;
using rt::testing::Repeat;

// UID -> text of every record, read through the driver.
using Contents = std::map<std::uint32_t, std::string>;

struct Operation {
  const char* name;
  std::function<int(File&)> run;         // the operation on an open handle; its result
  std::function<void(Contents*)> apply;  // what it does to the contents when it succeeds
};

std::string IntegrityCheck(const std::string& path) {
  Connection db;
  Status status = db.Open(path, SQLITE_OPEN_READONLY);
  if (status.ok()) status = PrepareConnection(db.get());
  if (!status.ok()) return status.message();
  Statement check;
  status = db.Prepare("PRAGMA integrity_check", &check);
  if (!status.ok()) return status.message();
  std::string verdict;
  while (check.Step() == SQLITE_ROW) verdict += std::string(check.ColumnText(0));
  return verdict;
}

// 1..count, or 64 of them spread evenly (the first and the last included) when there are more.
std::vector<std::int64_t> Steps(std::int64_t count) {
  constexpr std::int64_t kMost = 64;
  std::vector<std::int64_t> steps;
  for (std::int64_t i = 0; i < std::min(count, kMost); ++i) {
    steps.push_back(count <= kMost ? i + 1 : 1 + i * (count - 1) / (kMost - 1));
  }
  return steps;
}

class FaultsTest : public KeyfileTest {
 protected:
  void SetUp() override {
    KeyfileTest::SetUp();
    vfs_.SetPathFilter(dir_);
    File file = CreateOpen();
    for (std::uint32_t uid = 1; uid <= 20; ++uid) {
      Store(file, {uid, "Main", "FLAT", "?L" + std::to_string(uid), 0, "old"});
      ASSERT_EQ(file.Add(), kOk);
      before_[uid] = "old";
    }
    file.Close();
    template_ = ReadBytes(Path("settings.twiq"));
  }
  void TearDown() override {
    vfs_.Disarm();
    vfs_.SetPathFilter("");
    KeyfileTest::TearDown();
  }

  void Restore() {
    for (const char* side : {"-wal", "-shm", "-journal"}) {
      std::filesystem::remove(Path(std::string("settings.twiq") + side));
    }
    WriteBytes(Path("settings.twiq"), template_);
  }

  Contents Read() {
    File file(Declaration());
    Contents contents;
    EXPECT_EQ(file.Open(kModeShared), kOk) << DriverError();
    file.Set(kKeyUid);
    while (file.Next() == kOk) contents[Number(file, kUid)] = Clipped(file, kText);
    return contents;
  }

  // Runs `op` once to count its I/O, then once per operation of each kind with that one
  // failing (once, and from then on); checks the file after each run. Returns the faults
  // injected.
  int Loop(const Operation& op, Fault fault = Fault::kIoError) {
    Contents after = before_;
    op.apply(&after);
    Restore();
    vfs_.ResetCounts();
    {
      File file(Declaration());
      EXPECT_EQ(file.Open(kModeShared), kOk);
      EXPECT_EQ(op.run(file), kOk) << op.name << ": " << DriverError();
    }
    const std::int64_t counts[] = {vfs_.Count(IoOp::kRead), vfs_.Count(IoOp::kWrite),
                                   vfs_.Count(IoOp::kSync)};
    EXPECT_EQ(Read(), after) << op.name;
    EXPECT_GT(counts[1], 0) << op.name;
    int injected = 0;
    for (IoOp kind : {IoOp::kWrite, IoOp::kSync, IoOp::kRead}) {
      for (Repeat repeat : {Repeat::kOnce, Repeat::kFromThenOn}) {
        for (std::int64_t n : Steps(counts[static_cast<int>(kind)])) {
          Restore();
          int rc = -1;
          {
            File file(Declaration());
            if (file.Open(kModeShared) == kOk) {
              vfs_.Arm({kind, n, repeat, fault});
              rc = op.run(file);
              injected += static_cast<int>(vfs_.injected());
            }
            vfs_.Disarm();
          }
          SCOPED_TRACE(std::string(op.name) + " fault at " + std::to_string(n) + " of kind " +
                       std::to_string(static_cast<int>(kind)) + " repeat " +
                       std::to_string(static_cast<int>(repeat)));
          EXPECT_EQ(IntegrityCheck(Path("settings.twiq")), "ok");
          const Contents found = Read();
          if (rc == kOk) {
            EXPECT_EQ(found, after) << "reported done";
          } else {
            EXPECT_TRUE(found == before_ || found == after) << "a part of the change was kept";
          }
        }
      }
    }
    return injected;
  }

  FaultVfs& vfs_ = FaultVfs::Install();
  Contents before_;
  std::string template_;
};

int SetText(File& file, std::uint32_t uid, const std::string& text) {
  Store(file, {uid, "", "", "", 0, ""});
  if (int rc = file.Get(kKeyUid); rc != kOk) return rc;
  WriteText(file.RecordBlock(), file.declaration().fields[kText], text);
  return file.Put();
}

const Operation kOperations[] = {
    {"add",
     [](File& f) {
       Store(f, {100, "Main", "FLAT", "?NEW", 0, "new"});
       return f.Add();
     },
     [](Contents* c) { (*c)[100] = "new"; }},
    {"put", [](File& f) { return SetText(f, 7, "new"); }, [](Contents* c) { (*c)[7] = "new"; }},
    {"delete",
     [](File& f) {
       Store(f, {9, "", "", "", 0, ""});
       if (int rc = f.Get(kKeyUid); rc != kOk) return rc;
       return f.Delete();
     },
     [](Contents* c) { c->erase(9); }},
    {"transaction of puts and adds",
     [](File& f) {
       if (int rc = f.Begin(2); rc != kOk) return rc;
       for (std::uint32_t uid = 1; uid <= 20; ++uid) {
         if (int rc = SetText(f, uid, "new"); rc != kOk) return rc;
       }
       for (std::uint32_t uid = 101; uid <= 140; ++uid) {
         Store(f, {uid, "Main", "FLAT", "?N" + std::to_string(uid), 0, "new"});
         if (int rc = f.Add(); rc != kOk) return rc;
       }
       return f.Commit();
     },
     [](Contents* c) {
       for (auto& [uid, text] : *c) text = "new";
       for (std::uint32_t uid = 101; uid <= 140; ++uid) (*c)[uid] = "new";
     }},
    // Large enough for the changes to leave the page cache before the commit, where a
    // failing write makes SQLite end the transaction by itself. The caller goes on after a
    // failed add, as a bulk import does, and commits at the end.
    {"transaction larger than the cache",
     [](File& f) {
       if (int rc = f.Begin(2); rc != kOk) return rc;
       const std::vector<std::byte> blob(256 * 1024, std::byte{0x5a});
       int first_failure = kOk;
       for (std::uint32_t uid = 101; uid <= 112; ++uid) {
         Store(f, {uid, "Main", "FLAT", "?B" + std::to_string(uid), 0, "new"});
         f.SetBlob(blob);
         if (int rc = f.Add(); rc != kOk && first_failure == kOk) first_failure = rc;
       }
       const int committed = f.Commit();
       return first_failure != kOk ? first_failure : committed;
     },
     [](Contents* c) {
       for (std::uint32_t uid = 101; uid <= 112; ++uid) (*c)[uid] = "new";
     }},
    {"stream of adds",
     [](File& f) {
       if (int rc = f.Stream(); rc != kOk) return rc;
       for (std::uint32_t uid = 101; uid <= 160; ++uid) {
         Store(f, {uid, "Main", "FLAT", "?N" + std::to_string(uid), 0, "new"});
         if (int rc = f.Add(); rc != kOk) return rc;
       }
       return f.Flush();
     },
     [](Contents* c) {
       for (std::uint32_t uid = 101; uid <= 160; ++uid) (*c)[uid] = "new";
     }},
};

TEST_F(FaultsTest, EveryFailingWriteSyncOrReadLeavesTheWholeOldOrTheWholeNewFile) {
  int injected = 0;
  for (const Operation& op : kOperations) injected += Loop(op);
  EXPECT_GT(injected, 0);
  RecordProperty("faults_injected", injected);
}

TEST_F(FaultsTest, AFullDiskPartWayThroughATransactionKeepsNothing) {
  int injected = 0;
  for (const Operation& op : kOperations) injected += Loop(op, Fault::kDiskFull);
  EXPECT_GT(injected, 0);
  RecordProperty("faults_injected", injected);
}

}  // namespace
}  // namespace rt::keyfile::testing
