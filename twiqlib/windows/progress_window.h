// ProgressWindow: the small window a settings-file conversion shows while it copies records,
// titled "Converting File", with the prompt "Converting Record #:" and the count of records
// copied so far (picture @n8) beside it.
//
// The count is bound to a variable of the caller's, named kProgressCountUse: the caller sets
// it and DISPLAYs ?RecordCount. The definition is built once, on first use, and is read-only
// afterwards (any thread may open it).
#ifndef TWIQLIB_WINDOWS_PROGRESS_WINDOW_H_
#define TWIQLIB_WINDOWS_PROGRESS_WINDOW_H_

#include <string_view>

#include "runtime/window/definition.h"
#include "twiqlib/bindings/export.h"

namespace twiq {

inline constexpr std::string_view kProgressCountUse = "RecordCount";
inline constexpr int kProgressPromptFeq = 1;  // ?PROMPT1 "Converting Record #:"
inline constexpr int kProgressCountFeq = 2;   // ?RecordCount, the count

TWIQ_INTERNAL_API const rt::WindowDefinition& ProgressWindowDefinition();

}  // namespace twiq

#endif  // TWIQLIB_WINDOWS_PROGRESS_WINDOW_H_
