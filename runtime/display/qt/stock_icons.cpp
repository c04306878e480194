/*
 * Maps a few icon base names to standard pictures of the application's current style; a name not
 * in the table, or no style, gives a null icon.
 */
#include "runtime/display/qt/stock_icons.h"

#include <QApplication>
#include <QFileInfo>
#include <QStyle>

namespace rt::qt {

QIcon StockIcon(const QString& file) {
  static const struct {
    const char* name;
    QStyle::StandardPixmap picture;
  } kStock[] = {
      {"up", QStyle::SP_ArrowUp},
      {"down", QStyle::SP_ArrowDown},
      {"apply", QStyle::SP_DialogApplyButton},
      {"delete", QStyle::SP_TrashIcon},
      {"delete1", QStyle::SP_DialogCancelButton},
      {"undo", QStyle::SP_DialogResetButton},
      {"exit", QStyle::SP_DialogCloseButton},
      {"edit", QStyle::SP_FileDialogDetailedView},
      {"save", QStyle::SP_DialogSaveButton},
  };
  // The name without folder and extension, whichever separator the program wrote.
  QString base = file;
  // Backslashes become slashes so QFileInfo strips a folder written either way.
  base.replace('\\', '/');
  // completeBaseName drops only the last extension: "a.b.ico" gives "a.b".
  base = QFileInfo(base).completeBaseName().toLower();
  QStyle* style = QApplication::style();
  if (style == nullptr) return QIcon();
  for (const auto& s : kStock) {
    if (base == QLatin1String(s.name)) return style->standardIcon(s.picture);
  }
  return QIcon();
}

}  // namespace rt::qt
