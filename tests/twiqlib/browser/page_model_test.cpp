// The page engine against a model of the view: random scrolling, paging, jumps to either end,
// thumb positions, typed characters, inserts, changes, deletes and cancelled edits, on
// variants of no record, one record, one page and several pages. After every step the page
// must be the stretch of the ordered variant the model expects, with the expected row
// selected and the WIN buffer holding that row's record.
#include <algorithm>
#include <random>
#include <sstream>

#include "runtime/value/text.h"
#include "tests/twiqlib/browser/browse_fixture.h"

namespace twiq::testing {
namespace {

namespace event = rt::event;

// The page the engine should show: labels[first, first + count), row `current` selected.
class PageModel {
 public:
  PageModel(std::vector<std::string> labels, int visible)
      : labels_(std::move(labels)), visible_(visible) {
    std::sort(labels_.begin(), labels_.end(), KeyLess);
    Top();
  }

  static bool KeyLess(const std::string& a, const std::string& b) {
    return rt::ClipCompare(a, b) < 0;
  }

  int n() const { return static_cast<int>(labels_.size()); }
  const std::vector<std::string>& labels() const { return labels_; }

  std::vector<std::string> Page() const {
    return {labels_.begin() + first_, labels_.begin() + first_ + count_};
  }
  int current() const { return current_; }
  std::string CurrentLabel() const { return count_ == 0 ? "" : labels_[first_ + current_ - 1]; }

  void Top() {
    first_ = 0;
    count_ = std::min(visible_, n());
    current_ = count_ == 0 ? 0 : 1;
  }
  void Bottom() {
    count_ = std::min(visible_, n());
    first_ = n() - count_;
    current_ = count_;
  }
  void ScrollUp() {
    if (count_ == 0) return;
    if (current_ > 1) {
      --current_;
    } else if (first_ > 0) {
      --first_;
      count_ = std::min(count_ + 1, visible_);
    }
  }
  void ScrollDown() {
    if (count_ == 0) return;
    if (current_ < count_) {
      ++current_;
    } else if (first_ + count_ < n()) {
      AppendOne();
    }
  }
  void PageUp() {
    if (count_ == 0) return;
    const int read = std::min(visible_, first_);
    first_ -= read;
    count_ = std::min(count_ + read, visible_);
    current_ = std::clamp(current_ - (visible_ - read), 1, count_);
  }
  void PageDown() {
    if (count_ == 0) return;
    const int read = std::min(visible_, n() - first_ - count_);
    for (int i = 0; i < read; ++i) AppendOne();
    current_ = std::clamp(current_ + (visible_ - read), 1, count_);
  }
  // The page the engine builds around the first label at or after `value` in key order.
  void Locate(const std::string& value) {
    const int at = static_cast<int>(
        std::lower_bound(labels_.begin(), labels_.end(), value, KeyLess) - labels_.begin());
    if (at == n()) {
      Bottom();
      return;
    }
    AroundIndex(at, at);
  }
  // The thumb dragged to `position`, whose table entry is `entry`.
  void Thumb(int position, const std::string& entry) {
    if (position <= 1) {
      Top();
    } else if (position >= 100) {
      Bottom();
    } else {
      Locate(entry);
    }
  }
  // The incremental locator for a typed character `c`.
  void Type(char c) {
    if (count_ == 0) return;
    const auto first_is = [&] {
      return std::toupper(static_cast<unsigned char>(CurrentLabel()[0])) ==
             std::toupper(static_cast<unsigned char>(c));
    };
    if (first_is()) ScrollDown();
    if (!first_is()) Locate(std::string(1, c));
  }
  // A record added (or renamed to `label`), then located.
  void Insert(const std::string& label) {
    labels_.insert(std::lower_bound(labels_.begin(), labels_.end(), label, KeyLess), label);
    Locate(label);
  }
  void Rename(const std::string& label) {
    labels_.erase(labels_.begin() + first_ + current_ - 1);
    Insert(label);
  }
  // The current record deleted, then the page reloaded keeping its first row.
  void Delete() {
    labels_.erase(labels_.begin() + first_ + current_ - 1);
    --count_;
    if (count_ == 0) {
      Top();
      return;
    }
    const int kept = first_ + std::min(current_, count_) - 1;
    AroundIndex(first_, kept);
  }
  // A cancelled edit: the page reloaded keeping its first and current row.
  void Reload() {
    if (count_ == 0) {
      Top();
      return;
    }
    AroundIndex(first_, first_ + current_ - 1);
  }

