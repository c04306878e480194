// The list control: rows of its list source in the columns of its list format.
//
// Geometry follows the runtime's list layout (runtime/window/list_layout.h), so that a point
// maps to a row the same way here as in the runtime's pointer handling. Selection comes from
// the model only (SelectedRow); the widget never selects by itself, because pointer and keys
// reach the runtime as messages. GUI thread only.
#ifndef RUNTIME_DISPLAY_QT_LIST_VIEW_H_
#define RUNTIME_DISPLAY_QT_LIST_VIEW_H_

#include <QColor>
#include <QScrollBar>
#include <QStringList>
#include <QTreeWidget>
#include <functional>
#include <optional>
#include <vector>

#include "runtime/window/list_format.h"
#include "runtime/window/list_layout.h"
#include "runtime/window/metrics.h"

namespace rt::qt {

struct ListState {
  std::vector<ListColumn> columns;         // empty: one column as wide as the list
  std::vector<std::vector<QString>> rows;  // cells by row, then column
  int selected = 0;                        // 1-based; 0 none
  FontMetrics metrics;
  bool vscroll = false;
  bool hscroll = false;
  // A list that reports its scrolling holds only the rows it shows: its scroll bar shows the
  // program's thumb position (ThumbPosition, 0 to 100) instead of the first row shown.
  bool reports_scrolling = false;
  int thumb = 0;
  std::optional<QColor> text, background, selected_text, selected_fill, grid;
};

class ListView : public QTreeWidget {
 public:
  explicit ListView(QWidget* parent);
  void SetState(ListState state);
  // For a list that reports its scrolling: told the scroll event (03h to 08h) a user action on
  // the scroll bar or the wheel stands for, or scroll-drag (14h) with the released thumb.
  using Scrolled = std::function<void(int event, int thumb)>;
  void SetScrolled(Scrolled scrolled) { scrolled_ = std::move(scrolled); }
  void ReportScroll(int event, int thumb = 0) {
    if (scrolled_) scrolled_(event, thumb);
  }
  // True for the bar that shows the program's thumb: input on it is the toolkit's own.
  bool IsThumbBar(const QWidget* w) const { return w != nullptr && w == thumb_bar_; }
  const ListState& state() const { return state_; }
  const ListLayout& layout() const { return layout_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void updateGeometries() override;

 private:
  void Relayout();
  void ShowThumb();

  ListState state_;
  ListLayout layout_;
  Scrolled scrolled_;
  QScrollBar* thumb_bar_ = nullptr;  // reports_scrolling: shows the thumb (owned by Qt)
};

}  // namespace rt::qt

#endif  // RUNTIME_DISPLAY_QT_LIST_VIEW_H_
