/*
 * Puts a SQLite VFS in front of the process's default VFS. It counts reads, writes and syncs on
 * the files whose path matched the filter when they were opened, and when armed it fails one
 * chosen operation. Install() builds the sqlite3_vfs once from the real VFS and registers it as
 * the default. Open() puts a small header before the real file in each file allocation and decides
 * then whether the file is counted. Read, Write and Sync call Check() first; every other call goes
 * to the real file or VFS unchanged. Arm, Disarm, SetPathFilter and the counters all act on one
 * process-wide State reached through Get().
 */
#include "tests/support/fault_vfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace rt::testing {
namespace {

// Process-wide state of the one VFS. The plan and the filter are guarded by `mutex`; the
// counters are atomics so that the I/O path takes the lock only while armed.
struct State {
  // The platform's default VFS as found at install; every forwarded call goes to it.
  sqlite3_vfs* real = nullptr;
  // The VFS registered with SQLite; it lives inside State so that its address stays valid for the
  // whole process.
  sqlite3_vfs vfs = {};
  std::mutex mutex;
  std::string filter;  // GUARDED_BY(mutex)
  FaultPlan plan;      // GUARDED_BY(mutex)
  // Read without the lock on every counted operation, so an unarmed run never takes the mutex.
  std::atomic<bool> armed{false};
  std::int64_t seen = 0;  // GUARDED_BY(mutex): operations of plan.op since Arm()
  std::atomic<std::int64_t> injected{0};
  // Indexed by the IoOp value: kRead 0, kWrite 1, kSync 2. These counters grow whether or not a
  // plan is armed.
  std::atomic<std::int64_t> counts[3] = {0, 0, 0};
};

State& Get() {
  // A function-local static is initialized once, even when several threads make the first call
  // together.
  static State* state = new State;  // Never destroyed: connections may outlive every test.
  return *state;
}

// An open file: our header, followed in the same allocation by the real VFS's file.
struct WrappedFile {
  // Must stay the first member: SQLite hands out a sqlite3_file* to the start of the allocation,
  // and Wrap() casts that pointer back to WrappedFile.
  sqlite3_file base;
  bool counted;  // the path passed the filter when the file was opened
  // The allocation is sizeof(WrappedFile) plus the real VFS's szOsFile (set in Install()), so the
  // real file starts just past this header.
  sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

WrappedFile* Wrap(sqlite3_file* f) { return reinterpret_cast<WrappedFile*>(f); }
sqlite3_file* RealOf(sqlite3_file* f) { return Wrap(f)->Real(); }

// Counts one operation; returns the SQLite code to fail it with, or SQLITE_OK.
int Check(sqlite3_file* f, IoOp op) {
  // Files that failed the filter at open touch neither the counters nor the plan.
  if (!Wrap(f)->counted) return SQLITE_OK;
  State& s = Get();
  // Counted before the armed test, so that an unarmed run gives the totals a test uses to pick
  // nth.
  s.counts[static_cast<int>(op)].fetch_add(1);
  if (!s.armed.load()) return SQLITE_OK;
  std::lock_guard lock(s.mutex);
  // Checked again under the lock, because a Disarm() or Arm() may have run between the unlocked
  // load and taking the mutex.
  if (!s.armed.load() || s.plan.op != op) return SQLITE_OK;
  ++s.seen;
  // With nth 3 and kOnce, seen goes 1 and 2 (pass), 3 (fail), 4 (pass). With kFromThenOn, 3, 4, 5
  // and so on all fail. With nth 0, kOnce never fails and kFromThenOn fails every operation.
  const bool fail =
      s.seen == s.plan.nth || (s.plan.repeat == Repeat::kFromThenOn && s.seen > s.plan.nth);
  if (!fail) return SQLITE_OK;
  s.injected.fetch_add(1);
  switch (op) {
    case IoOp::kRead:
      return SQLITE_IOERR_READ;
    case IoOp::kSync:
      return SQLITE_IOERR_FSYNC;
    case IoOp::kWrite:
      // The disk-full fault only changes writes; a read or sync under kDiskFull still gets its
      // plain I/O error.
      return s.plan.fault == Fault::kDiskFull ? SQLITE_FULL : SQLITE_IOERR_WRITE;
  }
  // Reached only if op holds a value outside the three enumerators.
  return SQLITE_IOERR;
}

// Close, truncate, size, lock and shared-memory calls are never counted and never failed; they go
// straight to the real file.
int Close(sqlite3_file* f) {
  sqlite3_file* real = RealOf(f);
  return real->pMethods->xClose(real);
}
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  const int rc = Check(f, IoOp::kRead);
  if (rc != SQLITE_OK) return rc;
  sqlite3_file* real = RealOf(f);
  return real->pMethods->xRead(real, buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  const int rc = Check(f, IoOp::kWrite);
  if (rc != SQLITE_OK) return rc;
  sqlite3_file* real = RealOf(f);
  return real->pMethods->xWrite(real, buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  sqlite3_file* real = RealOf(f);
  return real->pMethods->xTruncate(real, size);
}
int Sync(sqlite3_file* f, int flags) {
  const int rc = Check(f, IoOp::kSync);
  if (rc != SQLITE_OK) return rc;
  sqlite3_file* real = RealOf(f);
  return real->pMethods->xSync(real, flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  sqlite3_file* real = RealOf(f);
  return real->pMethods->xFileSize(real, size);
}
int Lock(sqlite3_file* f, int level) {
  sqlite3_file* real = RealOf(f);
  return real->pMethods->xLock(real, level);
}
int Unlock(sqlite3_file* f, int level) {
  sqlite3_file* real = RealOf(f);
  return real->pMethods->xUnlock(real, level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
  sqlite3_file* real = RealOf(f);
  return real->pMethods->xCheckReservedLock(real, out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  sqlite3_file* real = RealOf(f);
  // The driver asks for the file object to read a file's first bytes: hand out ours, so
  // that those reads are counted too.
  if (op == SQLITE_FCNTL_FILE_POINTER) {
    *static_cast<sqlite3_file**>(arg) = f;
    return SQLITE_OK;
  }
  // Every other file-control opcode goes to the real file with the real pointer.
  return real->pMethods->xFileControl(real, op, arg);
}
int SectorSize(sqlite3_file* f) {
  sqlite3_file* real = RealOf(f);
  return real->pMethods->xSectorSize(real);
}
int DeviceCharacteristics(sqlite3_file* f) {
  sqlite3_file* real = RealOf(f);
  return real->pMethods->xDeviceCharacteristics(real);
}
int ShmMap(sqlite3_file* f, int page, int page_size, int extend, void volatile** out) {
  sqlite3_file* real = RealOf(f);
  return real->pMethods->xShmMap(real, page, page_size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  sqlite3_file* real = RealOf(f);
  return real->pMethods->xShmLock(real, offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
  sqlite3_file* real = RealOf(f);
  real->pMethods->xShmBarrier(real);
}
int ShmUnmap(sqlite3_file* f, int remove) {
  sqlite3_file* real = RealOf(f);
  return real->pMethods->xShmUnmap(real, remove);
}

// Version 2: no memory-mapped reads (xFetch), so every read passes through Read().
const sqlite3_io_methods kMethods = {
    .iVersion = 2,
    .xClose = Close,
    .xRead = Read,
    .xWrite = Write,
    .xTruncate = Truncate,
    .xSync = Sync,
    .xFileSize = FileSize,
    .xLock = Lock,
    .xUnlock = Unlock,
    .xCheckReservedLock = CheckReservedLock,
    .xFileControl = FileControl,
    .xSectorSize = SectorSize,
    .xDeviceCharacteristics = DeviceCharacteristics,
    .xShmMap = ShmMap,
    .xShmLock = ShmLock,
    .xShmBarrier = ShmBarrier,
    .xShmUnmap = ShmUnmap,
    .xFetch = nullptr,
    .xUnfetch = nullptr,
};

// The sqlite3_vfs* argument is ignored because all state is process-wide.
int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* out_flags) {
  State& s = Get();
  WrappedFile* wrapped = Wrap(f);
  // Cleared first so that if the real open fails, SQLite sees a null pMethods and does not call
  // our Close on a half-opened file.
  wrapped->base.pMethods = nullptr;
  const int rc = s.real->xOpen(s.real, name, wrapped->Real(), flags, out_flags);
  // A failed real open returns its own code unchanged, with our pMethods still null.
  if (rc != SQLITE_OK || wrapped->Real()->pMethods == nullptr) return rc;
  {
    std::lock_guard lock(s.mutex);
    // An empty filter counts every file. With a filter set, a file opened with a null name is
    // never counted. The choice is fixed here, so a later SetPathFilter() does not change files
    // already open.
    wrapped->counted = s.filter.empty() || (name != nullptr && std::strstr(name, s.filter.c_str()));
  }
  // Set last, once the real file is open and the choice above is made.
  wrapped->base.pMethods = &kMethods;
  return SQLITE_OK;
}

// Like the calls below, deletion goes to the real VFS unchanged and is never counted or failed.
int Delete(sqlite3_vfs*, const char* name, int sync_dir) {
  return Get().real->xDelete(Get().real, name, sync_dir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return Get().real->xAccess(Get().real, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return Get().real->xFullPathname(Get().real, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return Get().real->xDlOpen(Get().real, name); }
void DlError(sqlite3_vfs*, int size, char* out) { Get().real->xDlError(Get().real, size, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
  return Get().real->xDlSym(Get().real, handle, symbol);
}
void DlClose(sqlite3_vfs*, void* handle) { Get().real->xDlClose(Get().real, handle); }
int Randomness(sqlite3_vfs*, int size, char* out) {
  return Get().real->xRandomness(Get().real, size, out);
}
int Sleep(sqlite3_vfs*, int micros) { return Get().real->xSleep(Get().real, micros); }
int CurrentTime(sqlite3_vfs*, double* out) { return Get().real->xCurrentTime(Get().real, out); }
int GetLastError(sqlite3_vfs*, int size, char* out) {
  // The real VFS may leave xGetLastError null; in that case 0 is returned.
  return Get().real->xGetLastError ? Get().real->xGetLastError(Get().real, size, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
  return Get().real->xCurrentTimeInt64(Get().real, out);
}

}  // namespace

FaultVfs& FaultVfs::Install() {
  // The lambda runs once per process; later calls only return the same instance.
  static FaultVfs* instance = [] {
    State& s = Get();
    // Initializing first makes sure the default VFS is registered before it is looked up.
    sqlite3_initialize();
    s.real = sqlite3_vfs_find(nullptr);
    // Version 2 is needed because xCurrentTimeInt64, forwarded above, is a version-2 member.
    if (s.real == nullptr || s.real->iVersion < 2) std::abort();
    sqlite3_vfs& v = s.vfs;
    v.iVersion = 2;
    // Each file allocation gets room for our header and then the real VFS's file;
    // WrappedFile::Real() depends on this size.
    v.szOsFile = static_cast<int>(sizeof(WrappedFile)) + s.real->szOsFile;
    // Copied so that path buffers SQLite sizes from this VFS fit the real VFS's names.
    v.mxPathname = s.real->mxPathname;
    v.zName = "twiq-fault";
    v.xOpen = Open;
    v.xDelete = Delete;
    v.xAccess = Access;
    v.xFullPathname = FullPathname;
    v.xDlOpen = DlOpen;
    v.xDlError = DlError;
    v.xDlSym = DlSym;
    v.xDlClose = DlClose;
    v.xRandomness = Randomness;
    v.xSleep = Sleep;
    v.xCurrentTime = CurrentTime;
    v.xGetLastError = GetLastError;
    v.xCurrentTimeInt64 = CurrentTimeInt64;
    // The second argument 1 makes this VFS the default for connections opened from now on;
    // connections already open keep their VFS.
    if (sqlite3_vfs_register(&v, 1) != SQLITE_OK) std::abort();
    return new FaultVfs;
  }();
  return *instance;
}

// Under the lock, the plan, seen and injected are reset before armed turns true, so Check() never
// matches the new plan against an old count. The per-kind counters are left as they are.
void FaultVfs::Arm(const FaultPlan& plan) {
  State& s = Get();
  std::lock_guard lock(s.mutex);
  s.plan = plan;
  s.seen = 0;
  s.injected.store(0);
  s.armed.store(true);
}

// Taken under the lock, so once this returns no Check() can inject another fault. A Check()
// waiting on the mutex sees armed false when it rechecks.
void FaultVfs::Disarm() {
  State& s = Get();
  std::lock_guard lock(s.mutex);
  s.armed.store(false);
}

std::int64_t FaultVfs::Count(IoOp op) const { return Get().counts[static_cast<int>(op)].load(); }

// Leaves seen and injected alone, so an armed plan keeps its place.
void FaultVfs::ResetCounts() {
  for (auto& count : Get().counts) count.store(0);
}

std::int64_t FaultVfs::injected() const { return Get().injected.load(); }

// Affects only files opened after this call.
void FaultVfs::SetPathFilter(const std::string& part) {
  State& s = Get();
  std::lock_guard lock(s.mutex);
  s.filter = part;
}

}  // namespace rt::testing
