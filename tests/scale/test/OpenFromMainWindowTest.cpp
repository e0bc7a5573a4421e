// The main window's scale button opens the scale test window modally, owned by
// and centred over the main window, and frees it when it closes.

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include "printerconfig/MainWindowFixture.h"
#include "scale/test/ChecaBalanca.h"

namespace pdvconf::test {
namespace {

TEST_F(MainWindowTest, TheScaleButtonOpensTheTestWindowModallyOverTheMainWindow) {
  Show();
  QPointer<QWidget> opened;
  QString name;
  QWidget* owner = nullptr;
  QRect placed;
  QTimer::singleShot(50, [&] {
    opened = QApplication::activeModalWidget();
    if (!opened) return;
    name = opened->objectName();
    owner = opened->parentWidget();
    placed = opened->geometry();
    opened->close();
  });
  Form().Button1->click();  // "Checar Balança", as the user presses it
  EXPECT_EQ(name, "checa_balanca");
  EXPECT_EQ(owner, FWindow.get());
  // Centred over the main window, except where the screen's edge holds it
  // back (the test screen is smaller than the two windows).
  QRect centred(QPoint(), placed.size());
  centred.moveCenter(FWindow->geometry().center());
  const QRect screen = FWindow->screen()->availableGeometry();
  if (screen.contains(centred)) {
    EXPECT_LE((placed.center() - centred.center()).manhattanLength(), 20);
  } else {
    EXPECT_TRUE(screen.contains(placed)) << "moved inside the screen";
  }
  EXPECT_TRUE(opened.isNull()) << "freed when it closed";
}

}  // namespace
}  // namespace pdvconf::test
