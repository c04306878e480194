/*
 * Shows a ListState in a QTreeWidget whose selection, row height and scrolling come only from that
 * state. SetState rebuilds the items only when rows or columns differ, then always reapplies
 * column widths, header alignment, scroll bar policies and background before calling Relayout.
 * Relayout fixes the header height, takes the row layout from LayoutList and scrolls the view to
 * its first row. CellDelegate paints every cell from the state, not from the widget's own
 * selection. For a list that reports its scrolling, ShowThumb lays a bar of its own over the
 * view's bar and turns user actions on it into ReportScroll calls; resizeEvent and
 * updateGeometries redo this after Qt moves things.
 */
#include "runtime/display/qt/list_view.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>

#include "runtime/event/event_codes.h"

namespace rt::qt {
namespace {

// 'R' and 'D' align right and 'C' centres; any other code, 0 included, aligns left.
Qt::Alignment AlignOf(char justify) {
  switch (justify) {
    case 'R':
    case 'D':
      return Qt::AlignRight;
    case 'C':
      return Qt::AlignHCenter;
    default:
      return Qt::AlignLeft;
  }
}

// Paints cells one character cell high: the model's selection in the selection colours,
// justification and indent of the column, and grid lines when the list has a grid colour.
class CellDelegate : public QStyledItemDelegate {
 public:
  explicit CellDelegate(ListView* list) : QStyledItemDelegate(list), list_(list) {}

  // The height is always one character cell, so the rows match the list layout whatever the font's
  // natural height.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(),
                 list_->state().metrics.char_height);
  }

  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const ListState& s = list_->state();
    const QPalette& pal = list_->palette();
    // Rows here are 0-based and `selected` is 1-based: row 0 is drawn selected when `selected` is
    // 1, and a `selected` of 0 matches no row.
    const bool selected = index.row() + 1 == s.selected;
    const QRect r = option.rect;
    if (selected) {
      p->fillRect(r, s.selected_fill.value_or(pal.color(QPalette::Highlight)));
    }
    const size_t column = static_cast<size_t>(index.column());
    // Columns past the format, such as the single column of an empty format, get half a character
    // of indent and left alignment.
    const ListColumn* c = column < s.columns.size() ? &s.columns[column] : nullptr;
    const int indent =
        c ? static_cast<int>(DialogXToPixels(c->indent, s.metrics)) : s.metrics.char_width / 2;
    const Qt::Alignment align = c ? AlignOf(c->justify) : Qt::AlignLeft;
    // The text keeps 2 pixels from each side, and the indent goes on the justified side. For
    // example, right-aligned with a 6-pixel indent, the text ends 8 pixels before the cell's right
    // edge; centred text takes the indent on the left.
    QRect text = r.adjusted(2, 0, -2, 0);
    if (align & Qt::AlignRight) {
      text.adjust(0, 0, -indent, 0);
    } else {
      text.adjust(indent, 0, 0, 0);
    }
    QColor pen = selected ? s.selected_text.value_or(pal.color(QPalette::HighlightedText))
                          : s.text.value_or(pal.color(QPalette::Text));
    // A disabled list draws every cell in the disabled text colour, overriding any colour set in
    // the state.
    if (!list_->isEnabled()) pen = pal.color(QPalette::Disabled, QPalette::Text);
    p->setPen(pen);
    p->setFont(list_->font());
    p->drawText(text, static_cast<int>(align | Qt::AlignVCenter), index.data().toString());
    // Only the bottom and right edges are drawn, so neighbouring cells share one line.
    if (s.grid) {
      p->setPen(*s.grid);
      p->drawLine(r.bottomLeft(), r.bottomRight());
      p->drawLine(r.topRight(), r.bottomRight());
    }
  }

 private:
  ListView* list_;
};

}  // namespace

ListView::ListView(QWidget* parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setIndentation(0);
  setUniformRowHeights(true);
  // The widget never selects or takes the focus by itself; the selection is drawn from
  // `state_.selected`.
  setSelectionMode(QAbstractItemView::NoSelection);
  setFocusPolicy(Qt::NoFocus);
  // Scrolling per item makes the vertical value count rows, which Relayout sets from the layout's
  // first row.
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setItemDelegate(new CellDelegate(this));
  // The one-pixel frame of the shared list layout (list_layout.h): header and rows inside it.
  setFrameShape(QFrame::Box);
  setLineWidth(1);
  header()->setSectionsMovable(false);
  header()->setStretchLastSection(false);
  viewport()->setMouseTracking(true);
}

