/*
 * Ties the browser's state to the thread's settings store. BindBrowseNames publishes the WIN and
 * WIN2 record fields, and the two filter variables, under the names the filter text uses, then
 * builds the view over the WIN handle. UnbindBrowseNames undoes both.
 */
#include "twiqlib/browser/browse_state.h"

#include "twiqlib/store/thread_context.h"
#include "twiqlib/store/win_file.h"

namespace twiq {

namespace kf = rt::keyfile;

namespace {

constexpr std::string_view kSortProcedureName = "BRW1::Sort1:Save:WIN:ProcedureName";
constexpr std::string_view kMarkerName = "LOC:UniqueMarker";

}  // namespace

// Both list sources start empty and are held by shared pointers, so a display can keep reading
// them.
BrowseState::BrowseState()
    : rows(std::make_shared<PageListSource>()),
      marker_rows(std::make_shared<rt::TextListSource>(std::vector<std::string>{})) {}

BrowseState::~BrowseState() = default;

void BindBrowseNames(BrowseState& state) {
  StoreThreadContext& store = Store();
  state.names.BindRecord(*WinDeclaration(), RecordBytes(store.win));
  state.names.BindRecord(*Win2Declaration(), RecordBytes(store.win2));
  state.names.Bind(kSortProcedureName,
                   kf::Variable::Text(state.sort_procedure.data(), state.sort_procedure.size()));
  state.names.Bind(kMarkerName,
                   kf::Variable::Text(state.unique_marker.data(), state.unique_marker.size()));
  // The view is created last, after every name its filter may resolve has been bound.
  state.view = std::make_unique<kf::View>(store.win_file, kKeyProcedureMarkerLabel, &state.names);
}

void UnbindBrowseNames(BrowseState& state) {
  // The view is dropped first, so it never outlives the names it was built on.
  state.view.reset();
  state.names.UnbindRecord(*WinDeclaration());
  state.names.UnbindRecord(*Win2Declaration());
  state.names.Unbind(kSortProcedureName);
  state.names.Unbind(kMarkerName);
}

}  // namespace twiq
