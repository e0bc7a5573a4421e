#include "app/ProgramIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace pdvconf {

QIcon ProgramIcon() {
  // Drawn here rather than through an icon plugin, which the program would
  // load at run time and only find when the system happens to have it.
  QSvgRenderer picture(QStringLiteral(":/pdvconf/pdvconf.svg"));
  QIcon icon;
  if (!picture.isValid()) return icon;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    picture.render(&painter);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace pdvconf
