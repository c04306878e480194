/*
 * Keeps a page of at most VisibleRows records of the filtered view in the BRW1 queue and moves
 * that page as the list scrolls. ResetView and LocateRow position the view. FillRows reads records
 * one by one into the page, dropping rows from the far end to make room, and ReloadPage rebuilds
 * the page around a saved position, the current row or an end. Each row stores its view position
 * so the view can be restarted there, and RowToRecord and RecordToRow copy between the page buffer
 * and the thread's WIN buffer. A 100-entry label table, built from the variant's first and last
 * labels, maps the scroll thumb to a key value.
 */
#include "twiqlib/browser/page_engine.h"

#include <algorithm>
#include <string>

#include "runtime/event/event_codes.h"
#include "runtime/keyfile/errors.h"
#include "runtime/value/text.h"
#include "runtime/window/cursors.h"
#include "runtime/window/property_codes.h"
#include "twiqlib/store/thread_context.h"
#include "twiqlib/store/warnings.h"
#include "twiqlib/store/win_file.h"
#include "twiqlib/store/win_record.h"

namespace twiq {

namespace prop = rt::prop;
namespace event = rt::event;
namespace kf = rt::keyfile;

namespace {

// Values match PageState::reload_mode; kFromViewRecord restarts at the record the view was last
// on.
enum ReloadMode { kReloadIdle = 0, kFromViewRecord = 1, kKeepRow = 2, kFromTop = 3, kFromEnd = 4 };
// LocateRow treats a stored 1 as kOnBufferRecord.
enum LocateMode { kLocateIdle = 0, kOnKeyValue = 2, kOnBufferRecord = 3 };

WinRecord& Win() { return Store().win; }
kf::File& WinFile() { return Store().win_file; }

int32_t RowCount(const BrowseState& s) { return static_cast<int32_t>(s.page.Count()); }

void Post(BrowseState& s, int code, int field) {
  if (s.post) s.post(code, field);
}

// A read that failed for another reason than the end of the view ends the browser.
void ReadFailed(BrowseState& s) {
  ShowWarning(kWarnRecordRetrievalError, kFileLabel);
  Post(s, event::kCloseWindow, 0);
}

// Reads one record of the view; true when one was read. The end of the view (33) is quiet.
bool ReadView(BrowseState& s, bool forward, bool* failed) {
  const int rc = forward ? s.view->Next() : s.view->Previous();
  *failed = rc != kf::kOk && rc != kf::kRecordNotAvailable;
  if (*failed) ReadFailed(s);
  return rc == kf::kOk;
}

// Makes the current row (the last when it lies beyond the end) the page's current entry.
void FetchCurrent(BrowseState& s) {
  if (s.page.empty()) return;
  // For example, a current row of 7 on a 5-row page becomes 5, and 0 becomes 1.
  s.ps.current_row = std::clamp<int32_t>(s.ps.current_row, 1, RowCount(s));
  s.page.GetAt(s.ps.current_row);
}

void SetButtons(BrowseState& s, bool rows) {
  s.window->Set(s.controls.change, prop::kDisabled, rows ? 0 : 1);
  s.window->Set(s.controls.remove, prop::kDisabled, rows ? 0 : 1);
}

void PublishRows(BrowseState& s) {
  // The list source gets its own copy of the page, so Display and later cell reads never touch the
  // queue.
  if (s.rows) s.rows->Publish(s.page);
  s.window->Display(s.controls.list);
}

void SetSelectedRow(BrowseState& s) {
  s.window->Set(s.controls.list, prop::kSelectedRow, s.ps.current_row);
}

int ListChoice(const BrowseState& s) { return s.window->Choice(s.controls.list); }

// Opens the view (it starts where the WIN handle was positioned); warning 36 when the filter
// was refused or the view does not open.
void OpenView(BrowseState& s, bool filter_failed) {
  // A refused filter does not stop the open; the same warning is shown for either problem.
  if (filter_failed) ShowWarning(kWarnViewOpenError);
  if (s.view->Open() != kf::kOk) ShowWarning(kWarnViewOpenError);
}

// Sets the view's filter; true when it was refused. The filter text never changes, so once
// set it is kept (a refused one is refused again by the next open, which warns then).
bool SetFilter(BrowseState& s) {
  // Comparing first avoids re-sending the unchanged filter on every reset.
  if (s.view->filter() == kBrowseFilter) return false;
  return s.view->SetFilter(kBrowseFilter) != kf::kOk;
}

// Sets the key fields of the WIN buffer to the browsed procedure and marker.
void BufferVariant(BrowseState& s) {
  Win().procedure_name = s.sort_procedure.View();
  Win().unique_marker = s.unique_marker.View();
}

// Whether a row's position is `position` (positions never end with a space).
bool SamePosition(const FixedString<1024>& row, std::string_view position) {
  // Positions are stored space-padded: the row "AB  " matches "AB", but "ABC " does not, because
  // the character after the match is not a space.
  const std::string_view text = row.View();
  return position.size() <= text.size() && text.substr(0, position.size()) == position &&
         (position.size() == text.size() || text[position.size()] == ' ');
}

char UpperChar(int c) {
  // The key code is masked to its low byte before case folding.
  return static_cast<char>(rt::FoldCase(static_cast<unsigned char>(c & 0xFF)));
}

}  // namespace

std::string_view BrowseTypeName(int32_t type) {
  // Only the listed codes get a name; every other code yields an empty cell.
  if ((type >= 1 && type <= 21) || type == 33 || type == 34 || type == 40 || type == 128) {
    return ControlTypeName(type);
  }
  return "";
}

int VisibleRows(const BrowseState& s) {
  // The floor of 1 means a fill always asks for at least one row, even when the list reports no
  // height.
  return std::max<int>(
      1, static_cast<int>(s.window->Get(s.controls.list, prop::kVisibleRows).AsInt()));
}

int PageListSource::RowCount() const {
  std::lock_guard lock(mu_);
  return static_cast<int>(rows_.size());
}

std::string PageListSource::Cell(int row, int column) const {
  std::lock_guard lock(mu_);
  // Rows are 1-based; an index outside the snapshot gives an empty cell.
  if (row < 1 || row > static_cast<int>(rows_.size())) return "";
  const BrowseRow& r = rows_[static_cast<size_t>(row - 1)];
  switch (column) {
    case 0:
      return r.control_label.str();
    case 1:
      return r.description.str();
    case 2:
      return r.type_name.str();
    case 3:
      return std::string(r.control_text.Clipped().substr(0, 255));
    default:
      return "";
  }
}

// Replaces the whole snapshot under the lock, so a concurrent Cell sees either the old page or the
// new one.
void PageListSource::Publish(const rt::Queue<BrowseRow>& page) {
  std::lock_guard lock(mu_);
  rows_.assign(page.begin(), page.end());
}

// Fills only the page's buffer; the caller decides whether it is appended or inserted. The
// position is the view's current one, so this must run right after the read that fetched the
// record.
void RecordToRow(BrowseState& s) {
  const WinRecord& w = Win();
  BrowseRow& row = s.page.buffer();
  row.control_label = w.control_label.View();
  row.description = w.description.View();
  row.control_text = w.control_text.View();
  row.type = w.type;
  row.uid = w.uid;
  row.procedure_name = w.procedure_name.View();
  row.unique_marker = w.unique_marker.View();
  row.mark = 0;
  s.type_name = BrowseTypeName(w.type);
  row.type_name = s.type_name.View();
  row.position = s.view->Position();
}

// Copies the row last fetched into the buffer (GetAt) back into WIN. The position is not part of
// the record; the type name goes to s.type_name.
void RowToRecord(BrowseState& s) {
  const BrowseRow& row = s.page.buffer();
  WinRecord& w = Win();
  w.control_label = row.control_label.View();
  w.description = row.description.View();
  w.control_text = row.control_text.View();
  w.type = row.type;
  w.uid = row.uid;
  w.procedure_name = row.procedure_name.View();
  w.unique_marker = row.unique_marker.View();
  s.type_name = row.type_name.View();
}

// Reads ps.rows_to_fill records in the fill direction, starting from the page's leading edge (last
// row forward, first row backward). For example, on a full 10-row page with one row wanted
// forward, the view restarts at row 10, reads it again and skips it, reads the next record, drops
// row 1 and appends the new record.
void FillRows(BrowseState& s) {
  PageState& ps = s.ps;
  std::string start;
  if (!s.page.empty()) {
    const BrowseRow& from = s.page.At(ps.fill_forward ? RowCount(s) : 1);
    start = std::string(from.position.Clipped());
    s.view->Reset(start);
    ps.skip_start_row = true;
  } else {
    ps.skip_start_row = false;
  }
  // The driver fetches what is still wanted in one go (the start row too, when it is re-read).
  s.view->SetReadAhead(std::min(ps.rows_to_fill + (ps.skip_start_row ? 1 : 0), 1000));
  const int visible = VisibleRows(s);
  while (ps.rows_to_fill > 0) {
    bool failed = false;
    if (!ReadView(s, ps.fill_forward, &failed)) {
      // At the end of the view, rows_to_fill keeps how many rows were still missing.
      ps.add_rows = true;
      break;
    }
    if (ps.skip_start_row) {
      ps.skip_start_row = false;
      // The first read is skipped only if it really is the start row; if that record has gone, the
      // read counts as a new row.
      if (s.view->Position() == start) continue;
    }
    // add_rows is off for LocateRow's single read: the view is positioned and the counter drops,
    // but the page stays empty.
    if (ps.add_rows) {
      // A full page first loses the row at the far end: the first row when moving forward, the
      // last when moving back.
      if (RowCount(s) >= visible) {
        s.page.GetAt(ps.fill_forward ? 1 : RowCount(s));
        s.page.Delete();
      }
      RecordToRow(s);
      if (ps.fill_forward) {
        s.page.Append();
      } else {
        // Backward reads arrive in reverse, so each goes to the front to keep view order.
        s.page.InsertAt(1);
      }
    }
    --ps.rows_to_fill;
  }
  if (ps.rows_to_fill == 0) ps.add_rows = true;
}

void ResetView(BrowseState& s) {
  s.view->Close();
  bool filter_failed = false;
  // Before the first ResetIfChanged, the view is reopened as it stands. Afterwards, the WIN key is
  // placed at the browsed procedure and marker, and the filter is set.
  if (s.ps.initialised) {
    BufferVariant(s);
    WinFile().Set(kKeyProcedureMarkerLabel);
    filter_failed = SetFilter(s);
  }
  OpenView(s, filter_failed);
  s.view->Set();
}

// With rows present, any mode other than kFromViewRecord re-reads the page from its own first row
// and reselects the current row. A top or end reload only takes effect on an empty page.
void ReloadPage(BrowseState& s) {
  PageState& ps = s.ps;
  const std::string cursor = rt::CurrentCursor();
  rt::SetCursor(rt::CursorCode("Wait").value_or(""));
  int mode = ps.reload_mode;
  if (mode == kFromViewRecord) {
    ps.saved_position = s.view->Position();
    s.view->Reset(ps.saved_position);
    mode = kFromTop;
  } else if (!s.page.empty()) {
    FetchCurrent(s);
    ps.saved_position = std::string(s.page.buffer().position.Clipped());
    s.view->Reset(s.page.At(1).position.Clipped());
    mode = kKeepRow;
  } else {
    ps.saved_position.clear();
    ResetView(s);
  }
  s.page.Free();
  ps.rows_to_fill = VisibleRows(s);
  // The first pass runs forward, except for kFromEnd, which reads backward from the end.
  ps.fill_forward = mode != kFromEnd;
  FillRows(s);
  // Near the end of the view, the first pass comes up short, so the page is completed the other
  // way. For example, with 10 visible rows and the saved record third from the end, 3 rows are
  // read forward and then 7 more before them. If no rows were read at all, the view is reset
  // first.
  if (!ps.saved_position.empty() && ps.rows_to_fill > 0) {
    if (s.page.empty()) ResetView(s);
    ps.fill_forward = mode == kFromEnd;
    FillRows(s);
  }
  if (!s.page.empty()) {
    if (ps.saved_position.empty()) {
      ps.current_row = mode == kFromEnd ? RowCount(s) : 1;
    } else {
      // The last row is the fallback when the saved record is no longer on the page.
      ps.current_row = RowCount(s);
      for (int32_t i = 1; i <= RowCount(s); ++i) {
        if (SamePosition(s.page.At(i).position, ps.saved_position)) {
          ps.current_row = i;
          break;
        }
      }
    }
    SetSelectedRow(s);
    s.page.GetAt(ps.current_row);
    RowToRecord(s);
    SetButtons(s, true);
  } else {
    // An empty page leaves a cleared WIN buffer and disables Change and Delete.
    ClearRecord(Win());
    ps.current_row = 0;
    SetButtons(s, false);
  }
  PublishRows(s);
  rt::SetCursor(cursor);
  ps.reload_mode = kReloadIdle;
}

// Mode 3 restarts the WIN handle at the key position of the record in the buffer. Mode 2 uses the
// browsed procedure and marker plus whatever label the caller placed in WIN.
void LocateRow(BrowseState& s) {
  PageState& ps = s.ps;
  const int mode = ps.locate_mode == 1 ? kOnBufferRecord : ps.locate_mode;
  s.view->Close();
  bool filter_failed = false;
  if (ps.initialised) {
    if (mode == kOnBufferRecord) {
      const std::string position = WinFile().Position(kKeyProcedureMarkerLabel);
      ps.saved_position = position;
      WinFile().Reset(position);
    } else if (mode == kOnKeyValue) {
      BufferVariant(s);
      WinFile().SetToValue(kKeyProcedureMarkerLabel);
    }
    filter_failed = SetFilter(s);
  }
  OpenView(s, filter_failed);
  s.page.Free();
  // A single probe read without adding rows shows whether a record lies at or after the key.
  ps.rows_to_fill = 1;
  ps.fill_forward = true;
  ps.add_rows = false;
  FillRows(s);
  ps.add_rows = true;
  // If the probe found a record, rows_to_fill dropped to 0 and the page is built from that record;
  // otherwise the end of the variant is shown.
  ReloadPage(s, ps.rows_to_fill == 1 ? kFromEnd : kFromViewRecord);
  PostNewSelectionOnce(s);
  ps.locate_mode = kLocateIdle;
}

// The first call and any change of marker or procedure reload from the top. A forced refresh
// relocates on the current record's label. Otherwise only the current row is copied into WIN.
void ResetIfChanged(BrowseState& s) {
  PageState& ps = s.ps;
  const bool was_initialised = ps.initialised;
  ps.initialised = true;
  const bool changed = was_initialised && (s.unique_marker.View() != ps.saved_marker.View() ||
                                           s.sort_procedure.View() != ps.saved_procedure.View());
  if (was_initialised && !changed && !s.refresh_forced) {
    if (!s.page.empty()) {
      FetchCurrent(s);
      RowToRecord(s);
    }
    return;
  }
  // Remembering the variant here is what lets the next call detect a change.
  ps.saved_marker = s.unique_marker.View();
  ps.saved_procedure = s.sort_procedure.View();
  // This must run before ResetView, so WIN still holds the current record's label for the
  // LocateRow below.
  SyncCurrentRow(s);
  ResetView(s);
  if (!was_initialised || changed) {
    s.page.Free();
    ReloadPage(s, kFromTop);
    PostNewSelectionOnce(s);
  } else {
    // The current record's label is in the buffer (SyncCurrentRow read it, or it is blank).
    LocateRow(s, kOnKeyValue);
  }
  if (!s.page.empty()) {
    FetchCurrent(s);
    RowToRecord(s);
  }
  BuildThumbTable(s);
}

// Takes the list's selection as the current row and re-reads its record by the stored position. If
// the re-read fails, the row's own copy fills WIN.
void SyncCurrentRow(BrowseState& s) {
  if (s.page.empty()) return;
  const int choice = ListChoice(s);
  if (choice > 0) s.ps.current_row = choice;
  FetchCurrent(s);
  s.view->Watch();
  if (s.view->Reget(s.page.buffer().position.Clipped()) != kf::kOk) {
    // The record is gone (another station deleted it): the buffer at least shows the row.
    RowToRecord(s);
  }
}

// Reads the last record, then the first, each after a fresh ResetView. An empty view returns with
// the table unchanged.
void BuildThumbTable(BrowseState& s) {
  PageState& ps = s.ps;
  for (bool last : {true, false}) {
    ResetView(s);
    const int rc = last ? s.view->Previous() : s.view->Next();
    if (rc == kf::kRecordNotAvailable) return;
    if (rc != kf::kOk) {
      ReadFailed(s);
      return;
    }
    (last ? ps.last_label : ps.first_label) = Win().control_label.View();
  }
  ThumbScale scale;
  PrepareThumbScale(scale, ps.first_label.View(), ps.last_label.View(), 80, kThumbUpperCase, false);
  // Each call yields the next of 100 evenly spaced values, from the first label to the last.
  for (FixedString<80>& entry : ps.thumb_table) entry = ThumbValue(scale);
}

// HandleNewSelection clears the flag, so any number of moves before the loop gets to that event
// post it only once.
void PostNewSelectionOnce(BrowseState& s) {
  if (s.ps.new_selection_posted) return;
  s.ps.new_selection_posted = true;
  Post(s, event::kNewSelection, s.controls.list);
}

void HandleScroll(BrowseState& s, int code) {
  PageState& ps = s.ps;
  if (s.page.empty()) return;
  switch (code) {
    case event::kScrollUp:
    case event::kScrollDown: {
      const bool down = code == event::kScrollDown;
      // Inside the page, the selection just moves. At an edge, one record is read and the
      // selection stays on the edge row, which now shows the new record.
      if (down ? ps.current_row < RowCount(s) : ps.current_row > 1) {
        ps.current_row += down ? 1 : -1;
      } else {
        ps.rows_to_fill = 1;
        ps.fill_forward = down;
        FillRows(s);
      }
      break;
    }
    case event::kPageUp:
    case event::kPageDown: {
      const bool down = code == event::kPageDown;
      ps.rows_to_fill = VisibleRows(s);
      ps.fill_forward = down;
      FillRows(s);
      // A short read shifts the selection by the shortfall instead. For example, with 10 rows,
      // current row 2 and only 7 records left below, the page moves 7 and the selection lands on
      // row 5: a full page down in the view.
      if (ps.rows_to_fill > 0) {
        ps.current_row += down ? ps.rows_to_fill : -ps.rows_to_fill;
      }
      ps.current_row = std::clamp<int32_t>(ps.current_row, 1, RowCount(s));
      break;
    }
    case event::kScrollTop:
    case event::kScrollBottom: {
      const bool top = code == event::kScrollTop;
      // The page is rebuilt from the variant's first records or, reading backward as
      // BuildThumbTable does, its last ones.
      s.page.Free();
      ResetView(s);
      ps.rows_to_fill = VisibleRows(s);
      ps.fill_forward = top;
      FillRows(s);
      // On an empty page, min keeps the current row at 0.
      ps.current_row = top ? std::min<int32_t>(1, RowCount(s)) : RowCount(s);
      break;
    }
    default:
      return;
  }
  PublishRows(s);
  SetSelectedRow(s);
  PostNewSelectionOnce(s);
}

void HandleThumb(BrowseState& s) {
  const int position =
      static_cast<int>(s.window->Get(s.controls.list, prop::kThumbPosition).AsInt());
  // Positions at or beyond the ends post scroll events; in between, table entry position - 1
  // becomes the key label (thumb 50 uses entry 49).
  if (position <= 1) {
    Post(s, event::kScrollTop, s.controls.list);
  } else if (position >= 100) {
    Post(s, event::kScrollBottom, s.controls.list);
  } else if (s.ps.initialised) {
    Win().control_label = s.ps.thumb_table[static_cast<size_t>(position - 1)].View();
    LocateRow(s, kOnKeyValue);
  }
}

bool HandleNewSelection(BrowseState& s) {
  PageState& ps = s.ps;
  ps.new_selection_posted = false;
  if (s.page.empty()) return false;
  const int choice = ListChoice(s);
  if (choice > 0) ps.current_row = choice;
  FetchCurrent(s);
  RowToRecord(s);
  const bool scroll_bar = s.window->Get(s.controls.list, prop::kVScroll).AsInt() != 0;
  // The scroll bar is shown only when the page fills the list; a shorter page means the whole
  // variant is on screen.
  if (VisibleRows(s) != RowCount(s)) {
    if (scroll_bar) s.window->Set(s.controls.list, prop::kVScroll, 0);
  } else {
    if (!scroll_bar) s.window->Set(s.controls.list, prop::kVScroll, 1);
    if (ps.initialised) {
      const FixedString<80> label(rt::Upper(Win().control_label.View()));
      int found = 0;
      // The thumb value is the first entry not below the upper-cased label. For example, a label
      // first reached at entry 47 gives 47; entry 1 gives 0, and no entry gives 100.
      for (int i = 1; i <= kThumbEntries; ++i) {
        if (ps.thumb_table[static_cast<size_t>(i - 1)].View() >= label.View()) {
          found = i;
          break;
        }
      }
      ps.thumb_value = static_cast<uint8_t>(found == 1 ? 0 : found == 0 ? 100 : found);
    }
  }
  return true;
}

// If the current label already starts with the typed character, it tries the next row. If that row
// still matches, it is selected; otherwise the view is located on a label made of the typed
// character alone.
void LocateByChar(BrowseState& s, int keychar) {
  if (s.page.empty() || !s.ps.initialised) return;
  if (keychar <= 0 || keychar == ' ') return;
  const char typed = UpperChar(keychar);
  auto first_matches = [&] { return UpperChar(Win().control_label.View()[0]) == typed; };
  if (first_matches()) {
    HandleScroll(s, event::kScrollDown);
    FetchCurrent(s);
    RowToRecord(s);
  }
  if (first_matches()) {
    SetSelectedRow(s);
  } else {
    Win().control_label = std::string(1, static_cast<char>(keychar));
    LocateRow(s, kOnKeyValue);
  }
}

}  // namespace twiq
