// The working state of one processed-controls browser: its rows, its page, its marker list,
// its view of the settings file and the names the view's filter uses. Owned by one call of
// BrowseFormFields (or by a test of the page engine) on one thread, released when it returns.
//
// The page queue BRW1 holds at most as many rows as the list shows, read from a filtered view
// of the settings file (the records of one procedure and one marker, in label order); each
// row keeps the view's position of its record so the engine can go back to it.
#ifndef TWIQLIB_BROWSER_BROWSE_STATE_H_
#define TWIQLIB_BROWSER_BROWSE_STATE_H_

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/keyfile/names.h"
#include "runtime/keyfile/view.h"
#include "runtime/queue/queue.h"
#include "runtime/resize/window_resizer.h"
#include "runtime/window/list_source.h"
#include "runtime/window/window.h"
#include "twiqlib/bindings/export.h"
#include "twiqlib/browser/thumb_scale.h"
#include "twiqlib/store/fixed_string.h"
#include "twiqlib/store/packed_int.h"

namespace twiq {

#pragma pack(push, 1)
// One row of the page queue BRW1 (1905 bytes).
struct BrowseRow {
  FixedString<80> control_label;  // column "Label"
  FixedString<100> description;   // column "Description"
  FixedString<20> type_name;      // column "Type"
  FixedString<512> control_text;  // column "Control Text" (the list shows 255 characters)
  PackedInt<int32_t> type;
  PackedInt<uint32_t> uid;
  FixedString<80> procedure_name;
  FixedString<80> unique_marker;
  uint8_t mark = 0;            // unused, stays 0
  FixedString<1024> position;  // the view's position of the row's record (opaque)
};

// One row of the marker queue AID.
struct MarkerRow {
  FixedString<80> unique_marker;
};
#pragma pack(pop)
static_assert(sizeof(BrowseRow) == 1905);

inline constexpr int kThumbEntries = 100;

// The page engine's state.
struct PageState {
  int32_t current_row = 0;   // 1-based index into the page; 0 when the page is empty
  int32_t rows_to_fill = 0;  // left over by the last fill: how short the view was
  bool fill_forward = true;
  bool add_rows = true;         // off only for the single read of a locate
  bool skip_start_row = false;  // the fill starts from a row already on the page
  int reload_mode = 0;          // next ReloadPage: 1 view's record, 2 keep, 3 top, 4 end
  int locate_mode = 0;          // next LocateRow: 2 key value, 3 record in the buffer (1 = 3)
  std::string saved_position;   // a view position (at most 1024 bytes); empty when none
  bool initialised = false;
  FixedString<80> saved_procedure;
  FixedString<80> saved_marker;
  FixedString<80> first_label;
  FixedString<80> last_label;
  std::array<FixedString<80>, kThumbEntries> thumb_table;
  uint8_t thumb_value = 0;
  bool new_selection_posted = false;
};

// The list rows as a display reads them, published by the engine whenever the page changes
// (the page queue itself belongs to the browser's thread).
// A copy of the rows is kept and their texts made only when a display asks for a cell.
class TWIQ_INTERNAL_API PageListSource : public rt::ListSource {
 public:
  int RowCount() const override;
  std::string Cell(int row, int column) const override;
  void Publish(const rt::Queue<BrowseRow>& page);

 private:
  mutable std::mutex mu_;
  std::vector<BrowseRow> rows_;
};

// The browser's controls, by field number.
struct BrowseControls {
  int marker_list = 0;
  int list = 0;
  int insert = 0;
  int change = 0;
  int remove = 0;
  int close = 0;
};

struct TWIQ_INTERNAL_API BrowseState {
  BrowseState();
  ~BrowseState();
  BrowseState(const BrowseState&) = delete;
  BrowseState& operator=(const BrowseState&) = delete;

  rt::Window* window = nullptr;
  BrowseControls controls;

  std::string procedure_param;     // the procedure name as received
  FixedString<80> procedure;       // its working copy
  FixedString<80> unique_marker;   // LOC:UniqueMarker
  FixedString<80> sort_procedure;  // BRW1::Sort1:Save:WIN:ProcedureName
  FixedString<20> type_name;       // LOC:Type
  rt::Queue<BrowseRow> page;       // BRW1
  rt::Queue<MarkerRow> markers;    // AID
  PageState ps;

  int32_t request = 0;
  int32_t entry_request = 0;
  int32_t response = 2;
  bool window_opened = false;
  bool files_opened = false;
  bool window_initialised = false;
  bool refresh_forced = false;

  rt::keyfile::NameTable names;
  std::unique_ptr<rt::keyfile::View> view;  // over the thread's WIN handle
  std::shared_ptr<PageListSource> rows;
  std::shared_ptr<rt::TextListSource> marker_rows;
  rt::WindowResizer resizer;

  // How events are posted to the browser's own loop (the runtime's POST by default; the page
  // engine's tests take them themselves).
  std::function<void(int event, int field)> post;
};

// The filter of the view: the records of one procedure and one marker.
inline constexpr std::string_view kBrowseFilter =
    "UPPER(WIN:ProcedureName) = UPPER(BRW1::Sort1:Save:WIN:ProcedureName) AND "
    "UPPER(WIN:UniqueMarker) = UPPER(LOC:UniqueMarker)";

// Binds the names the filter uses (the WIN and WIN2 fields, the two variables) into
// state.names and creates the view over the thread's WIN handle; UnbindBrowseNames drops them.
TWIQ_INTERNAL_API void BindBrowseNames(BrowseState& state);
TWIQ_INTERNAL_API void UnbindBrowseNames(BrowseState& state);

}  // namespace twiq

#endif  // TWIQLIB_BROWSER_BROWSE_STATE_H_
