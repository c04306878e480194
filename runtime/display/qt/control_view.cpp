/*
 * Creates and refreshes the Qt widgets that show the runtime's window controls. CreateWidget picks
 * a widget class from the control's type, and ControlView owns that widget. ControlView::Apply
 * copies a ControlState into the widget each time it is called: ApplyCommon sets geometry, font,
 * palette, enabled state, tips, cursor and direction, then ApplyKind sets the type's own text,
 * checks, rows or painted state. Many setters first compare with the widget's current value, so an
 * Apply with unchanged state resets little. Choices the user makes in a drop-down reach the model
 * only through the row_chosen callback given to the constructor.
 */
#include "runtime/display/qt/control_view.h"
#include "runtime/event/input.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionSpinBox>
#include <QTextOption>
#include <algorithm>

#include "runtime/display/qt/qt_cursors.h"
#include "runtime/display/qt/stock_icons.h"
#include "runtime/value/text.h"
#include "runtime/window/definition_codes.h"
#include "runtime/window/property_codes.h"

namespace rt::qt {
namespace {

// Shown as the base of an empty control the user must fill in (Required), unless the control
// has a background colour of its own.
const QColor kRequiredBase(0xFF, 0xFF, 0xE0);

// Gives an empty QString when the control has no kContents; otherwise the contents are clipped and
// decoded in the given charset.
QString ContentsText(const ControlState& c, int64_t charset) {
  const Value* v = Find(c.properties, prop::kContents);
  return v ? DecodeText(Clip(v->AsText()), charset) : QString();
}

// A bound that is missing or is blank text means the spin box has no limit on that side.
std::optional<double> Bound(const Properties& p, int code) {
  const Value* v = Find(p, code);
  if (v == nullptr || (v->is_text() && IsBlank(v->AsText()))) return std::nullopt;
  return v->AsNumber();
}

// No icon name gives an empty QIcon; an existing file is loaded, and any other name goes to
// StockIcon.
QIcon IconOf(const Properties& p) {
  const QString file = QString::fromStdString(Clip(Text(p, prop::kIcon)));
  if (file.isEmpty()) return QIcon();
  // A missing file never fails a window: a common name gets the display's own picture.
  if (!QFile::exists(file)) return StockIcon(file);
  return QIcon(file);
}

// Types for which HasWidget is false get nullptr. Every other type not listed gets a PaintedWidget
// that draws the control itself.
QWidget* CreateWidget(ControlType type, QWidget* client) {
  switch (type) {
    case ControlType::kEntry:
      return new QLineEdit(client);
    case ControlType::kButton:
      return new QPushButton(client);
    case ControlType::kCheck:
      return new QCheckBox(client);
    case ControlType::kRadio: {
      auto* radio = new QRadioButton(client);
      // Qt's own exclusivity is switched off so that only the option group's contents decide which
      // radio is checked.
      radio->setAutoExclusive(false);  // the option group's value decides
      return radio;
    }
    case ControlType::kOption:
    case ControlType::kGroup:
      return new GroupView(client);
    case ControlType::kList:
      return new ListView(client);
    case ControlType::kCombo:
    case ControlType::kDropCombo: {
      auto* combo = new QComboBox(client);
      combo->setEditable(true);
      // NoInsert keeps text typed into the combo from being added as a new row.
      combo->setInsertPolicy(QComboBox::NoInsert);
      return combo;
    }
    case ControlType::kDropList:
      return new QComboBox(client);
    case ControlType::kSpin:
      return new SpinView(client);
    case ControlType::kText:
    case ControlType::kRtfText:
      return new QPlainTextEdit(client);
    case ControlType::kSheet:
      return new SheetWidget(client);
    default:
      return HasWidget(type) ? new PaintedWidget(client) : nullptr;
  }
}

}  // namespace

// Windows, tabs, menus and items have no widget of their own.
bool HasWidget(ControlType type) {
  switch (type) {
    case ControlType::kWindow:
    case ControlType::kTab:
    case ControlType::kMenu:
    case ControlType::kItem:
      return false;
    default:
      return true;
  }
}

SpinView::SpinView(QWidget* parent) : QAbstractSpinBox(parent) {}

// A repaint is only asked for when a bound or the value changes; stepEnabled reads these three
// fields.
void SpinView::SetRange(std::optional<double> low, std::optional<double> high, double value) {
  if (low == low_ && high == high_ && value == value_) return;
  low_ = low;
  high_ = high;
  value_ = value;
  update();
}

void SpinView::SetText(const QString& text) {
  if (lineEdit()->text() != text) lineEdit()->setText(text);
}

// A missing bound leaves that arrow on. For example, with high 10 and value 10 the up arrow is off
// and the down arrow stays on.
QAbstractSpinBox::StepEnabled SpinView::stepEnabled() const {
  StepEnabled e = StepNone;
  if (!high_ || value_ < *high_) e |= StepUpEnabled;
  if (!low_ || value_ > *low_) e |= StepDownEnabled;
  return e;
}

// Uses the style's hit test on the spin box: 1 for the up arrow, -1 for the down arrow, 0
// elsewhere.
int SpinView::ArrowAt(const QPoint& point) const {
  QStyleOptionSpinBox option;
  initStyleOption(&option);
  const QStyle::SubControl part =
      style()->hitTestComplexControl(QStyle::CC_SpinBox, &option, point, this);
  if (part == QStyle::SC_SpinBoxUp) return 1;
  if (part == QStyle::SC_SpinBoxDown) return -1;
  return 0;
}

GroupView::GroupView(QWidget* parent) : QGroupBox(parent) {}

void GroupView::SetBevel(const Bevel& bevel) {
  if (bevel == bevel_) return;
  bevel_ = bevel;
  update();
}

// The bevel is drawn after the normal group box, inside the contents rectangle and below the
// caption when there is a title.
void GroupView::paintEvent(QPaintEvent* event) {
  QGroupBox::paintEvent(event);
  if (bevel_.outer == 0 && bevel_.inner == 0) return;
  QStyleOptionGroupBox option;
  initStyleOption(&option);
  QRect r =
      style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, this);
  if (!title().isEmpty()) {
    const QRect caption =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    r.setTop(std::max(r.top(), caption.bottom() + 1));
  }
  QPainter p(this);
  PaintBevel(p, r, bevel_, palette());
}

