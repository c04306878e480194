/*
 * Holds one window's model: controls in a map ordered by field equate, with field 0 standing for
 * the window itself through window_, a label index, the tab chain, the focus, and each control's
 * properties keyed by code and index. Public methods take mu_ and work through Locked helpers or
 * inline; every change records its field in changed_, MarkChanged decides under the lock whether
 * the observer must hear of it, and Announce calls the observer after the lock is released.
 * Geometry is kept in pixels and converted to dialog units with the window font unless the window
 * is in pixels mode. DISPLAY and UPDATE copy between bound variables and contents.
 */
#include "runtime/window/window.h"

#include <algorithm>
#include <unordered_map>

#include "runtime/value/text.h"
#include "runtime/window/definition_codes.h"
#include "runtime/window/handles.h"
#include "runtime/window/list_layout.h"
#include "runtime/window/picture.h"
#include "runtime/window/property_codes.h"
#include "runtime/window/tab_links.h"

namespace rt {

namespace {

// The code fills the high 32 bits and the index the low 32; going through uint32_t keeps a
// negative index from sign-extending into the code half. Code 3 with index 2 gives
// 0x0000000300000002, which Snapshot splits back apart.
uint64_t PropKey(int code, int index) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(code)) << 32) | static_cast<uint32_t>(index);
}

// These four live in ControlData's x, y, w and h rather than in props, and need unit conversion on
// read and write.
bool IsGeometryCode(int code) {
  return code == prop::kXPos || code == prop::kYPos || code == prop::kWidth ||
         code == prop::kHeight;
}

