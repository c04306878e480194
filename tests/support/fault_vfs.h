// A SQLite VFS that injects I/O faults, for tests of what survives a failing disk.
//
// The VFS wraps the platform's default VFS and, once installed, becomes the default for every
// connection opened afterwards in the process (the keyed-file driver opens its connections
// with the default VFS, so every settings file goes through it). It counts the reads, writes
// and syncs of the files it opened and, when armed, fails the n-th operation of one kind:
//
//   rt::testing::FaultVfs& vfs = rt::testing::FaultVfs::Install();
//   vfs.Arm({rt::testing::IoOp::kWrite, 3});                        // 3rd write from now fails
//   vfs.Arm({rt::testing::IoOp::kSync, 1, rt::testing::Repeat::kFromThenOn});
//   vfs.Arm({rt::testing::IoOp::kWrite, 1, rt::testing::Repeat::kFromThenOn,
//            rt::testing::Fault::kDiskFull});                       // the disk is full
//   ... run the operation under test ...
//   bool hit = vfs.injected() > 0;
//   vfs.Disarm();                                                   // back to a sound disk
//
// A typical loop runs an operation once unarmed to count its writes (ResetCounts(), then
// Count(IoOp::kWrite)), then once per n = 1..count with the n-th write failing, and checks
// the file after each run.
//
// Faults: a failing read returns SQLITE_IOERR_READ, a failing sync SQLITE_IOERR_FSYNC, a
// failing write SQLITE_IOERR_WRITE, or SQLITE_FULL for Fault::kDiskFull; a failing operation
// does nothing on disk. Repeat::kOnce fails only the n-th operation; Repeat::kFromThenOn fails
// it and every later one of that kind until Disarm() or the next Arm().
//
// Only files whose path contains the filter (SetPathFilter; empty: every file; decided when a
// file is opened) are counted and failed, so that a test can aim at one settings file and its side
// files (-wal, -journal). Shared-memory index writes (-shm) are memory-mapped and not counted.
//
// Thread safety: every member may be called from any thread; the counters are process-wide,
// shared by all connections. A forked child inherits the state as it stood at the fork.
// Lifetime: installed once per process and never removed (connections may outlive any test).
#ifndef TESTS_SUPPORT_FAULT_VFS_H_
#define TESTS_SUPPORT_FAULT_VFS_H_

#include <cstdint>
#include <string>

namespace rt::testing {

enum class IoOp { kRead, kWrite, kSync };
enum class Repeat { kOnce, kFromThenOn };
enum class Fault { kIoError, kDiskFull };  // kDiskFull applies to writes (others: I/O error)

struct FaultPlan {
  IoOp op = IoOp::kWrite;
  std::int64_t nth = 1;  // 1 = the next operation of that kind after Arm()
  Repeat repeat = Repeat::kOnce;
  Fault fault = Fault::kIoError;
};

class FaultVfs {
 public:
  // Registers the VFS as the process's default on the first call; returns it.
  static FaultVfs& Install();

  // Arms one plan (replacing any earlier one); counting for it starts at 0 now.
  void Arm(const FaultPlan& plan);
  // No further faults; the counters keep counting.
  void Disarm();
  // Operations of `op` on filtered files since the last ResetCounts() (or install).
  std::int64_t Count(IoOp op) const;
  void ResetCounts();
  // Faults injected since the last Arm().
  std::int64_t injected() const;
  // Only files whose path contains `part` are counted and failed ("" for all).
  void SetPathFilter(const std::string& part);

  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

 private:
  FaultVfs() = default;
};

}  // namespace rt::testing

#endif  // TESTS_SUPPORT_FAULT_VFS_H_
