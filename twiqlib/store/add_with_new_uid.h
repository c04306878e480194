// Adding a record under a new record identifier (UID).
//
// UIDs are taken without a lock: the new UID is the highest in the file plus 1 (1 in an empty
// file; gaps are never reused), and when two stations take the same one at the same moment
// the loser's add fails on the unique UID key and it reads the highest UID again.
#ifndef TWIQLIB_STORE_ADD_WITH_NEW_UID_H_
#define TWIQLIB_STORE_ADD_WITH_NEW_UID_H_

#include <cstdint>
#include <functional>

#include "twiqlib/bindings/export.h"
#include "twiqlib/store/win_record.h"

namespace twiq {

// Adds the record in the calling thread's WIN buffer (every field but the UID filled) under
// a new UID. On success the buffer holds the record as added, with its UID.
//
// Failures are reported to the user, and the record is not added:
// - reading the highest UID fails (other than for an empty file): warning 35 naming
//   "WindowControls", and the close-window event (201h) is posted to the thread's window;
// - three adds in a row fail: warning 25 (Retry starts three more attempts; Cancel shows
//   "Record Can't be created!"). The buffer then holds the record with the last UID tried.
// A file whose highest UID is the largest one has no UID left: each attempt fails.
//
// REQUIRES: WIN open on the calling thread (OpenSettingsFile). Returns 0 always.
TWIQ_INTERNAL_API uint8_t AddWithNewUid();

// What FindOrAddByLabel did.
enum class LabelLookup {
  kFound,   // the buffer holds the stored record
  kAdded,   // the buffer holds the record as added, with its new UID
  kFailed,  // nothing added (already reported); the buffer holds the record tried
};

// The record of one control and variant, created when it is missing: looks the record of the
// procedure, marker and label in the WIN buffer up by the label key and, when there is none,
// lets `fill` complete the buffer (every field but the UID; the three key fields are set
// again afterwards) and adds it with AddWithNewUid.
//
// The look-up is repeated and the add made inside one write transaction (waiting up to 10
// seconds for other stations' transactions), so two stations that both miss the record never both
// add one; the later one finds the earlier one's. Inside a transaction the caller began, that one
// frames the step. Where a file holds two records for one control, the first in the key's order is
// the one found, as every reader finds it.
//
// Failures are reported: the transaction cannot begin (warning 34, action "Add"), the add
// fails (as AddWithNewUid reports), the commit fails (warning 15).
// REQUIRES: WIN open on the calling thread.
TWIQ_INTERNAL_API LabelLookup FindOrAddByLabel(const std::function<void(WinRecord&)>& fill);

}  // namespace twiq

#endif  // TWIQLIB_STORE_ADD_WITH_NEW_UID_H_
