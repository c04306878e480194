// Several processes (stations) on one file.

#include <chrono>
#include <thread>

#include "runtime/keyfile/errors.h"
#include "runtime/keyfile/file.h"
#include "tests/runtime/keyfile/keyfile_test_util.h"

namespace rt::keyfile::testing {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Elapsed time in seconds as a double, measured on the monotonic clock so changes to the system
// clock do not distort the waits.
double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Every test in this fixture starts with the file already created, so its stations only need to
// open it.
class StationsTest : public KeyfileTest {
 protected:
  void SetUp() override {
    KeyfileTest::SetUp();
    File file(Declaration());
    ASSERT_EQ(file.Create(), kOk);
  }
};

TEST_F(StationsTest, TwoSharedStationsWriteAtOnce) {
  // The station body runs as a separate process. Its return value comes back through Wait, and
  // each nonzero value identifies the step that failed.
  Station other([this](Station& self) {
    File file(Declaration());
    if (file.Open(kModeShared) != kOk) return 1;
    // Sending 'r' reports a successful open. The station then waits for 'g', so both sides start
    // adding together.
    self.Send('r');
    if (self.Receive() != 'g') return 2;
    for (std::uint32_t uid = 1001; uid <= 1050; ++uid) {
      Store(file, {uid, "Main", "OTHER", "L" + std::to_string(uid), 0, ""});
      if (file.Add() != kOk) return 3;
    }
    return 0;
  });
  File file(Declaration());
  ASSERT_EQ(file.Open(kModeShared), kOk);
  // Both handles are open before either one adds, so the two sets of adds overlap.
  ASSERT_EQ(other.Receive(), 'r');
  other.Send('g');
  for (std::uint32_t uid = 1; uid <= 50; ++uid) {
    Store(file, {uid, "Main", "MINE", "L" + std::to_string(uid), 0, ""});
    ASSERT_EQ(file.Add(), kOk) << DriverError();
  }
  ASSERT_EQ(other.Wait(), 0);
  ASSERT_EQ(file.Set(kKeyUid), kOk);
  int count = 0;
  while (file.Next() == kOk) ++count;
  // 50 records from each side, with none lost, gives 100 in the UID key.
  EXPECT_EQ(count, 100);
}

// This test uses the base fixture, so the file does not exist when the stations start.
TEST_F(KeyfileTest, StationsCreatingAMissingFileAtOnceAllOpenTheSameOne) {
  // Each station opens the file, creates it when it is missing, and adds its record; a
  // station that finds the file created meanwhile opens that one. Opens wait for a moment
  // of exclusive hold, as the system's opens do.
  constexpr int kStations = 12;
  std::vector<std::unique_ptr<Station>> stations;
  for (int i = 1; i <= kStations; ++i) {
    stations.push_back(std::make_unique<Station>([this, i](Station& self) {
      if (self.Receive() != 'g') return 1;
      File file(Declaration());
      // Recover=10 lets the opens wait, instead of failing at once, while another station holds
      // the file exclusively.
      file.SendOption("Recover=10");
      int rc = file.Open(kModeShared);
      if (rc == kFileNotFound) {
        rc = file.Create();
        // kFileExists means another station created the file first, so this station opens that
        // file instead.
        if (rc != kOk && rc != kFileExists) return 2;
        rc = file.Open(kModeShared);
      }
      if (rc != kOk) return 3;
      Store(file, {static_cast<std::uint32_t>(i), "Main", "FLAT", "?S" + std::to_string(i), 0, ""});
      return file.Add() == kOk ? 0 : 4;
    }));
  }
  // Every station is started before any of them receives 'g', so their opens and creates race each
  // other.
  for (auto& station : stations) station->Send('g');
  for (auto& station : stations) EXPECT_EQ(station->Wait(), 0);
  File file(Declaration());
  ASSERT_EQ(file.Open(kModeShared), kOk);
  ASSERT_EQ(file.Set(kKeyUid), kOk);
  int count = 0;
  while (file.Next() == kOk) ++count;
  EXPECT_EQ(count, kStations) << "no station's file replaced another's";
}

TEST_F(StationsTest, DenyWriteIsRefusedWhileAnotherWritesAndRecoverWaits) {
  // Another station holds the file in 42h and closes it on request.
  Station writer([this](Station& self) {
    File file(Declaration());
    if (file.Open(kModeShared) != kOk) return 1;
    self.Send('r');
    if (self.Receive() != 'c') return 2;
    // The sleep after 'c' keeps the file held for about 300 ms, so the waiting open below should
    // take at least 0.2 s.
    std::this_thread::sleep_for(milliseconds(300));
    file.Close();
    return 0;
  });
  ASSERT_EQ(writer.Receive(), 'r');
  File file(Declaration());
  // Without Recover, the deny-write open fails at once.
  EXPECT_EQ(file.Open(kModeDenyWrite), kFileLocked);
  EXPECT_EQ(ErrorText(), "File is locked");
  ASSERT_EQ(file.SendOption("Recover=10"), kOk);
  writer.Send('c');
  const auto start = Clock::now();
  EXPECT_EQ(file.Open(kModeDenyWrite), kOk) << DriverError();
  EXPECT_GE(SecondsSince(start), 0.2) << "the open waited for the holder";
  EXPECT_EQ(writer.Wait(), 0);

  // The reverse: while this station holds 22h, another's 42h is refused, and
  // with Recover it waits until this one closes.
  Station opener([this](Station& self) {
    File other(Declaration());
    // The first try, made without Recover, must fail. That shows this station still holds
    // kModeDenyWrite.
    if (other.Open(kModeShared) != kFileLocked) return 1;
    other.SendOption("Recover=10");
    self.Send('t');
    return other.Open(kModeShared) == kOk ? 0 : 2;
  });
  ASSERT_EQ(opener.Receive(), 't');
  // The 200 ms pause gives the other station time to start its waiting open before this station
  // closes.
  std::this_thread::sleep_for(milliseconds(200));
  file.Close();
  EXPECT_EQ(opener.Wait(), 0);
}

TEST_F(StationsTest, TransactionHeldPastTheTimeoutFailsTheBegin) {
  Station holder([this](Station& self) {
    File file(Declaration());
    // Begin(10) starts the transaction, and the holder keeps it for 3 seconds before committing.
    if (file.Open(kModeShared) != kOk || file.Begin(10) != kOk) return 1;
    self.Send('r');
    std::this_thread::sleep_for(std::chrono::seconds(3));
    return file.Commit() == kOk ? 0 : 2;
  });
  File file(Declaration());
  ASSERT_EQ(file.Open(kModeShared), kOk);
  ASSERT_EQ(holder.Receive(), 'r');
  const auto start = Clock::now();
  // Begin(2) waits about 2 seconds, then returns kFileLocked. The bounds of 1.8 and 2.9 seconds
  // tell this apart from waiting out the holder's 3 seconds.
  EXPECT_EQ(file.Begin(2), kFileLocked);
  const double waited = SecondsSince(start);
  EXPECT_GE(waited, 1.8);
  EXPECT_LT(waited, 2.9) << "gave up at the timeout, not when the holder ended";
  // Reading goes on meanwhile.
  ASSERT_EQ(file.Set(kKeyUid), kOk);
  // The holder added nothing, so the file is still empty when read here.
  EXPECT_EQ(file.Next(), kRecordNotAvailable);
  ASSERT_EQ(holder.Wait(), 0);
  // Once the holder has committed and exited, Begin succeeds.
  EXPECT_EQ(file.Begin(2), kOk);
  EXPECT_EQ(file.Commit(), kOk);
}

TEST_F(StationsTest, WatchSeesAnotherStationsPutAndTheRetrySucceeds) {
  File file(Declaration());
  ASSERT_EQ(file.Open(kModeShared), kOk);
  Store(file, {1, "Main", "FLAT", "a", 0, "original"});
  ASSERT_EQ(file.Add(), kOk);
  // Watch is called before Get, so the Put that follows can detect a change made by another
  // station.
  ASSERT_EQ(file.Watch(), kOk);
  ASSERT_EQ(file.Get(kKeyUid), kOk);
  // The position lets the record be read again after the rollback.
  const std::string position = file.Position(kKeyUid);

  Station other([this](Station&) {
    File theirs(Declaration());
    if (theirs.Open(kModeShared) != kOk) return 1;
    Store(theirs, {1, "", "", "", 0, ""});
    if (theirs.Get(kKeyUid) != kOk) return 2;
    WriteText(theirs.RecordBlock(), theirs.declaration().fields[kText], "theirs");
    return theirs.Put() == kOk ? 0 : 3;
  });
  // The other station's Put is finished before this station writes.
  ASSERT_EQ(other.Wait(), 0);

  WriteText(file.RecordBlock(), file.declaration().fields[kText], "mine");
  ASSERT_EQ(file.Begin(2), kOk);
  // Put finds that the record changed since it was read and returns kRecordChanged.
  EXPECT_EQ(file.Put(), kRecordChanged);
  ASSERT_EQ(file.Rollback(), kOk);
  // Watch is set again before Reget, so the next Put is checked against the freshly read record.
  ASSERT_EQ(file.Watch(), kOk);
  ASSERT_EQ(file.Reget(position), kOk);
  EXPECT_EQ(Clipped(file, kText), "theirs");
  WriteText(file.RecordBlock(), file.declaration().fields[kText], "mine");
  EXPECT_EQ(file.Put(), kOk);
}

}  // namespace
}  // namespace rt::keyfile::testing
