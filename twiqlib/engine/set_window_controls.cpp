#include "twiqlib/engine/set_window_controls.h"

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "runtime/keyfile/errors.h"
#include "runtime/value/text.h"
#include "runtime/window/property_codes.h"
#include "runtime/window/window_registry.h"
#include "twiqlib/engine/apply.h"
#include "twiqlib/engine/originals.h"
#include "twiqlib/store/settings_file.h"
#include "twiqlib/store/thread_context.h"
#include "twiqlib/store/warnings.h"
#include "twiqlib/store/win_file.h"
#include "twiqlib/store/win_record.h"

namespace twiq {
namespace {

namespace kf = rt::keyfile;

// The variant as the record fields hold it: cut to the fields' width, so that every record
// read back compares equal to what it was stored under.
struct Variant {
  decltype(WinRecord::procedure_name) procedure;
  decltype(WinRecord::unique_marker) marker;

  bool Holds(const WinRecord& r) const {
    return r.procedure_name.SameAs(procedure.View()) && r.unique_marker.SameAs(marker.View());
  }
  // Clears the WIN buffer and sets the variant into it, ready to position a key at its start.
  void StartKey(WinRecord& r) const {
    ClearRecord(r);
    r.procedure_name = procedure;
    r.unique_marker = marker;
  }
};

// The window's painting is held back from construction to destruction.
class UpdateLock {
 public:
  explicit UpdateLock(rt::Window& window) : window_(window) { window_.LockUpdates(); }
  ~UpdateLock() { window_.UnlockUpdates(); }
  UpdateLock(const UpdateLock&) = delete;
  UpdateLock& operator=(const UpdateLock&) = delete;

 private:
  rt::Window& window_;
};

// The variant's records are read in one forward pass per key; fetching them in batches spares
// a query per record. The thread's handle gets its setting back afterwards.
class ReadAhead {
 public:
  explicit ReadAhead(kf::File& file) : file_(file), saved_(file.GetProperty(kf::kPropReadAhead)) {
    file_.SetProperty(kf::kPropReadAhead, "64");
  }
  ~ReadAhead() { file_.SetProperty(kf::kPropReadAhead, saved_); }
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

 private:
  kf::File& file_;
  std::string saved_;
};

bool SameLabel(std::string_view control_label, const WinRecord& r) {
  return rt::ClipCompareCase(control_label, r.control_label.View()) == 0;
}

// Finds the control that bears a record's label now. A record's field equate is only a cache
// of where its control was; when it went stale (the host's window was redesigned), the label
// decides. The labels are indexed at the first stale record, once per customisation, so a
// redesigned window of n controls costs one pass over them instead of one per record, and an
// unchanged window none.
class LiveControls {
 public:
  explicit LiveControls(const rt::Window& window) : window_(window) {}

  // The field equate of the control that bears the record's label now (letter case counts,
  // trailing spaces do not): the stored one when it still does, else the lowest positive one
  // that does; 0 when none does.
  int FeqOf(const WinRecord& r) {
    if (r.feq != 0 && SameLabel(window_.FieldName(r.feq), r)) return r.feq;
    if (!indexed_) Index();
    auto it = by_label_.find(r.control_label.Clipped());
    return it == by_label_.end() ? 0 : it->second;
  }

 private:
  void Index() {
    for (int feq : window_.Fields()) {  // ascending: the first kept is the lowest
      if (feq > 0) by_label_.emplace(rt::Clip(window_.FieldName(feq)), feq);
    }
    indexed_ = true;
  }