// Neither the widget nor its children take keyboard focus. Mouse tracking is on so that moves
// arrive even with no button held. A type without a widget leaves widget_ null, and Apply then
// does nothing.
ControlView::ControlView(const ControlState& c, QWidget* client, RowChosen row_chosen)
    : type_(c.type), feq_(c.feq), widget_(CreateWidget(c.type, client)) {
  if (!widget_) return;
  widget_->setFocusPolicy(Qt::NoFocus);
  widget_->setMouseTracking(true);
  for (QWidget* child : widget_->findChildren<QWidget*>()) {
    child->setFocusPolicy(Qt::NoFocus);
    child->setMouseTracking(true);
  }
  if (auto* combo = qobject_cast<QComboBox*>(widget_.data())) {
    // Choosing in the drop-down list is the one thing the list does by itself; the choice
    // goes to the model through the owner.
    const int feq = feq_;
    // Qt reports a 0-based index, so adding 1 makes the first row 1, as the runtime counts.
    QObject::connect(combo, &QComboBox::activated, combo,
                     [feq, row_chosen](int index) { row_chosen(feq, index + 1); });
  }
}

// The view deletes its widget when it is destroyed.
ControlView::~ControlView() { delete widget_.data(); }

// Each accessor gives null when the widget is of another kind.
SheetWidget* ControlView::sheet() const { return dynamic_cast<SheetWidget*>(widget_.data()); }
SpinView* ControlView::spin() const { return dynamic_cast<SpinView*>(widget_.data()); }
QComboBox* ControlView::drop_down() const { return qobject_cast<QComboBox*>(widget_.data()); }
ListView* ControlView::list() const { return dynamic_cast<ListView*>(widget_.data()); }

