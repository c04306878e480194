// Pictures the Qt display draws for the icon names programs commonly give their buttons
// ("up.ico", "save.ico", ...) when no such file is there: a program's button keeps a
// recognisable picture without shipping picture files. Any other missing file has none.
//
// GUI thread only (reads the application's style).
#ifndef RUNTIME_DISPLAY_QT_STOCK_ICONS_H_
#define RUNTIME_DISPLAY_QT_STOCK_ICONS_H_

#include <QIcon>
#include <QString>

namespace rt::qt {

// The stock picture for icon file name `file` (folder, extension and letter case ignored:
// "C:/pics/Up.ICO" is "up"), or a null icon when the name has none.
QIcon StockIcon(const QString& file);

}  // namespace rt::qt

#endif  // RUNTIME_DISPLAY_QT_STOCK_ICONS_H_
