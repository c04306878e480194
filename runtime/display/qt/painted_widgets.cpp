/*
 * Paints controls that have no Qt widget of their own, a tab sheet's strip and frame, and a
 * window's client area, all from the property sets handed to them. Each widget keeps the last
 * state or properties it was given and calls update() only when a new value differs. paintEvent
 * then picks a painter by control type, and each painter layers its own fill, gradient, wallpaper,
 * text, outline or bevel. Pictures are loaded from a file path and cached until the path changes.
 */
#include "runtime/display/qt/painted_widgets.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>

#include "runtime/display/qt/painting.h"
#include "runtime/value/text.h"
#include "runtime/window/property_codes.h"

namespace rt::qt {
namespace {

// Returns the colour property `code` if it is set, else `fallback`.
QColor ColourOr(const Properties& p, int code, const QColor& fallback) {
  return Colour(p, code).value_or(fallback);
}

}  // namespace

PaintedWidget::PaintedWidget(QWidget* parent) : QWidget(parent) {
  // Qt does not clear the background before painting, so each painter below must fill whatever it
  // wants to show.
  setAttribute(Qt::WA_NoSystemBackground);
}

void PaintedWidget::SetState(PaintedState state) {
  // Equal states return early, so setting the same state repeatedly causes no repaint.
  if (state == state_) return;
  state_ = std::move(state);
  update();
}

const QPixmap& PaintedWidget::Picture(const std::string& path) {
  // Only one picture is cached. An empty path gives a null pixmap, and a file that fails to load
  // also stays null until the path changes.
  if (path != picture_path_) {
    picture_path_ = path;
    picture_ = path.empty() ? QPixmap() : QPixmap(QString::fromStdString(path));
  }
  return picture_;
}

void PaintedWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  switch (state_.type) {
    case ControlType::kString:
    case ControlType::kStringPicture:
    case ControlType::kPrompt:
      PaintText(p, r);
      break;
    case ControlType::kPanel:
    case ControlType::kToolbar:
      PaintPanel(p, r);
      break;
    case ControlType::kImage:
      // For an image control the text holds the picture's path.
      PaintWallpaper(p, r, Picture(Clip(state_.text.toStdString())), WallpaperModeOf(state_.props));
      break;
    default:
      PaintShape(p, r);
      break;
  }
}

void PaintedWidget::PaintText(QPainter& p, const QRect& r) {
  const Properties& props = state_.props;
  if (!Flag(props, prop::kTransparent)) {
    if (std::optional<QColor> bg = Colour(props, prop::kBackgroundColour)) p.fillRect(r, *bg);
  }
  // The indent is taken from the side the text is aligned to: right-aligned text loses it on the
  // right edge, all other text on the left.
  const Justification j = JustificationOf(props, state_.metrics);
  QRect text_rect = r;
  if (j.align & Qt::AlignRight) {
    text_rect.adjust(0, 0, -j.indent, 0);
  } else {
    text_rect.adjust(j.indent, 0, 0, 0);
  }
  // A disabled control ignores FontColour and uses the palette's disabled text colour.
  const QColor colour =
      state_.enabled ? ColourOr(props, prop::kFontColour, palette().color(QPalette::WindowText))
                     : palette().color(QPalette::Disabled, QPalette::WindowText);
  p.setPen(colour);
  p.setFont(font());
  // visualAlignment mirrors left and right in a right-to-left layout.
  int flags = static_cast<int>(QStyle::visualAlignment(layoutDirection(), j.align));
  const int line = p.fontMetrics().height();
  // Text wraps from the top only when two lines fit. With a 16-pixel line height, a 32-pixel-high
  // control wraps, while a 31-pixel one shows a single line centred vertically.
  flags |= r.height() >= 2 * line ? (Qt::AlignTop | Qt::TextWordWrap) : Qt::AlignVCenter;
  flags |= state_.type == ControlType::kPrompt ? Qt::TextShowMnemonic : Qt::TextDontClip;
  p.drawText(text_rect, flags, state_.text);
}

