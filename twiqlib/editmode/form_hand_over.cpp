/*
 * Forwarding functions through which edit mode opens the property editor, the processed-controls
 * browser and the control list window; each passes its arguments unchanged to the function that
 * runs that window.
 */
#include "twiqlib/editmode/form_hand_over.h"

#include "twiqlib/browser/browse_form_fields.h"
#include "twiqlib/controllist/all_screen_fields.h"
#include "twiqlib/editmode/thread_cells.h"
#include "twiqlib/editor/property_editor.h"

namespace twiq {

// AllScreenFields uses this as its default editor.
void OpenPropertyEditor(int feq, rt::Window& host, std::string_view label, std::string_view marker,
                        std::string_view procedure) {
  UpdateScreenControlProperties(feq, host, label, marker, procedure);
}

void OpenProcessedControls(rt::Window& host, std::string_view marker, std::string_view procedure) {
  BrowseFormFields(host, marker, procedure);
}

void OpenControlList(ControlInventory& inventory, rt::Window& host, std::string_view marker,
                     std::string_view procedure) {
  AllScreenFields(inventory, host, marker, procedure);
}

}  // namespace twiq
