/*
 * Records the last published error of each thread. Publish copies a Status's code, its standard
 * description, its driver code and its message into thread-local storage, and ErrorCode,
 * ErrorText, DriverErrorCode and DriverError read them back on that same thread. Status::Os builds
 * a status from errno, and Status::Sqlite from a SQLite result, mapping SQLite's primary result
 * codes onto the driver's error codes.
 */
#include <sqlite3.h>

#include <cstring>

#include "runtime/keyfile/errors.h"
#include "runtime/keyfile/status.h"

namespace rt::keyfile {
namespace {

struct ThreadErrorState {
  int code = kOk;
  std::string text;
  int driver_code = 0;
  std::string driver_message;
};

ThreadErrorState& State() {
  // Each thread gets its own copy, created on first use and starting at kOk with empty text.
  thread_local ThreadErrorState state;
  return state;
}

}  // namespace

std::string_view DescribeError(int code) {
  switch (code) {
    case kOk:
      return "";
    case kFileNotFound:
      return "File not found";
    case kAccessDenied:
      return "Access denied";
    case kFileLocked:
      return "File is locked";
    case kRecordNotAvailable:
      return "Record not available";
    case kRecordNotFound:
      return "Record not found";
    case kBadPassword:
      return "Invalid or missing password";
    case kFileNotOpen:
      return "File not open";
    case kDuplicateKey:
      return "Creates duplicate key";
    case kKeysMustBeRebuilt:
      return "Keys must be rebuilt";
    case kLayoutMismatch:
      return "Record layout does not match the file";
    case kFileAlreadyOpen:
      return "File already open";
    case kTransactionActive:
      return "Transaction already active";
    case kNoTransaction:
      return "No transaction active";
    case kInvalidRequest:
      return "Invalid request";
    case kFileExists:
      return "File already exists";
    case kRecordChanged:
      return "Record changed by another station";
    case kDriverError:
      return "File driver error";
    case kRecordDamaged:
      return "Record damaged";
    case kBadFilter:
      return "Invalid filter expression";
    default:
      // Any code not listed, including a negative one, gets this generic text.
      return "Unknown error";
  }
}

int ErrorCode() { return State().code; }
// The reference lasts as long as the thread, but its text changes with the next Publish on that
// thread.
const std::string& ErrorText() { return State().text; }
int DriverErrorCode() { return State().driver_code; }
const std::string& DriverError() { return State().driver_message; }

Status Status::Os(int code, int err, const std::string& what) {
  // errno becomes the driver code, and its system text is added to the message.
  return Status(code, err, what + ": " + std::strerror(err));
}

Status Status::Sqlite(sqlite3* db, int rc) {
  int extended = db != nullptr ? sqlite3_extended_errcode(db) : rc;
  // The connection's extended code may come from an earlier call; it is kept only when its low
  // byte matches `rc`. E.g. rc SQLITE_BUSY after an old constraint error reports SQLITE_BUSY
  // itself.
  if ((extended & 0xff) != (rc & 0xff)) extended = rc;
  std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  int code = kDriverError;
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      code = kFileLocked;
      break;
    case SQLITE_CONSTRAINT:
      // Only unique and primary key violations mean a duplicate key; other constraint failures
      // stay kDriverError.
      if (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY) {
        code = kDuplicateKey;
      }
      break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      code = kAccessDenied;
      break;
    default:
      break;
  }
  return Status(code, extended, std::move(message));
}

int Publish(const Status& status) {
  ThreadErrorState& state = State();
  state.code = status.code();
  state.text = std::string(DescribeError(status.code()));
  state.driver_code = status.driver_code();
  state.driver_message = status.message();
  // Returns the code, so that callers can return Publish(status) directly.
  return status.code();
}

}  // namespace rt::keyfile
