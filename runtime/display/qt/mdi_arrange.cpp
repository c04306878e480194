#include "runtime/display/qt/mdi_arrange.h"

#include <QStyle>
#include <algorithm>
#include <cmath>

namespace rt::qt {
namespace {

// What a child keeps at the least when its window sets no minimum: its title bar and a client
// area that still shows a few controls.
constexpr int kFloorWidth = 160;
constexpr int kFloorClientHeight = 80;

bool Resizable(const QMdiSubWindow* child) { return child->minimumSize() != child->maximumSize(); }

// The shown children that are neither minimised nor hidden, the active one last.
QList<QMdiSubWindow*> Arrangeable(QMdiArea* area) {
  QList<QMdiSubWindow*> children;
  for (QMdiSubWindow* child : area->subWindowList(QMdiArea::StackingOrder)) {
    if (!child->isVisible() || child->isMinimized()) continue;
    if (child->isMaximized()) child->showNormal();
    children.push_back(child);
  }
  return children;
}

// `wanted` within the child's minimum (never less) and maximum, and within `room` where the
// minimum allows; a window the user may not resize keeps its size.
QSize Fitted(const QMdiSubWindow* child, QSize wanted, QSize room) {
  if (!Resizable(child)) return child->size();
  const QSize minimum = UsableMinimum(child);
  QSize size = wanted.boundedTo(child->maximumSize()).boundedTo(room);
  return size.expandedTo(minimum);
}

}  // namespace

int CascadeStep(const QWidget* child) {
  const int title = child->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, child);
  return std::max(16, title + 4);
}

QSize UsableMinimum(const QMdiSubWindow* child) {
  if (!Resizable(child)) return child->size();
  const QSize floor(kFloorWidth, CascadeStep(child) + kFloorClientHeight);
  return child->minimumSize().expandedTo(floor).boundedTo(child->maximumSize());
}

void CascadeChildren(QMdiArea* area) {
  const QSize room = area->viewport()->size();
  const QList<QMdiSubWindow*> children = Arrangeable(area);
  if (children.isEmpty()) return;
  const int step = CascadeStep(children.front());
  int x = 0, y = 0, stack = 0;
  for (QMdiSubWindow* child : children) {
    const QSize size = Fitted(child, child->size(), room);
    const bool off_bottom = y > 0 && y + size.height() > room.height();
    const bool off_right = x > stack * step && x + size.width() > room.width();
    if (off_bottom || off_right) {
      ++stack;
      x = stack * step;
      y = 0;
      if (x + size.width() > room.width()) x = stack = 0;
    }
    child->setGeometry(QRect(QPoint(x, y), size));
    x += step;
    y += step;
  }
  area->setActiveSubWindow(children.back());
}

void TileChildren(QMdiArea* area) {
  const QSize room = area->viewport()->size();
  const QList<QMdiSubWindow*> children = Arrangeable(area);
  const int n = static_cast<int>(children.size());
  if (n == 0) return;
  const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  const int rows = (n + columns - 1) / columns;
  const int cell_width = std::max(1, room.width() / columns);
  const int cell_height = std::max(1, room.height() / rows);
  for (int i = 0; i < n; ++i) {
    QMdiSubWindow* child = children[i];
    const QPoint at((i % columns) * cell_width, (i / columns) * cell_height);
    const QSize size =
        Fitted(child, QSize(cell_width, cell_height), QSize(cell_width, cell_height));
    child->setGeometry(QRect(at, size));
  }
}

void ArrangeIcons(QMdiArea* area) {
  const QSize room = area->viewport()->size();
  int x = 0;
  int bottom = room.height();
  int row_height = 0;
  for (QMdiSubWindow* child : area->subWindowList(QMdiArea::CreationOrder)) {
    if (!child->isVisible() || !child->isMinimized()) continue;
    const QSize size = child->size();
    if (x > 0 && x + size.width() > room.width()) {
      x = 0;
      bottom -= row_height;
      row_height = 0;
    }
    child->move(x, std::max(0, bottom - size.height()));
    x += size.width();
    row_height = std::max(row_height, size.height());
  }
}

QPoint FreeCorner(QMdiArea* area, const QMdiSubWindow* child, QPoint wanted) {
  const QSize room = area->viewport()->size();
  const int step = CascadeStep(child);
  auto taken = [&](QPoint at) {
    for (const QMdiSubWindow* other : area->subWindowList()) {
      if (other != child && other->isVisible() && other->pos() == at) return true;
    }
    return false;
  };
  QPoint at = wanted;
  int laps = 0;
  for (int tries = 0; tries < 256 && taken(at); ++tries) {
    at += QPoint(step, step);
    if (at.x() + child->width() > room.width() || at.y() + child->height() > room.height()) {
      // Off the child area: start again at the top, half a step right of the last start.
      ++laps;
      at = QPoint(laps * step / 2, 0);
    }
  }
  return at;
}

}  // namespace rt::qt
