// What the control list window writes to the settings file: the tab order of its rows, and
// the removal of every setting of one window variant.
//
// Both are plain writes without a transaction and without a message: the tab order is a
// batch of independent positions, and a record that cannot be read or written is passed over
// while the others go on. Both open and release the settings file themselves (through the
// thread's share count, so no physical open while a caller holds it).
//
// Thread safety: the calling thread's WIN buffer and handle; the buffer is left with the last
// record read.
#ifndef TWIQLIB_CONTROLLIST_CONTROL_LIST_STORE_H_
#define TWIQLIB_CONTROLLIST_CONTROL_LIST_STORE_H_

#include <string_view>

#include "twiqlib/bindings/export.h"
#include "twiqlib/editmode/inventory.h"

namespace twiq {

// Writes each row's tab order into the order of the record whose UID is the row's UID. A row
// whose record is gone, or whose write fails, is passed over. The live window is not touched:
// the order takes effect the next time the window is customised as it opens.
// REQUIRES: LocateSettingsFile has named the settings file.
TWIQ_INTERNAL_API void WriteTabOrder(const ControlInventory& inventory);

// Deletes every record of variant (`procedure`, `marker`), whatever the letter case it was
// stored in; the originals (marker TWIQ_ORIGINAL), other markers and other procedures are
// left alone. A record that cannot be deleted stays; the others go.
// REQUIRES: LocateSettingsFile has named the settings file.
TWIQ_INTERNAL_API void RemoveVariantSettings(std::string_view marker, std::string_view procedure);

}  // namespace twiq

#endif  // TWIQLIB_CONTROLLIST_CONTROL_LIST_STORE_H_
