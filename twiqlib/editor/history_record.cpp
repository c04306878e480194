/*
 * Keeps one process-wide WinRecord behind a mutex, and each call copies a whole record in or out
 * under the lock. call_once makes the first ClearHistoryOnce the only one that clears it.
 */
#include "twiqlib/editor/history_record.h"

#include <mutex>

namespace twiq {

namespace {

struct History {
  std::once_flag cleared;
  std::mutex mu;
  WinRecord record;  // GUARDED_BY(mu)
};

History& TheHistory() {
  static History* history = new History;  // never destroyed: editors may run at exit
  return *history;
}

}  // namespace

void ClearHistoryOnce() {
  History& h = TheHistory();
  std::call_once(h.cleared, [&h] {
    std::lock_guard lock(h.mu);
    ClearRecord(h.record);
  });
}

void StoreHistory(const WinRecord& record) {
  History& h = TheHistory();
  std::lock_guard lock(h.mu);
  h.record = record;
}

WinRecord LoadHistory() {
  History& h = TheHistory();
  std::lock_guard lock(h.mu);
  return h.record;
}

}  // namespace twiq