// A list source from the model comes first: rows 1..RowCount and columns 0..columns-1, each cell
// clipped and decoded; a negative count gives no rows. Without a source, kChoiceList is split on
// '|' into one-column rows, so "a|b|" gives "a", "b" and "".
std::vector<std::vector<QString>> RowsOf(const ControlState& c, const ControlContext& ctx,
                                         int columns) {
  std::vector<std::vector<QString>> rows;
  const int64_t charset = CharsetOf(&c.properties, ctx.window.properties);
  std::shared_ptr<ListSource> source = ctx.model ? ctx.model->GetListSource(c.feq) : nullptr;
  if (source) {
    const int count = source->RowCount();
    rows.reserve(static_cast<size_t>(std::max(0, count)));
    for (int r = 1; r <= count; ++r) {
      std::vector<QString> row;
      for (int col = 0; col < columns; ++col) {
        row.push_back(DecodeText(Clip(source->Cell(r, col)), charset));
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }
  const std::string items = Text(c.properties, prop::kChoiceList);
  if (items.empty()) return rows;
  size_t start = 0;
  while (true) {
    const size_t bar = items.find('|', start);
    // On the last piece bar is npos, and substr then takes the rest of the text.
    rows.push_back({DecodeText(items.substr(start, bar - start), charset)});
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return rows;
}

// Visibility is set last, after the widget holds its new state.
void ControlView::Apply(const ControlState& c, const ControlContext& ctx) {
  if (!widget_) return;
  ApplyCommon(c, ctx);
  ApplyKind(c, ctx);
  widget_->setVisible(c.visible);
}

void ControlView::ApplyCommon(const ControlState& c, const ControlContext& ctx) {
  const Properties& p = c.properties;
  QWidget* w = widget_;
  Rect r = c.rect;
  // A negative size mirrors the rectangle, e.g. x 10 with width -4 becomes x 6 with width 4.
  if (r.width < 0) r.x += r.width, r.width = -r.width;
  if (r.height < 0) r.y += r.height, r.height = -r.height;
  if (type_ == ControlType::kLine) {
    // A straight line still needs a pixel of width or height to be drawn.
    r.width = std::max<int64_t>(r.width, 1);
    r.height = std::max<int64_t>(r.height, 1);
  }
  const QRect geometry(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                       static_cast<int>(r.height));
  if (w->geometry() != geometry) w->setGeometry(geometry);

  const QFont font = FontOf(&p, ctx.window.properties);
  if (w->font() != font) w->setFont(font);

  // The palette is rebuilt from the application palette on every Apply, so a colour removed from
  // the properties goes back to the default.
  QPalette pal = QApplication::palette(w);
  const bool transparent = Flag(p, prop::kTransparent);
  // The font colour is set only for the active and inactive groups, so disabled text keeps the
  // style's colour.
  if (std::optional<QColor> text = Colour(p, prop::kFontColour)) {
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
      pal.setColor(QPalette::Active, role, *text);
      pal.setColor(QPalette::Inactive, role, *text);
    }
  }
  const std::optional<QColor> background = Colour(p, prop::kBackgroundColour);
  // Transparency wins over a background colour, and either one wins over the Required tint.
  if (transparent) {
    pal.setColor(QPalette::Base, Qt::transparent);
  } else if (background) {
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
      pal.setColor(role, *background);
    }
  } else if (Flag(p, prop::kRequired) && IsTextInput(type_) &&
             IsBlank(Find(p, prop::kContents) ? Find(p, prop::kContents)->AsText() : "")) {
    pal.setColor(QPalette::Base, kRequiredBase);
  }
  if (std::optional<QColor> sel = Colour(p, prop::kSelectedTextColour)) {
    pal.setColor(QPalette::HighlightedText, *sel);
  }
  if (std::optional<QColor> sel = Colour(p, prop::kSelectedFillColour)) {
    pal.setColor(QPalette::Highlight, *sel);
  }
  w->setPalette(pal);
  // Only these four types fill their background from the palette; other widgets use the palette's
  // Base or Button colours as they draw.
  const bool fills = background.has_value() && !transparent &&
                     (type_ == ControlType::kCheck || type_ == ControlType::kRadio ||
                      type_ == ControlType::kOption || type_ == ControlType::kGroup);
  if (w->autoFillBackground() != fills) w->setAutoFillBackground(fills);

  if (w->isEnabled() != ctx.enabled) w->setEnabled(ctx.enabled);
  const int64_t charset = CharsetOf(&p, ctx.window.properties);
  const QString tip = DecodeText(Text(p, prop::kTip), charset);
  if (w->toolTip() != tip) w->setToolTip(tip);
  const QString help = DecodeText(Clip(Text(p, prop::kHelpId)), charset);
  if (w->whatsThis() != help) w->setWhatsThis(help);
  // A cursor is unset only when one was set before, so a control with no cursor shows its
  // parent's.
  if (std::optional<QCursor> cursor = CursorOf(Text(p, prop::kCursor))) {
    w->setCursor(*cursor);
  } else if (w->testAttribute(Qt::WA_SetCursor)) {
    w->unsetCursor();
  }
  // A kLayout of 1 means right to left; any other value means left to right.
  const Qt::LayoutDirection direction =
      Int(p, prop::kLayout) == 1 ? Qt::RightToLeft : Qt::LeftToRight;
  if (w->layoutDirection() != direction) w->setLayoutDirection(direction);
}

// ApplyCommon has already run, so the layout direction set here for check boxes and radios
// overrides it for this pass.
void ControlView::ApplyKind(const ControlState& c, const ControlContext& ctx) {
  const Properties& p = c.properties;
  const int64_t charset = CharsetOf(&p, ctx.window.properties);
  const QString text = DecodeText(Text(p, prop::kText), charset);
  const FontMetrics& m = ctx.window.metrics;
  switch (type_) {
    case ControlType::kEntry: {
      auto* e = static_cast<QLineEdit*>(widget_.data());
      const QString shown = CaseFolded(ContentsText(c, charset), p);
      if (e->text() != shown) e->setText(shown);
      e->setEchoMode(Flag(p, prop::kPasswordEntry) ? QLineEdit::Password : QLineEdit::Normal);
      e->setReadOnly(Flag(p, prop::kReadOnly));
      const Justification j = JustificationOf(p, m);
      e->setAlignment(j.align | Qt::AlignVCenter);
      // The indent goes on the left margin, or on the right margin when the text is right-aligned.
      e->setTextMargins(j.align & Qt::AlignRight ? 0 : j.indent, 0,
                        j.align & Qt::AlignRight ? j.indent : 0, 0);
      break;
    }
    case ControlType::kButton: {
      auto* b = static_cast<QPushButton*>(widget_.data());
      if (b->text() != text) {
        b->setText(text);
        // The shortcut Qt may take from an '&' in the text is removed so that keys reach the
        // runtime.
        b->setShortcut(QKeySequence());  // keys reach the runtime, not the button
      }
      b->setFlat(Flag(p, prop::kFlat));
      b->setIcon(IconOf(p));
      b->setDefault(Flag(p, prop::kDefaultButton));  // drawn as the button Enter presses
      break;
    }
    case ControlType::kCheck:
    case ControlType::kRadio: {
      auto* b = static_cast<QAbstractButton*>(widget_.data());
      if (b->text() != text) {
        b->setText(text);
        b->setShortcut(QKeySequence());
      }
      b->setIcon(IconOf(p));
      // A check box is on when its contents equal kValue, which defaults to "1". A radio is on
      // when its parent's contents equal its kValue, or its kText when kValue is empty; a blank
      // value is never on.
      bool on;
      if (type_ == ControlType::kCheck) {
        const Value* t = Find(p, prop::kValue);
        const std::string true_value = t && !t->AsText().empty() ? t->AsText() : "1";
        const Value* contents = Find(p, prop::kContents);
        on = contents && ClipEquals(contents->AsText(), true_value);
      } else {
        const Value* v = Find(p, prop::kValue);
        const std::string value = v && !v->AsText().empty() ? v->AsText() : Text(p, prop::kText);
        const Value* chosen = ctx.parent ? Find(ctx.parent->properties, prop::kContents) : nullptr;
        on = chosen && !IsBlank(value) && ClipEquals(chosen->AsText(), value);
      }
      if (b->isChecked() != on) b->setChecked(on);
      // Right justification puts the box on the right of its text.
      if (Flag(p, prop::kRightJustify)) b->setLayoutDirection(Qt::RightToLeft);
      break;
    }
    case ControlType::kOption:
    case ControlType::kGroup: {
      auto* g = static_cast<GroupView*>(widget_.data());
      if (g->title() != text) g->setTitle(text);
      // Only an option without kBoxed is drawn flat; a group always keeps its frame.
      g->setFlat(!Flag(p, prop::kBoxed) && type_ == ControlType::kOption);
      g->SetBevel(BevelOf(p));
      break;
    }
    case ControlType::kList: {
      ListState s;
      ParseListFormat(Text(p, prop::kListFormat), &s.columns);
      // At least one column is read, even when the list format names none.
      s.rows = RowsOf(c, ctx, std::max<int>(1, static_cast<int>(s.columns.size())));
      s.selected = static_cast<int>(Int(p, prop::kSelectedRow));
      s.metrics = m;
      s.vscroll = Flag(p, prop::kVScroll);
      s.hscroll = !IsBlank(Text(p, prop::kHScroll)) && Int(p, prop::kHScroll) != 0;
      s.reports_scrolling = Flag(p, prop::kReportsScrolling);
      s.thumb = static_cast<int>(Int(p, prop::kThumbPosition));
      // The scroll callback is installed on every Apply while the list reports scrolling and a
      // model is present.
      if (s.reports_scrolling && ctx.model != nullptr) {
        // The bar and the wheel report to the program, which moves its rows itself.
        const WindowRef ref = ctx.model->ref();
        const int feq = c.feq;
        list()->SetScrolled(
            [ref, feq](int event, int thumb) { ScrollList(ref, feq, event, thumb); });
      }
      s.text = Colour(p, prop::kFontColour);
      s.background = Colour(p, prop::kBackgroundColour);
      s.selected_text = Colour(p, prop::kSelectedTextColour);
      s.selected_fill = Colour(p, prop::kSelectedFillColour);
      s.grid = Colour(p, prop::kGridColour);
      list()->SetState(std::move(s));
      break;
    }
    case ControlType::kCombo:
    case ControlType::kDropCombo:
    case ControlType::kDropList: {
      QComboBox* combo = drop_down();
      QStringList items;
      // The rows are rebuilt only when their texts differ, because clear() also drops the current
      // choice.
      for (const auto& row : RowsOf(c, ctx, 1)) items << (row.empty() ? QString() : row[0]);
      QStringList current;
      for (int i = 0; i < combo->count(); ++i) current << combo->itemText(i);
      if (items != current) {
        combo->clear();
        combo->addItems(items);
      }
      const int drop = static_cast<int>(Int(p, prop::kDropCount));
      if (drop > 0) combo->setMaxVisibleItems(drop);
      if (type_ == ControlType::kDropList) {
        // kSelectedRow counts from 1, so 0 becomes index -1, which shows no row.
        const int index = static_cast<int>(Int(p, prop::kSelectedRow)) - 1;
        if (combo->currentIndex() != index) combo->setCurrentIndex(index);
      } else {
        const QString shown = CaseFolded(ContentsText(c, charset), p);
        // Editable combos show their contents as edit text rather than choosing a row.
        if (combo->currentText() != shown) combo->setEditText(shown);
      }
      break;
    }
    case ControlType::kSpin: {
      auto* s = spin();
      const QString shown = ContentsText(c, charset);
      s->SetText(shown);
      const Value* contents = Find(p, prop::kContents);
      // Without contents the value is taken as 0 when the arrows are enabled or disabled.
      s->SetRange(Bound(p, prop::kRangeLow), Bound(p, prop::kRangeHigh),
                  contents ? contents->AsNumber() : 0);
      s->setReadOnly(Flag(p, prop::kReadOnly));
      s->setAlignment(JustificationOf(p, m).align | Qt::AlignVCenter);
      break;
    }
    case ControlType::kText:
    case ControlType::kRtfText: {
      auto* t = static_cast<QPlainTextEdit*>(widget_.data());
      const Value* v = Find(p, prop::kContents);
      const QString shown = CaseFolded(v ? DecodeText(Clip(v->AsText()), charset) : QString(), p);
      if (t->toPlainText() != shown) t->setPlainText(shown);
      t->setReadOnly(Flag(p, prop::kReadOnly));
      const bool single = Flag(p, prop::kSingleLine);
      t->setLineWrapMode(single ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
      // The vertical bar is shown only for multi-line text with kVScroll. A blank kHScroll, or one
      // of 0, hides the horizontal bar.
      t->setVerticalScrollBarPolicy(Flag(p, prop::kVScroll) && !single ? Qt::ScrollBarAlwaysOn
                                                                       : Qt::ScrollBarAlwaysOff);
      t->setHorizontalScrollBarPolicy(!IsBlank(Text(p, prop::kHScroll)) &&
                                              Int(p, prop::kHScroll) != 0
                                          ? Qt::ScrollBarAlwaysOn
                                          : Qt::ScrollBarAlwaysOff);
      t->setFrameShape(Flag(p, prop::kBoxed) ? QFrame::Box : QFrame::StyledPanel);
      const bool overwrite = Flag(p, prop::kOverwriteMode);
      t->setOverwriteMode(overwrite);
      // In overwrite mode the cursor is one character wide, and at least 1 pixel.
      t->setCursorWidth(overwrite ? std::max(1, m.char_width) : 1);
      QTextOption option = t->document()->defaultTextOption();
      const Qt::Alignment align = JustificationOf(p, m).align;
      if (option.alignment() != align) {
        option.setAlignment(align);
        t->document()->setDefaultTextOption(option);
      }
      break;
    }
    case ControlType::kSheet: {
      std::vector<QString> tabs;
      std::vector<bool> shown;
      // Tabs are the sheet's kTab children in their given order. Hidden tabs stay in the list, so
      // tab numbers keep their places, and shown marks which ones appear.
      for (const ControlState* child : ctx.children) {
        if (child->type == ControlType::kTab) {
          tabs.push_back(DecodeText(Text(child->properties, prop::kText),
                                    CharsetOf(&child->properties, ctx.window.properties)));
          shown.push_back(!Flag(child->properties, prop::kHidden));
        }
      }
      sheet()->SetTabs(tabs, shown,
                       static_cast<int>(std::max<int64_t>(1, Int(p, prop::kContents))));
      break;
    }
    default: {
      PaintedState s;
      s.type = type_;
      s.props = p;
      s.metrics = m;
      s.enabled = ctx.enabled;
      // The unnormalised rectangle is used: rising is true when exactly one side is negative, e.g.
      // width 20 and height -10.
      s.rising = (c.rect.width < 0) != (c.rect.height < 0);
      // A string control shows its contents when it has a kContents property, and its kText
      // otherwise; a picture string always shows its contents.
      const bool shows_contents = type_ == ControlType::kStringPicture ||
                                  (type_ == ControlType::kString && Find(p, prop::kContents));
      s.text = shows_contents ? ContentsText(c, charset) : text;
      if (type_ == ControlType::kString || type_ == ControlType::kStringPicture) {
        s.text = CaseFolded(s.text, p);
      }
      static_cast<PaintedWidget*>(widget_.data())->SetState(std::move(s));
      break;
    }
  }
}

}  // namespace rt::qt
