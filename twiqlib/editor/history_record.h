// HistoryRecord: the last record any property editor of the process saved, the source of the
// editor's recall key (Ctrl+H), which copies one field of it back into the form.
//
// It starts cleared (every text blank, every number 0) and is cleared exactly once, before
// its first use, however many threads open editors at the same moment.
//
// Thread safety: every function may be called from any thread; reads and writes are whole
// records under one lock.
#ifndef TWIQLIB_EDITOR_HISTORY_RECORD_H_
#define TWIQLIB_EDITOR_HISTORY_RECORD_H_

#include "twiqlib/bindings/export.h"
#include "twiqlib/store/win_record.h"

namespace twiq {

// Clears the history the first time it is called in the process; later calls do nothing.
TWIQ_INTERNAL_API void ClearHistoryOnce();
TWIQ_INTERNAL_API void StoreHistory(const WinRecord& record);
TWIQ_INTERNAL_API WinRecord LoadHistory();

}  // namespace twiq

#endif  // TWIQLIB_EDITOR_HISTORY_RECORD_H_
