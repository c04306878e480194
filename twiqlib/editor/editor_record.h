// What happens to the edited record: found or created when the editor opens, deleted on a
// delete request, written when the user saves, discarded or kept when the user cancels.
//
// The record is the thread's WIN buffer; EditorState holds the copy it is compared with. Every
// file error reaches the user through the standard warnings (warnings.h).
//
// REQUIRES: the host thread of the editor; LocateSettingsFile has named the settings file.
#ifndef TWIQLIB_EDITOR_EDITOR_RECORD_H_
#define TWIQLIB_EDITOR_EDITOR_RECORD_H_

#include "twiqlib/bindings/export.h"
#include "twiqlib/editor/editor_state.h"

namespace twiq {

// Fills the cursor table, opens the settings file (WIN) and finds the control's
// record: request 2 (change) when it exists, else 1 (insert) and the record is created from
// the live control and added before the form shows. A delete request (3) deletes the record
// the caller has read into WIN, after the user confirms. Returns false when the editor must
// stop without showing its window (a delete request, or a record that could not be numbered).
TWIQ_INTERNAL_API bool LoadEditorRecord(EditorState& s);

// Creates the record of a control that has none from the live control and adds it under a
// new UID. Looking the control up again and adding it is one write transaction, so two
// stations opening the editor on the same control at once create one record: the later one
// finds the other's record and edits it (request 2). Returns false when the user gave up
// numbering the record (response 2).
TWIQ_INTERNAL_API bool PrimeNewRecord(EditorState& s);

// True when the WIN buffer differs from the saved copy in any byte, or its blob has changed.
TWIQ_INTERNAL_API bool EditorRecordChanged(const EditorState& s);

// Writes the record (the form has passed its checks) and posts the close request on success;
// on failure the form stays open (or, answering No to warning 16, closes with response 2).
// The whole buffer becomes the process's HistoryRecord first, whatever the outcome.
TWIQ_INTERNAL_API void SaveEditorRecord(EditorState& s);

// Whether the form may close now. Unsaved changes ask "Are you sure you want to cancel?"; No
// keeps the form. A record added for a caller that asked for an insert is removed again when
// the editor closes without saving.
TWIQ_INTERNAL_API bool CheckCloseEditor(EditorState& s);

// Releases the settings file, closes the window if it is open and sets ThreadResponse.
TWIQ_INTERNAL_API void ReleaseEditor(EditorState& s);

}  // namespace twiq

#endif  // TWIQLIB_EDITOR_EDITOR_RECORD_H_