void PaintedWidget::PaintShape(QPainter& p, const QRect& r) {
  const Properties& props = state_.props;
  const ControlType type = state_.type;
  if (type == ControlType::kRegion && Flag(props, prop::kHandleFrame)) {
    // The whole rectangle is filled first, then everything but a one-pixel rim is filled again,
    // which leaves the border.
    p.fillRect(r, ColourOr(props, prop::kBackgroundColour, Qt::black));
    p.fillRect(r.adjusted(1, 1, -1, -1), ColourOr(props, prop::kFillColour, Qt::red));
    return;
  }
  const QColor outline = ColourOr(props, prop::kFontColour, Qt::black);
  switch (type) {
    case ControlType::kLine: {
      p.setPen(QPen(outline, 1));
      // Both ends are pulled in by one pixel. A 10×5 rectangle at the origin gives a line from
      // (0,0) to (8,3).
      const QRect l = r.adjusted(0, 0, -1, -1);
      if (state_.rising) {
        p.drawLine(l.bottomLeft(), l.topRight());
      } else {
        p.drawLine(l.topLeft(), l.bottomRight());
      }
      return;
    }
    case ControlType::kEllipse: {
      p.setRenderHint(QPainter::Antialiasing);
      const std::optional<QColor> fill = Colour(props, prop::kFillColour);
      p.setBrush(fill ? QBrush(*fill) : Qt::NoBrush);
      p.setPen(QPen(outline, 1));
      // The half-pixel inset keeps the antialiased one-pixel stroke, which is centred on the path,
      // inside the widget.
      p.drawEllipse(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
      return;
    }
    case ControlType::kBox: {
      // A drawn gradient replaces FillColour. With neither set, the box's inside is left
      // unpainted.
      if (!PaintGradientOf(p, r, props)) {
        if (std::optional<QColor> fill = Colour(props, prop::kFillColour)) p.fillRect(r, *fill);
      }
      p.setPen(QPen(outline, 1));
      p.setBrush(Qt::NoBrush);
      // A stroked QRect covers one pixel more than its width and height, so shrinking it by one
      // keeps the outline inside r.
      p.drawRect(r.adjusted(0, 0, -1, -1));
      return;
    }
    case ControlType::kRegion: {
      if (!PaintGradientOf(p, r, props)) {
        if (std::optional<QColor> fill = Colour(props, prop::kFillColour)) p.fillRect(r, *fill);
      }
      QRect inner = r;
      PaintBevel(p, inner, BevelOf(props), palette());
      return;
    }
    default:
      return;  // custom controls paint nothing of their own
  }
}

void PaintedWidget::PaintPanel(QPainter& p, QRect r) {
  const Properties& props = state_.props;
  const bool toolbar = state_.type == ControlType::kToolbar;
  // A toolbar falls back from BackgroundColour to the palette's button colour. A panel falls back
  // from FillColour to BackgroundColour, then to the window colour.
  const QColor base =
      toolbar
          ? ColourOr(props, prop::kBackgroundColour, palette().color(QPalette::Button))
          : ColourOr(props, prop::kFillColour,
                     ColourOr(props, prop::kBackgroundColour, palette().color(QPalette::Window)));
  p.fillRect(r, base);
  PaintGradientOf(p, r, props);
  PaintWallpaper(p, r, Picture(Clip(Text(props, prop::kWallpaper))), WallpaperModeOf(props));
  if (toolbar) {
    // The dark line sits on the bottom row of the toolbar, and the toolbar gets no bevel.
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), palette().color(QPalette::Dark));
    return;
  }
  PaintBevel(p, r, BevelOf(props), palette());
}

SheetWidget::SheetWidget(QWidget* parent) : QWidget(parent), bar_(new QTabBar(this)) {
  bar_->setDrawBase(false);
  bar_->setExpanding(false);
  bar_->setFocusPolicy(Qt::NoFocus);
}

void SheetWidget::SetTabs(const std::vector<QString>& texts, const std::vector<bool>& shown,
                          int selected) {
  if (texts != texts_) {
    texts_ = texts;
    shown_.clear();
    while (bar_->count() > 0) bar_->removeTab(0);
    for (const QString& t : texts_) bar_->addTab(t);
  }
  if (shown != shown_) {
    shown_ = shown;
    for (int i = 0; i < bar_->count() && i < static_cast<int>(shown_.size()); ++i) {
      bar_->setTabVisible(i, shown_[static_cast<size_t>(i)]);
    }
  }
  // Clamps the 1-based choice to the tabs that exist. With 3 tabs, 0 selects index 0 and 5 selects
  // index 2. With no tabs nothing is selected.
  const int index = std::clamp(selected, 1, std::max<int>(1, bar_->count())) - 1;
  if (bar_->count() > 0 && bar_->currentIndex() != index) bar_->setCurrentIndex(index);
  // The tab bar's size hint may have changed, so its geometry is recomputed now rather than on the
  // next resize.
  resizeEvent(nullptr);
}

int SheetWidget::TabAt(const QPoint& point) const {
  const int i = bar_->tabAt(bar_->mapFrom(this, point));
  // Qt answers -1 for no tab; that becomes 0, and every other index becomes 1-based.
  return i < 0 ? 0 : i + 1;
}

void SheetWidget::resizeEvent(QResizeEvent*) {
  // An empty bar gets zero height, so the body's frame fills the whole widget.
  const int h = bar_->count() > 0 ? bar_->sizeHint().height() : 0;
  bar_->setGeometry(0, 0, width(), h);
}

void SheetWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QStyleOptionTabWidgetFrame frame;
  frame.initFrom(this);
  const int h = bar_->count() > 0 ? bar_->sizeHint().height() : 0;
  // The frame starts one pixel above the bar's bottom edge, so the tabs overlap and join the body.
  frame.rect = QRect(0, h - 1, width(), height() - h + 1);
  frame.shape = QTabBar::RoundedNorth;
  frame.tabBarSize = bar_->sizeHint();
  style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &p, this);
}

ClientArea::ClientArea(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_NoSystemBackground);
  // Mouse tracking makes moves arrive without a button held.
  setMouseTracking(true);
}

void ClientArea::SetWindowProperties(const Properties& props) {
  if (props == props_) return;
  props_ = props;
  const std::string path = Clip(Text(props_, prop::kWallpaper));
  // The wallpaper is reloaded only when its clipped path changes; an empty path clears it.
  if (path != picture_path_) {
    picture_path_ = path;
    picture_ = path.empty() ? QPixmap() : QPixmap(QString::fromStdString(path));
  }
  update();
}

void ClientArea::SetChildArea(QWidget* area) {
  child_area_ = area;
  // Sizes the new child area at once; null simply detaches it.
  resizeEvent(nullptr);
}

void ClientArea::resizeEvent(QResizeEvent*) {
  if (child_area_ != nullptr) child_area_->setGeometry(rect());
}

void ClientArea::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  p.fillRect(r, ColourOr(props_, prop::kBackgroundColour, palette().color(QPalette::Window)));
  PaintGradientOf(p, r, props_);
  PaintWallpaper(p, r, picture_, WallpaperModeOf(props_));
  // The callback runs after the background, gradient and wallpaper have been painted.
  if (painted_) painted_();
}

}  // namespace rt::qt
