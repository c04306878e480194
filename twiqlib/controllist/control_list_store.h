// What the control list window writes to the settings file: the tab order of its rows, and
// the removal of every setting of one window variant.
//
// Each is one transaction, taken with the same wait as edit mode's saves: either every
// record is written (or removed) or none is, so a station busy in the file at the wrong
// moment can never leave half a tab order or half a variant behind. When the transaction
// cannot be taken or completed, the standard warning says so once and the file is left as it
// was. A row whose record is gone (another station removed it) is passed over without a word.
// Both open and release the settings file themselves (through the thread's share count, so
// no physical open while a caller holds it).
//
// Thread safety: the calling thread's WIN buffer and handle; the buffer is left with the last
// record read.
#ifndef TWIQLIB_CONTROLLIST_CONTROL_LIST_STORE_H_
#define TWIQLIB_CONTROLLIST_CONTROL_LIST_STORE_H_

#include <string_view>

#include "twiqlib/bindings/export.h"
#include "twiqlib/editmode/inventory.h"

namespace twiq {

// Writes each row's tab order into the order of the record whose UID is the row's UID
// (records that already hold it are not written again). The live window is not touched: the
// order takes effect the next time the window is customised as it opens. Returns false, after
// warning 15, when nothing could be written.
// REQUIRES: LocateSettingsFile has named the settings file.
TWIQ_INTERNAL_API bool WriteTabOrder(const ControlInventory& inventory);

// Deletes every record of variant (`procedure`, `marker`), whatever the letter case it was
// stored in; the originals (marker TWIQ_ORIGINAL, never a variant to remove), other markers
// and other procedures are left alone. Returns false, after warning 17, when nothing could
// be removed.
// REQUIRES: LocateSettingsFile has named the settings file.
TWIQ_INTERNAL_API bool RemoveVariantSettings(std::string_view marker, std::string_view procedure);

}  // namespace twiq

#endif  // TWIQLIB_CONTROLLIST_CONTROL_LIST_STORE_H_