 private:
  void AppendOne() {
    if (count_ == visible_) {
      ++first_;
    } else {
      ++count_;
    }
  }
  // Fills forward from index `from`, then backward when the view ends first; selects `keep`.
  void AroundIndex(int from, int keep) {
    const int forward = std::min(visible_, n() - from);
    const int backward = std::min(from, visible_ - forward);
    first_ = from - backward;
    count_ = forward + backward;
    current_ = keep - first_ + 1;
  }

  std::vector<std::string> labels_;
  int visible_;
  int first_ = 0;
  int count_ = 0;
  int current_ = 0;
};

struct ModelCase {
  int records;
  int visible;
};

class PageModelTest : public BrowseFixture, public ::testing::WithParamInterface<ModelCase> {
 protected:
  // Adds a record of the browsed variant and returns its label.
  void AddLabel(const std::string& label) {
    Add(RecordFor(kBrowsedProcedure, kBrowsedMarker, label, 1, 1));
  }

  // The browser's insert or change with an editor that saved `label`: the view closed around
  // the edit, the page rebuilt around the record in the buffer.
  void EditorSaved(const std::string& label, bool insert) {
    if (insert) {
      s().view->Close();
      ClearRecord(Store().win);
      Store().win = RecordFor(kBrowsedProcedure, kBrowsedMarker, label, 1, 1);
      Store().win.uid = next_uid_++;
      ASSERT_EQ(Store().win_file.Add(), rt::keyfile::kOk);
    } else {
      SyncCurrentRow(s());
      s().view->Close();
      Store().win.control_label = label;
      ASSERT_EQ(Store().win_file.Put(), rt::keyfile::kOk) << rt::keyfile::ErrorText();
    }
    ResetView(s());
    LocateRow(s(), 3);
    AfterEdit();
  }

  void EditorDeleted() {
    SyncCurrentRow(s());
    s().view->Close();
    ASSERT_EQ(Store().win_file.Delete(), rt::keyfile::kOk) << rt::keyfile::ErrorText();
    ResetView(s());
    s().page.GetAt(s().ps.current_row);
    s().page.Delete();
    ReloadPage(s(), 2);
    AfterEdit();
  }

  void EditorCancelled() {
    SyncCurrentRow(s());
    s().view->Close();
    ResetView(s());
    ReloadPage(s(), 2);
    AfterEdit();
  }

  void AfterEdit() {
    BuildThumbTable(s());
    PostNewSelectionOnce(s());
    Drain();
  }

  std::string Describe(const PageModel& m) const {
    std::ostringstream out;
    out << "model page";
    for (const std::string& l : m.Page()) out << " " << l;
    out << " selected " << m.current() << "; engine page";
    for (const std::string& l : PageLabels()) out << " " << l;
    out << " selected " << SelectedRow();
    return out.str();
  }

  void ExpectSame(const PageModel& m, const std::string& step) {
    SCOPED_TRACE(step);
    ASSERT_EQ(PageLabels(), m.Page()) << Describe(m);
    ASSERT_EQ(s().ps.current_row, m.current()) << Describe(m);
    if (m.current() > 0) {
      ASSERT_EQ(SelectedRow(), m.current()) << Describe(m);
      ASSERT_EQ(Store().win.control_label.str(), m.CurrentLabel());
    }
    ASSERT_EQ(Disabled(kBrowseChangeFeq), m.Page().empty());
    ASSERT_EQ(Disabled(kBrowseDeleteFeq), m.Page().empty());
    ASSERT_EQ(s().rows->RowCount(), static_cast<int>(m.Page().size()));
  }