void ListView::SetState(ListState state) {
  // Compared before the move, while `state_` still holds the old state. A change of columns also
  // rebuilds the rows, since the column count and headers depend on it.
  const bool columns_changed = state.columns != state_.columns;
  const bool rows_changed = state.rows != state_.rows || columns_changed;
  state_ = std::move(state);
  const int columns = std::max<int>(1, static_cast<int>(state_.columns.size()));
  if (rows_changed) {
    clear();
    setColumnCount(columns);
    QStringList headers;
    for (int c = 0; c < columns; ++c) {
      const ListColumn* col =
          c < static_cast<int>(state_.columns.size()) ? &state_.columns[c] : nullptr;
      headers << (col ? QString::fromStdString(col->header) : QString());
    }
    setHeaderLabels(headers);
    setHeaderHidden(!ListHasHeader(state_.columns));
    QList<QTreeWidgetItem*> items;
    for (const std::vector<QString>& row : state_.rows) {
      auto* item = new QTreeWidgetItem;
      // Cells past the column count are dropped, and short rows leave their trailing cells empty.
      for (int c = 0; c < columns && c < static_cast<int>(row.size()); ++c)
        item->setText(c, row[c]);
      items << item;
    }
    addTopLevelItems(items);
  }
  for (int c = 0; c < static_cast<int>(state_.columns.size()); ++c) {
    const ListColumn& col = state_.columns[c];
    setColumnWidth(c, static_cast<int>(DialogXToPixels(col.width, state_.metrics)));
    const char hj = col.header_justify ? col.header_justify : col.justify;
    if (QTreeWidgetItem* h = headerItem()) h->setTextAlignment(c, AlignOf(hj) | Qt::AlignVCenter);
  }
  // With no format, the single column fills the viewport, at least 1 pixel wide.
  if (state_.columns.empty()) setColumnWidth(0, std::max(1, viewport()->width()));
  setVerticalScrollBarPolicy(state_.vscroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(state_.hscroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  QPalette pal = palette();
  // Without a background in the state, the application default applies again instead of the last
  // colour set.
  const QPalette defaults = QApplication::palette(this);
  pal.setColor(QPalette::Base, state_.background.value_or(defaults.color(QPalette::Base)));
  setPalette(pal);
  Relayout();
  viewport()->update();
}

void ListView::resizeEvent(QResizeEvent* event) {
  QTreeWidget::resizeEvent(event);
  Relayout();
}

void ListView::Relayout() {
  const bool has_header = !isHeaderHidden();
  // The header band and the rows are exactly one character cell high each.
  header()->setFixedHeight(std::max(1, state_.metrics.char_height));
  layout_ = LayoutList(has_header, height(), state_.metrics, state_.selected);
  // The layout's `first_row` is 1-based and the scroll value is 0-based.
  verticalScrollBar()->setValue(layout_.first_row - 1);
  if (state_.reports_scrolling) ShowThumb();
}

void ListView::updateGeometries() {
  QTreeWidget::updateGeometries();
  // Qt places its scroll bars here, so the thumb bar must be laid over them again afterwards.
  if (state_.reports_scrolling) ShowThumb();
}

void ListView::ShowThumb() {
  // The program keeps only the rows shown, so the rows never scroll: a bar of its own, laid
  // over the view's, shows where they lie in the program's data.
  if (thumb_bar_ == nullptr) {
    // Made once, as a child of the list; its range of 0 to 100 matches the thumb.
    thumb_bar_ = new QScrollBar(Qt::Vertical, this);
    thumb_bar_->setFocusPolicy(Qt::NoFocus);
    thumb_bar_->setRange(0, 100);
    thumb_bar_->setPageStep(10);
    // Other actions, such as moving the slider during a drag, report nothing; a drag is reported
    // once, on release, with the thumb value.
    QObject::connect(thumb_bar_, &QAbstractSlider::actionTriggered, thumb_bar_, [this](int action) {
      switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
          return ReportScroll(event::kScrollUp);
        case QAbstractSlider::SliderSingleStepAdd:
          return ReportScroll(event::kScrollDown);
        case QAbstractSlider::SliderPageStepSub:
          return ReportScroll(event::kPageUp);
        case QAbstractSlider::SliderPageStepAdd:
          return ReportScroll(event::kPageDown);
        case QAbstractSlider::SliderToMinimum:
          return ReportScroll(event::kScrollTop);
        case QAbstractSlider::SliderToMaximum:
          return ReportScroll(event::kScrollBottom);
        default:
          return;
      }
    });
    QObject::connect(thumb_bar_, &QAbstractSlider::sliderReleased, thumb_bar_,
                     [this] { ReportScroll(event::kScrollDrag, thumb_bar_->value()); });
  }
  // The view's own bar stays at 0, because the shown rows never scroll.
  verticalScrollBar()->setValue(0);
  QScrollBar* own = verticalScrollBar();
  // Mapped into list coordinates so it covers the view's bar exactly; raise keeps it in front.
  thumb_bar_->setGeometry(QRect(own->mapTo(this, QPoint(0, 0)), own->size()));
  thumb_bar_->setVisible(state_.vscroll);
  thumb_bar_->setValue(std::clamp(state_.thumb, 0, 100));
  thumb_bar_->raise();
}

}  // namespace rt::qt
