// BrowseFormFields: the processed-controls browser, the window that lists the controls of one
// host window variant (procedure and marker) that carry a stored settings record, lets the
// user switch to another marker stored for the procedure, and opens the property editor to
// insert, change or delete a record.
//
// Runs modally on the host window's thread and returns when its window closes. On return
// ThreadResponse() holds 1 when the user left through Exit, else 2. ThreadRequest() is read on
// entry (and set to 0); the editor is called with ThreadRequest() 1 (insert a record of the
// variant: the WIN buffer is cleared but for the procedure and marker), 2 (change the record
// in the WIN buffer) or 3 (delete it; the editor asks the user and deletes), and its
// ThreadResponse() 1 means the record was saved or deleted. The browser's view is closed while
// the editor runs.
//
// The page engine (page_engine.h) keeps only the rows the list shows; the list reports its
// scrolling to the browser, which moves the page through the view.
//
// Thread safety: host thread only; uses that thread's WIN and WIN2 handles and buffers.
#ifndef TWIQLIB_BROWSER_BROWSE_FORM_FIELDS_H_
#define TWIQLIB_BROWSER_BROWSE_FORM_FIELDS_H_

#include <functional>
#include <string_view>

#include "runtime/window/window.h"
#include "twiqlib/bindings/export.h"

namespace twiq {

// The property editor as the browser calls it: (field equate, host, label, marker, procedure).
using BrowseEditorCall = std::function<void(int feq, rt::Window& host, std::string_view label,
                                            std::string_view marker, std::string_view procedure)>;

// The title the browser shows for `procedure`.
TWIQ_INTERNAL_API std::string BrowseTitle(std::string_view procedure);

// The browser on the records of (`procedure`, `marker`). `editor` defaults to the library's
// property editor (OpenPropertyEditor of form_hand_over.h).
TWIQ_INTERNAL_API void BrowseFormFields(rt::Window& host, std::string_view marker,
                                        std::string_view procedure,
                                        const BrowseEditorCall& editor = {});

}  // namespace twiq

#endif  // TWIQLIB_BROWSER_BROWSE_FORM_FIELDS_H_