  uint32_t next_uid_ = 1000;
};

TEST_P(PageModelTest, RandomStepsKeepThePageOnTheModel) {
  const ModelCase c = GetParam();
  std::mt19937 rng(7919u * static_cast<unsigned>(c.records) + static_cast<unsigned>(c.visible));
  // Labels in mixed case with shared prefixes, so that key order ignores case and the
  // locator finds several labels per letter.
  const char* const kStems[] = {"?Button", "?STRING", "?entry", "?List", "WINDOW", "?Check"};
  std::vector<std::string> labels;
  for (int i = 0; i < c.records; ++i) {
    labels.push_back(std::string(kStems[i % 6]) + std::to_string(i));
    AddLabel(labels.back());
  }
  OpenBrowser(c.visible);
  PageModel model(labels, c.visible);
  FirstRefresh();
  ExpectSame(model, "first refresh");
  if (HasFailure()) return;

  int added = 0;
  for (int step = 0; step < 250; ++step) {
    std::string what;
    switch (std::uniform_int_distribution<int>(0, 13)(rng)) {
      case 0:
        what = "scroll up";
        HandleScroll(s(), event::kScrollUp);
        model.ScrollUp();
        break;
      case 1:
      case 2:
        what = "scroll down";
        HandleScroll(s(), event::kScrollDown);
        model.ScrollDown();
        break;
      case 3:
        what = "page up";
        HandleScroll(s(), event::kPageUp);
        model.PageUp();
        break;
      case 4:
        what = "page down";
        HandleScroll(s(), event::kPageDown);
        model.PageDown();
        break;
      case 5:
        what = "top";
        HandleScroll(s(), event::kScrollTop);
        if (model.n() > 0) model.Top();
        break;
      case 6:
        what = "bottom";
        HandleScroll(s(), event::kScrollBottom);
        if (model.n() > 0) model.Bottom();
        break;
      case 7: {
        const int position = std::uniform_int_distribution<int>(0, 100)(rng);
        what = "thumb " + std::to_string(position);
        window_->Set(kBrowseListFeq, rt::prop::kThumbPosition, position);
        const std::string entry =
            position > 1 && position < 100 ? s().ps.thumb_table[position - 1].str() : "";
        HandleThumb(s());
        if (model.n() > 0) model.Thumb(position, entry);
        break;
      }
      case 8: {
        const char typed = "?bSwlXe"[std::uniform_int_distribution<int>(0, 6)(rng)];
        what = std::string("type ") + typed;
        LocateByChar(s(), typed);
        model.Type(typed);
        break;
      }
      case 9: {
        const std::string label = std::string(kStems[added % 6]) + "n" + std::to_string(added);
        ++added;
        what = "insert " + label;
        EditorSaved(label, true);
        model.Insert(label);
        break;
      }
      case 10:
        if (model.n() == 0) continue;
        what = "delete " + model.CurrentLabel();
        EditorDeleted();
        model.Delete();
        break;
      case 11: {
        if (model.n() == 0) continue;
        const std::string label = "?Renamed" + std::to_string(step);
        what = "rename " + model.CurrentLabel() + " to " + label;
        EditorSaved(label, false);
        model.Rename(label);
        break;
      }
      case 12:
        if (model.n() == 0) continue;
        what = "cancelled edit";
        EditorCancelled();
        model.Reload();
        break;
      default: {
        if (model.n() == 0) continue;
        // The user clicks a row of the page.
        const int row =
            std::uniform_int_distribution<int>(1, static_cast<int>(model.Page().size()))(rng);
        what = "click row " + std::to_string(row);
        window_->Set(kBrowseListFeq, rt::prop::kSelectedRow, row);
        HandleNewSelection(s());
        for (int i = model.current(); i < row; ++i) model.ScrollDown();
        for (int i = model.current(); i > row; --i) model.ScrollUp();
        break;
      }
    }
    Drain();
    ExpectSame(model, "step " + std::to_string(step) + ": " + what);
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, PageModelTest,
                         ::testing::Values(ModelCase{0, 4}, ModelCase{1, 4}, ModelCase{4, 4},
                                           ModelCase{23, 4}, ModelCase{9, 1}, ModelCase{40, 7}),
                         [](const ::testing::TestParamInfo<ModelCase>& info) {
                           return std::to_string(info.param.records) + "records" +
                                  std::to_string(info.param.visible) + "rows";
                         });

}  // namespace
}  // namespace twiq::testing