// Colour properties that are unset read as "no colour", never as 0 (which is black).
bool IsColourCode(int code) {
  switch (code) {
    case prop::kFontColour:
    case prop::kBackgroundColour:
    case prop::kSelectedTextColour:
    case prop::kSelectedFillColour:
    case prop::kFillColour:
    case prop::kGridColour:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Per-control state; the window itself has one too, window_, with feq 0. has_w and has_h tell
// whether the width or height was set explicitly; when false, PixelRectLocked derives a default
// size from the type and text.
struct Window::ControlData {
  int feq = 0;
  ControlType type = ControlType::kString;
  std::string label;
  int parent = 0;
  VarRef var;
  int64_t x = 0, y = 0, w = 0, h = 0;  // pixels
  bool has_w = false, has_h = false;
  Value contents;
  std::shared_ptr<ListSource> list;
  // Every property not handled specially, keyed by PropKey(code, index).
  std::unordered_map<uint64_t, Value> props;

  const Value* Prop(int code, int index = 0) const {
    auto it = props.find(PropKey(code, index));
    return it == props.end() ? nullptr : &it->second;
  }
  // Unset flags read false; any nonzero number reads true.
  bool Flag(int code) const {
    const Value* v = Prop(code);
    return v != nullptr && v->AsNumber() != 0;
  }
  std::string Text() const {
    const Value* v = Prop(prop::kText);
    return v ? v->AsText() : std::string();
  }
};

namespace {

// A list or drop list bound to a variable keeps its selected row and its contents together:
// choosing a row gives the contents that row's choice value (or its text), and DISPLAY selects
// the row whose value is the variable's. Combos keep the text typed into them.
template <class Control>
bool RowsFollowContents(const Control& c) {
  return c.var.bound() && (c.type == ControlType::kList || c.type == ControlType::kDropList);
}

template <class Control>
Value RowValue(const Control& c, int row) {
  // A choice value set for that row index wins over the text in column 0 of the list source; with
  // no list source the row reads as empty text.
  if (const Value* v = c.Prop(prop::kChoiceValue, row)) return *v;
  return Value(c.list ? c.list->Cell(row, 0) : std::string());
}

template <class Control>
int RowOfContents(const Control& c) {
  // Rows are numbered from 1, and the first matching row wins, so duplicate values select the
  // earliest one; 0 when no row matches or there is no list source.
  const int rows = c.list ? c.list->RowCount() : 0;
  const std::string wanted = c.contents.AsText();
  for (int row = 1; row <= rows; ++row) {
    if (ClipEquals(RowValue(c, row).AsText(), wanted)) return row;
  }
  return 0;
}

}  // namespace

// window_ is a kWindow record carrying the window's label, so Find(0) and property reads and
// writes on field 0 work as on any control.
Window::Window(WindowRef ref, int owner_thread, std::string label)
    : ref_(ref),
      owner_thread_(owner_thread),
      label_(std::move(label)),
      window_(std::make_unique<ControlData>()),
      tab_chain_(std::make_unique<TabLinks>()) {
  window_->type = ControlType::kWindow;
  window_->label = label_;
}

Window::~Window() = default;

bool Window::closed() const {
  std::lock_guard lock(mu_);
  return closed_;
}

// Field 0 always maps to window_; any other field, negative ones included, is looked up in
// controls_. Every caller in this file holds mu_.
Window::ControlData* Window::Find(int feq) {
  if (feq == 0) return window_.get();
  auto it = controls_.find(feq);
  return it == controls_.end() ? nullptr : it->second.get();
}
const Window::ControlData* Window::Find(int feq) const {
  return const_cast<Window*>(this)->Find(feq);
}

Status Window::AddControl(const ControlSpec& control) {
  // The announcement is decided under the lock and made after it, so the observer's WindowChanged
  // runs without mu_ held.
  bool announce = false;
  {
    std::lock_guard lock(mu_);
    if (closed_) return Status::Closed("window " + std::to_string(ref_) + " is closed");
    if (control.feq == 0) return Status::InvalidArgument("field equate 0 is the window itself");
    if (controls_.count(control.feq)) {
      return Status::AlreadyExists("duplicate field equate " + std::to_string(control.feq) +
                                   " in window " + label_);
    }
    if (!control.label.empty() && feq_by_label_.count(control.label)) {
      return Status::AlreadyExists("duplicate label " + control.label + " in window " + label_);
    }
    // A parent must already exist, so containers have to be added before their contents.
    if (control.parent != 0 && !controls_.count(control.parent)) {
      return Status::NotFound("parent " + std::to_string(control.parent) + " of " + control.label +
                              " does not exist in window " + label_);
    }
    auto c = std::make_unique<ControlData>();
    c->feq = control.feq;
    c->type = control.type;
    c->label = control.label;
    c->parent = control.parent;
    c->var = control.var;
    controls_.emplace(control.feq, std::move(c));
    if (!control.label.empty()) feq_by_label_.emplace(control.label, control.feq);
    // Only positive field equates join the tab chain, appended at its end, so the default tab
    // order is creation order; negative ones are controls outside it.
    if (control.feq > 0) tab_chain_->Append(control.feq);
    announce = MarkChanged(control.feq);
  }
  Announce(announce);
  return Status::Ok();
}

int Window::Create(ControlSpec control, Status* status) {
  // A field equate of 0 asks for one past the highest positive one: controls 1, 4 and -2 give 5,
  // and a window with no positive field gives 1.
  if (control.feq == 0) control.feq = std::max(LastField(), 0) + 1;
  Status s = AddControl(control);
  if (status) *status = s;
  return s.ok() ? control.feq : 0;
}

Status Window::Destroy(int feq) {
  bool announce = false;
  {
    std::lock_guard lock(mu_);
    if (closed_) return Status::Closed("window " + std::to_string(ref_) + " is closed");
    if (!controls_.count(feq)) {
      return Status::NotFound("no control " + std::to_string(feq) + " in window " + label_);
    }
    // Collect the control and everything inside it.
    std::set<int> doomed{feq};
    // Passes over controls_ repeat until one adds nothing, so descendants at any depth are
    // collected whatever order the map visits them in.
    for (bool grew = true; grew;) {
      grew = false;
      for (const auto& [f, c] : controls_) {
        if (!doomed.count(f) && doomed.count(c->parent)) grew = doomed.insert(f).second;
      }
    }
    // Each doomed control leaves the label index and the tab chain, and the focus drops to 0 when
    // it was on one of them.
    for (int f : doomed) {
      auto it = controls_.find(f);
      if (!it->second->label.empty()) feq_by_label_.erase(it->second->label);
      controls_.erase(it);
      tab_chain_->Remove(f);
      if (focus_ == f) focus_ = 0;
    }
    // The whole window is marked, since several fields may have vanished at once.
    announce = MarkChanged(0);
  }
  Announce(announce);
  return Status::Ok();
}

bool Window::HasControl(int feq) const {
  std::lock_guard lock(mu_);
  return controls_.count(feq) != 0;
}

std::vector<int> Window::Fields() const {
  std::lock_guard lock(mu_);
  std::vector<int> out;
  out.reserve(controls_.size());
  // Comes out in ascending field-equate order, negative ones first, as controls_ is an ordered
  // map.
  for (const auto& [feq, c] : controls_) out.push_back(feq);
  return out;
}

int Window::FirstField() const {
  std::lock_guard lock(mu_);
  // upper_bound(0) skips negative field equates; 0 when no positive one exists.
  auto it = controls_.upper_bound(0);
  return it == controls_.end() ? 0 : it->first;
}

int Window::LastField() const {
  std::lock_guard lock(mu_);
  // 0 when the window has no control or its highest field equate is not positive.
  if (controls_.empty() || controls_.rbegin()->first <= 0) return 0;
  return controls_.rbegin()->first;
}

std::string Window::FieldName(int feq) const {
  std::lock_guard lock(mu_);
  const ControlData* c = Find(feq);
  // Field 0 has no field name even though window_ carries the window's label.
  return c && feq != 0 ? c->label : std::string();
}

int Window::FieldByLabel(std::string_view label) const {
  std::lock_guard lock(mu_);
  // A non-empty label goes through the index; empty labels are never indexed, so an empty one
  // scans for the first control, in field-equate order, whose label is empty.
  if (!label.empty()) {
    auto it = feq_by_label_.find(label);
    return it == feq_by_label_.end() ? 0 : it->second;
  }
  for (const auto& [feq, c] : controls_) {
    if (c->label == label) return feq;
  }
  return 0;
}

ControlType Window::TypeOf(int feq) const {
  std::lock_guard lock(mu_);
  const ControlData* c = Find(feq);
  // An unknown field reads as kWindow, so a test for any control kind on it is false.
  return c ? c->type : ControlType::kWindow;
}

int Window::ParentOf(int feq) const {
  std::lock_guard lock(mu_);
  const ControlData* c = Find(feq);
  return c ? c->parent : 0;
}

void Window::SetListSource(int feq, std::shared_ptr<ListSource> source) {
  bool announce = false;
  {
    std::lock_guard lock(mu_);
    ControlData* c = Find(feq);
    if (!c || closed_) return;
    c->list = std::move(source);
    announce = MarkChanged(feq);
  }
  Announce(announce);
}

std::shared_ptr<ListSource> Window::GetListSource(int feq) const {
  std::lock_guard lock(mu_);
  const ControlData* c = Find(feq);
  return c ? c->list : nullptr;
}

// Reads window_ without locking; each caller already holds mu_.
bool Window::PixelsMode() const { return window_->Flag(prop::kPixels); }

FontMetrics Window::MetricsLocked() const {
  // An unset font size passes 0 to MetricsForFontSize.
  const Value* size = window_->Prop(prop::kFontSize);
  return MetricsForFontSize(size ? static_cast<int>(size->AsInt()) : 0);
}

FontMetrics Window::metrics() const {
  std::lock_guard lock(mu_);
  return MetricsLocked();
}

int64_t Window::PixelsToUnitsX(int64_t px) const {
  std::lock_guard lock(mu_);
  return PixelsMode() ? px : PixelsToDialogX(px, MetricsLocked());
}

int64_t Window::PixelsToUnitsY(int64_t px) const {
  std::lock_guard lock(mu_);
  return PixelsMode() ? px : PixelsToDialogY(px, MetricsLocked());
}

// Default sizes, in dialog units, of controls that have no explicit width or height: wide
// enough for their text in the window font, so that hit testing and drawing agree.
Rect Window::PixelRectLocked(const ControlData& c) const {
  const FontMetrics m = MetricsLocked();
  Rect r{c.x, c.y, c.w, c.h};
  // The window's own rectangle is returned as stored, with no defaults.
  if (&c == window_.get()) return r;
  // With char_width 6, "OK" measures 12 px, so a button is the larger of 40 dialog units and 24 px
  // wide.
  const int64_t text_px = static_cast<int64_t>(Clip(c.Text()).size()) * m.char_width;
  int64_t dw = DialogXToPixels(40, m), dh = DialogYToPixels(10, m);
  switch (c.type) {
    case ControlType::kString:
    case ControlType::kStringPicture:
    case ControlType::kPrompt:
      dw = text_px;
      dh = m.char_height;
      break;
    case ControlType::kButton:
      dw = std::max(DialogXToPixels(40, m), text_px + 2 * m.char_width);
      dh = DialogYToPixels(14, m);
      break;
    case ControlType::kCheck:
    case ControlType::kRadio:
      dw = text_px + DialogXToPixels(12, m);
      break;
    case ControlType::kList:
    case ControlType::kText:
      dw = DialogXToPixels(80, m);
      dh = DialogYToPixels(40, m);
      break;
    default:
      break;
  }
  // Full stretches a dimension that has no explicit value to the window's right or bottom edge
  // from the control's position, never below 0.
  const bool full = c.Flag(prop::kFull);
  if (!c.has_w) r.width = full ? std::max<int64_t>(0, window_->w - c.x) : dw;
  if (!c.has_h) r.height = full ? std::max<int64_t>(0, window_->h - c.y) : dh;
  return r;
}

Rect Window::PixelRect(int feq) const {
  std::lock_guard lock(mu_);
  const ControlData* c = Find(feq);
  return c ? PixelRectLocked(*c) : Rect{};
}

Status Window::SetPixelRect(int feq, const Rect& rect) {
  bool announce = false;
  {
    std::lock_guard lock(mu_);
    if (closed_) return Status::Closed("window " + std::to_string(ref_) + " is closed");
    ControlData* c = Find(feq);
    if (c == nullptr) {
      return Status::NotFound("no control " + std::to_string(feq) + " in window " + label_);
    }
    // A default size the caller keeps stays a default (it follows the control's text).
    const Rect now = PixelRectLocked(*c);
    c->x = rect.x;
    c->y = rect.y;
    // Comparing with the current effective rect means a caller that writes back the rect it read,
    // for instance to move a control, leaves the default size in place; once a dimension is
    // explicit it stays explicit.
    if (rect.width != now.width || c->has_w) {
      c->w = rect.width;
      c->has_w = true;
    }
    if (rect.height != now.height || c->has_h) {
      c->h = rect.height;
      c->has_h = true;
    }
    announce = MarkChanged(feq);
  }
  Announce(announce);
  return Status::Ok();
}

bool Window::VisibleLocked(int feq) const {
  if (closed_) return false;
  const ControlData* c = Find(feq);
  // Walks from the control up through its parents: any Hidden flag hides it, and a missing parent
  // ends the walk with null, so false. The guard bounds the walk.
  for (int guard = 0; c != nullptr && guard < 10000; ++guard) {
    if (c->Flag(prop::kHidden)) return false;
    if (c->feq == 0) return true;
    const ControlData* parent = Find(c->parent);
    if (parent && parent->type == ControlType::kSheet && c->type == ControlType::kTab) {
      // Only the sheet's selected tab shows.
      int position = 0, selected = std::max<int64_t>(1, parent->contents.AsInt());
      for (const auto& [f, other] : controls_) {
        if (other->parent == parent->feq && other->type == ControlType::kTab) {
          ++position;
          if (f == c->feq) break;
        }
      }
      if (position != selected) return false;
    }
    // A top-level control steps to window_, whose Hidden flag is then checked before the walk ends
    // with true.
    c = c->parent == 0 ? window_.get() : parent;
  }
  return c != nullptr;
}

bool Window::IsVisible(int feq) const {
  std::lock_guard lock(mu_);
  return VisibleLocked(feq);
}

Value Window::Get(int feq, int code, int index) const {
  std::lock_guard lock(mu_);
  return GetLocked(feq, code, index);
}

Value Window::GetLocked(int feq, int code, int index) const {
  const ControlData* c = closed_ ? nullptr : Find(feq);  // a closed window reads empty
  if (c == nullptr) return Value();
  // Geometry is read from the effective pixel rect, defaults included, and converted to dialog
  // units with the current font unless the window is in pixels mode.
  if (IsGeometryCode(code)) {
    const bool pixels = PixelsMode();
    const FontMetrics m = MetricsLocked();
    const Rect r = PixelRectLocked(*c);
    const bool full = c->Flag(prop::kFull);
    switch (code) {
      case prop::kXPos:
        return pixels ? r.x : PixelsToDialogX(r.x, m);
      case prop::kYPos:
        return pixels ? r.y : PixelsToDialogY(r.y, m);
      case prop::kWidth: {
        // A Full control without an explicit width reads 0, though it is drawn filled to the
        // window edge.
        const int64_t w = (!c->has_w && full && feq != 0) ? 0 : r.width;
        return pixels ? w : PixelsToDialogX(w, m);
      }
      case prop::kHeight: {
        const int64_t h = (!c->has_h && full && feq != 0) ? 0 : r.height;
        return pixels ? h : PixelsToDialogY(h, m);
      }
    }
  }
  switch (code) {
    case prop::kType:
      return static_cast<int>(c->type);
    case prop::kNoWidth:
      // 1 only for a control whose width is neither set nor filled by Full; the window itself
      // always reads 0.
      return feq != 0 && !c->has_w && !c->Flag(prop::kFull) ? 1 : 0;
    case prop::kNoHeight:
      return feq != 0 && !c->has_h && !c->Flag(prop::kFull) ? 1 : 0;
    case prop::kVisible:
      return VisibleLocked(feq) ? 1 : 0;
    case prop::kWindowHandle:
      return HandleOf(ref_, feq);
    case prop::kClientHandle:
      return feq == 0 ? ClientHandleOf(ref_) : 0;
    case prop::kFollows:
      // The control this one directly follows in the tab chain; 0 when first or outside the chain.
      return tab_chain_->Previous(feq);
    case prop::kContents:
      return c->contents;
    case prop::kLabel:
      return c->label;
    case prop::kParent:
      return c->parent;
    case prop::kFocus:
      return feq == 0 ? focus_ : 0;
    case prop::kVisibleRows: {
      // Whole rows below a list's header band, by the rule every display draws with.
      const Value* format = c->type == ControlType::kList ? c->Prop(prop::kListFormat) : nullptr;
      const bool has_header = format != nullptr && ListHasHeader(format->AsText());
      return LayoutList(has_header, PixelRectLocked(*c).height, MetricsLocked(), 0).visible_rows;
    }
    default:
      break;
  }
  const Value* v = c->Prop(code, index);
  if (v == nullptr && IsColourCode(code)) return prop::kNoColour;  // unset: the style's colour
  return v ? *v : Value();
}

Status Window::Set(int feq, int code, const Value& value, int index) {
  bool announce = false;
  Status s;
  {
    std::lock_guard lock(mu_);
    s = SetLocked(feq, code, value, index);
    // A rejected write marks nothing; a successful one marks the field even when the value did not
    // change.
    if (s.ok()) announce = MarkChanged(feq);
  }
  Announce(announce);
  return s;
}

Status Window::SetLocked(int feq, int code, const Value& value, int index) {
  if (closed_) return Status::Closed("window " + std::to_string(ref_) + " is closed");
  ControlData* c = Find(feq);
  if (c == nullptr) {
    return Status::NotFound("no control " + std::to_string(feq) + " in window " + label_);
  }
  // The unit and the number are worked out only for the writes that use them, so that a text
  // or colour write costs one map update.
  const bool geometry = IsGeometryCode(code);
  const bool pixels = !geometry || PixelsMode();
  // Geometry is stored in pixels, so after a font-size change the same pixel value reads back as a
  // different number of dialog units.
  const FontMetrics m = pixels ? FontMetrics{} : MetricsLocked();
  int64_t n = 0;
  switch (code) {
    case prop::kNoWidth:
    case prop::kNoHeight:
    case prop::kFollows:
    case prop::kSelectedRow:
      n = value.AsInt();
      break;
    default:
      if (geometry) n = value.AsInt();
      break;
  }
  switch (code) {
    case prop::kXPos:
      c->x = pixels ? n : DialogXToPixels(n, m);
      return Status::Ok();
    case prop::kYPos:
      c->y = pixels ? n : DialogYToPixels(n, m);
      return Status::Ok();
    case prop::kWidth:
      c->w = pixels ? n : DialogXToPixels(n, m);
      c->has_w = true;
      return Status::Ok();
    case prop::kHeight:
      c->h = pixels ? n : DialogYToPixels(n, m);
      c->has_h = true;
      return Status::Ok();
    // Writing 0 leaves an explicit size in place; only a nonzero value returns the dimension to
    // its default.
    case prop::kNoWidth:
      if (n != 0) c->has_w = false;
      return Status::Ok();
    case prop::kNoHeight:
      if (n != 0) c->has_h = false;
      return Status::Ok();
    case prop::kFollows: {
      // MoveAfter puts the control last when the target is 0 or not in the chain, so Follows 0
      // moves it to the end, not the front.
      if (feq <= 0) return Status::InvalidArgument("only a control can follow another");
      tab_chain_->MoveAfter(feq, static_cast<int>(n));
      return Status::Ok();
    }
    case prop::kContents:
      c->contents = value;
      return Status::Ok();
    case prop::kType:
    case prop::kVisible:
    case prop::kWindowHandle:
    case prop::kClientHandle:
    case prop::kLabel:
    case prop::kParent:
    case prop::kFocus:
    case prop::kVisibleRows:
      return Status::Ok();  // derived: writes are ignored
    case prop::kSelectedRow:
      // On a bound list or drop list, choosing a row above 0 also sets contents to that row's
      // value; the break then stores the row number below like any other property.
      if (RowsFollowContents(*c) && n > 0) c->contents = RowValue(*c, static_cast<int>(n));
      break;
    default:
      break;
  }
  // Stored as given under its code and index, replacing any earlier value.
  c->props[PropKey(code, index)] = value;
  return Status::Ok();
}

Status Window::Select(int feq) {
  bool announce = false;
  {
    std::lock_guard lock(mu_);
    if (closed_) return Status::Closed("window " + std::to_string(ref_) + " is closed");
    // Any existing control, or 0 for no focus, is accepted; whether it can hold the focus is
    // decided by the tab rules, not here.
    if (feq != 0 && !controls_.count(feq)) {
      return Status::NotFound("no control " + std::to_string(feq) + " in window " + label_);
    }
    focus_ = feq;
    announce = MarkChanged(0);
  }
  Announce(announce);
  return Status::Ok();
}

int Window::focus() const {
  std::lock_guard lock(mu_);
  return focus_;
}

std::vector<int> Window::TabChain() const {
  std::lock_guard lock(mu_);
  return tab_chain_->ToVector();
}

void Window::DisplayLocked(ControlData& c) {
  // Unbound controls keep their contents.
  if (!c.var.bound()) return;
  c.contents = c.var.Get();
  if (const Value* text = c.Prop(prop::kPicture)) {
    Picture picture;
    // A picture marked blank-when-zero turns a zero value into empty text; a picture that does not
    // parse leaves the value as read.
    if (ParsePicture(text->AsText(), &picture).ok() && picture.blank_when_zero &&
        c.contents.AsNumber() == 0) {
      c.contents = Value(std::string());
    }
  }
  // The row is found after any blanking, so a blanked zero selects the row whose value is empty
  // text, or 0.
  if (RowsFollowContents(c)) c.props[PropKey(prop::kSelectedRow, 0)] = Value(RowOfContents(c));
}

void Window::UpdateLocked(ControlData& c) {
  // Only the program variable changes, so nothing is marked changed.
  if (c.var.bound()) c.var.Set(c.contents);
}

void Window::Display(int feq) {
  bool announce = false;
  {
    std::lock_guard lock(mu_);
    if (closed_) return;
    if (feq == 0) {
      // Field 0 displays every control in field-equate order; window_ itself is not in controls_
      // and holds no variable here.
      for (auto& [f, c] : controls_) DisplayLocked(*c);
    } else if (ControlData* c = Find(feq)) {
      DisplayLocked(*c);
    }
    announce = MarkChanged(feq);
  }
  Announce(announce);
}

void Window::Update(int feq) {
  std::lock_guard lock(mu_);
  if (closed_) return;
  if (feq == 0) {
    for (auto& [f, c] : controls_) UpdateLocked(*c);
  } else if (ControlData* c = Find(feq)) {
    UpdateLocked(*c);
  }
}

Value Window::Contents(int feq) const {
  std::lock_guard lock(mu_);
  const ControlData* c = closed_ ? nullptr : Find(feq);
  return c ? c->contents : Value();
}

Status Window::SetContents(int feq, const Value& v) { return Set(feq, prop::kContents, v); }

int Window::Choice(int feq) const {
  std::lock_guard lock(mu_);
  const ControlData* c = Find(feq);
  if (c == nullptr) return 0;
  switch (c->type) {
    // The 1-based position, in field-equate order among the group's radios, of the first whose
    // Value, else its text, matches the contents upper-cased: radios "Red" and "Blue" with
    // contents "blue" give 2; 0 when none matches.
    case ControlType::kOption: {
      int position = 0;
      for (const auto& [f, radio] : controls_) {
        if (radio->parent != feq || radio->type != ControlType::kRadio) continue;
        ++position;
        const Value* v = radio->Prop(prop::kValue);
        const std::string value = v ? v->AsText() : radio->Text();
        if (ClipEquals(Upper(value), Upper(c->contents.AsText()))) return position;
      }
      return 0;
    }
    case ControlType::kSheet:
      // A sheet's choice is its contents, at least 1.
      return static_cast<int>(std::max<int64_t>(1, c->contents.AsInt()));
    default: {
      const Value* row = c->Prop(prop::kSelectedRow);
      return row ? static_cast<int>(row->AsInt()) : 0;
    }
  }
}

void Window::LockUpdates() {
  std::lock_guard lock(mu_);
  // Nested: each LockUpdates needs its own UnlockUpdates, and while the count is above 0
  // MarkChanged records fields but announces nothing.
  ++lock_count_;
}

void Window::UnlockUpdates() {
  bool announce = false;
  {
    std::lock_guard lock(mu_);
    // An unlock with no matching lock is ignored.
    if (lock_count_ == 0) return;
    // Reaching 0 with recorded changes sends one announcement for all of them, unless one is
    // already outstanding.
    if (--lock_count_ == 0 && !changed_.empty() && !announcement_pending_ && !closed_) {
      announcement_pending_ = true;
      ++announcements_;
      announce = true;
    }
  }
  Announce(announce);
}

bool Window::updates_locked() const {
  std::lock_guard lock(mu_);
  return lock_count_ > 0;
}

void Window::Invalidate() {
  bool announce = false;
  {
    std::lock_guard lock(mu_);
    if (closed_) return;
    announce = MarkChanged(0);
  }
  Announce(announce);
}

bool Window::MarkChanged(int feq) {
  // Called with mu_ held. At most one announcement is outstanding: after one, later changes only
  // add to changed_ until TakeChanges clears the pending flag. True tells the caller to call
  // Announce once the lock is released.
  changed_.insert(feq);
  if (lock_count_ > 0 || announcement_pending_ || observer_ == nullptr) return false;
  announcement_pending_ = true;
  ++announcements_;
  return true;
}

void Window::Announce(bool needed) {
  if (!needed) return;
  WindowObserver* observer;
  {
    std::lock_guard lock(mu_);
    observer = observer_;
  }
  if (observer) observer->WindowChanged(ref_);
}

std::set<int> Window::TakeChanges() {
  std::lock_guard lock(mu_);
  // Reopens announcements: the next change after this one is announced again.
  announcement_pending_ = false;
  return std::exchange(changed_, {});
}

int64_t Window::announcements() const {
  std::lock_guard lock(mu_);
  return announcements_;
}

WindowState Window::Snapshot() const {
  std::lock_guard lock(mu_);
  // One lock covers the whole copy, so the focus, the tab chain and every control's rect,
  // visibility and properties come from the same moment.
  WindowState s;
  s.ref = ref_;
  s.owner_thread = owner_thread_;
  s.label = label_;
  s.rect = PixelRectLocked(*window_);
  s.metrics = MetricsLocked();
  s.focus = focus_;
  for (const auto& [key, v] : window_->props) {
    // key >> 32 is the code and the low half the index, the reverse of PropKey.
    s.properties[{static_cast<int>(key >> 32), static_cast<int>(key & 0xFFFFFFFF)}] = v;
  }
  s.tab_chain = tab_chain_->ToVector();
  s.controls.reserve(controls_.size());
  for (const auto& [feq, c] : controls_) {
    ControlState cs;
    cs.feq = feq;
    cs.type = c->type;
    cs.label = c->label;
    cs.parent = c->parent;
    cs.rect = PixelRectLocked(*c);
    cs.visible = VisibleLocked(feq);
    for (const auto& [key, v] : c->props) {
      cs.properties[{static_cast<int>(key >> 32), static_cast<int>(key & 0xFFFFFFFF)}] = v;
    }
    // Contents goes in with the properties as (kContents, 0) unless it equals an empty Value.
    if (!(c->contents == Value())) cs.properties[{prop::kContents, 0}] = c->contents;
    s.controls.push_back(std::move(cs));
  }
  return s;
}

void Window::MarkClosed() {
  std::lock_guard lock(mu_);
  // From here on, writes fail with Closed, Get and Contents read empty, and DISPLAY and Invalidate
  // do nothing.
  closed_ = true;
}

void Window::set_observer(WindowObserver* observer) {
  std::lock_guard lock(mu_);
  // Until an observer is set, MarkChanged only collects changes and never asks for an
  // announcement.
  observer_ = observer;
}

}  // namespace rt
