// How the application frame arranges its child windows: the frame's Cascade, Tile and Arrange
// Icons, and where a new child goes when another child already stands at its place.
//
// Every arrangement keeps children usable: a child is never made smaller than its minimum size
// (the window's own minimum, else a floor that leaves its title bar and some client area),
// never larger than its maximum, and, where its minimum allows, never larger than the child
// area. Windows the user may not resize keep their size. Minimised children are left to
// Arrange Icons, which lines them up along the bottom of the child area.
//
// The children's new geometry reaches the model through the windows' own move and resize
// reports (window_view.h). GUI thread only.
#ifndef RUNTIME_DISPLAY_QT_MDI_ARRANGE_H_
#define RUNTIME_DISPLAY_QT_MDI_ARRANGE_H_

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPoint>

namespace rt::qt {

// The offset between two cascaded children: a title bar and a little more.
int CascadeStep(const QWidget* child);

// The smallest size an arrangement gives `child`.
QSize UsableMinimum(const QMdiSubWindow* child);

// Stacks the children from the child area's top-left corner, each one step down and right of
// the one below it, the active child in front; a child that would leave the child area
// starts a new stack at the top, one step further right.
void CascadeChildren(QMdiArea* area);

// Shares the child area among the children in a grid, each in its cell (or at its cell's
// corner, when it cannot take the cell's size).
void TileChildren(QMdiArea* area);

// Lines the minimised children up along the bottom of the child area, left to right,
// wrapping upwards when a row is full.
void ArrangeIcons(QMdiArea* area);

// Where `child` may stand at `wanted` without sharing its top-left corner with another shown
// child of `area`: `wanted` itself when free, else the first free point one or more cascade
// steps down and right (back at the top-left when that runs off the child area).
QPoint FreeCorner(QMdiArea* area, const QMdiSubWindow* child, QPoint wanted);

}  // namespace rt::qt

#endif  // RUNTIME_DISPLAY_QT_MDI_ARRANGE_H_