  const rt::Window& window_;
  bool indexed_ = false;
  std::map<std::string, int, std::less<>> by_label_;
};

// Applies one record of the variant (in the WIN buffer) to the control that bears its label.
void ApplyRecord(rt::Window& window, LiveControls& controls, StoreThreadContext& store) {
  WinRecord& r = store.win;
  if (IsWindowRecord(r)) {
    ApplyControl(window, 0);
    return;
  }
  const int feq = controls.FeqOf(r);
  if (feq == 0) return;
  if (feq != r.feq) {
    r.feq = feq;
    store.win_file.Put();  // the field equate is only a cache: applied even if not stored
  }
  ApplyControl(window, feq);
}

// Applies the variant's records in label order. Where the file holds two records for one
// control, the first in the key's order is the one applied, as every look-up finds it. A damaged
// record is skipped with one warning for the window; the others still apply. Returns the UIDs
// of the records in use.
std::set<uint32_t> ApplyVariant(rt::Window& window, LiveControls& controls, const Variant& variant,
                                StoreThreadContext& store) {
  std::set<uint32_t> in_use;
  variant.StartKey(store.win);
  store.win_file.SetToValue(kKeyProcedureMarkerLabel);
  bool warned = false;
  std::string previous_label;
  bool first = true;
  for (;;) {
    const int rc = store.win_file.Next();
    if (rc == kf::kRecordDamaged) {
      if (!warned) ShowWarning(kWarnUnreadableRecord);
      warned = true;
      continue;
    }
    if (rc != kf::kOk || !variant.Holds(store.win)) break;
    if (store.win.control_label.IsBlank()) continue;
    const std::string label = rt::Upper(store.win.control_label.Clipped());
    if (!first && label == previous_label) continue;
    first = false;
    previous_label = label;
    in_use.insert(store.win.uid);
    ApplyRecord(window, controls, store);
  }
  return in_use;
}

// Chains the customised controls in ascending order; returns the first of them (0: none).
int SetTabOrder(rt::Window& window, LiveControls& controls, const Variant& variant,
                StoreThreadContext& store, const std::set<uint32_t>& in_use) {
  variant.StartKey(store.win);
  store.win_file.SetToValue(kOrderKey);
  int first = 0;
  int previous = 0;
  for (;;) {
    const int rc = store.win_file.Next();
    if (rc == kf::kRecordDamaged) continue;  // reported by ApplyVariant
    if (rc != kf::kOk || !variant.Holds(store.win)) break;
    const WinRecord& r = store.win;
    if (r.feq == 0 || r.control_label.IsBlank() || in_use.count(r.uid) == 0) continue;
    // A record whose control is gone must not move whichever control took its number.
    const int feq = controls.FeqOf(r);
    if (feq == 0) continue;
    if (first == 0) {
      first = feq;
    } else {
      window.Set(feq, rt::prop::kFollows, previous);
    }
    previous = feq;
    window.Display(feq);
  }
  return first;
}

}  // namespace

void SetWindowControls(rt::Window& window, std::string_view marker, std::string_view procedure,
                       TWIQSETTINGS& settings) {
  if (IsDesignMarker(marker)) return;
  const Variant variant{procedure, marker};
  LocateSettingsFile(settings);
  UpdateLock paint_once(window);
  StoreThreadContext& store = Store();
  SettingsFileHold hold;
  OpenSettingsFile(hold, SettingsFiles::kWinAndWin2);
  window.Set(0, rt::prop::kPixels, 0);
  SnapshotOriginals(window, variant.procedure.Clipped());
  int first = 0;
  {
    ReadAhead batches(store.win_file);
    LiveControls controls(window);
    const std::set<uint32_t> in_use = ApplyVariant(window, controls, variant, store);
    first = SetTabOrder(window, controls, variant, store, in_use);
  }
  ReleaseSettingsFile(hold);
  // Focus and redisplay while painting is still held back, so the window paints once, with
  // its focus in place.
  if (first != 0) window.Select(first);
  window.Display();
}

}  // namespace twiq

// The exported entry point. Its name holds a colon, which the assembler takes only quoted, and
// a function body under a quoted name breaks the assembly of the compiler's split-off cold
// code; so the body is an ordinary function and the exported name an alias of it.
extern "C" void TwiqSetWindowControlsEntry(int64_t window, const char* marker,
                                           const char* procedure, TWIQSETTINGS* settings) {
  std::shared_ptr<rt::Window> target = rt::FindWindow(window);
  if (!target) return;
  TWIQSETTINGS blank;
  if (settings == nullptr) {
    std::memset(&blank, ' ', sizeof blank);
    blank.PROMPTONEXIT = 0;
    settings = &blank;
  }
  twiq::SetWindowControls(*target, marker ? marker : "", procedure ? procedure : "", *settings);
}

extern "C" TWIQ_INTERNAL_API __attribute__((alias("TwiqSetWindowControlsEntry"))) void
twiq_set_window_controls(int64_t window, const char* marker, const char* procedure,
                         TWIQSETTINGS* settings);
