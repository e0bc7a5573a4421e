// The main window's scale button opens the scale test window modally, owned by
// and centred over the main window but whole on the screen, and frees it when
// it closes.

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include "ui/printerconfig/MainWindowFixture.h"
#include "ui/scaletest/ChecaBalanca.h"

namespace pdvconf::test {
namespace {

TEST_F(MainWindowTest, TheScaleButtonOpensTheTestWindowModallyOverTheMainWindow) {
  Show();
  // In the middle of the screen, where centring leaves the test window whole.
  FWindow->move(FWindow->screen()->availableGeometry().center() - FWindow->rect().center());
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
  QRect centred(QPoint(), placed.size());
  centred.moveCenter(FWindow->geometry().center());
  EXPECT_LE((placed.center() - centred.center()).manhattanLength(), 20) << "centred over the main window";
  EXPECT_TRUE(opened.isNull()) << "freed when it closed";
}

// The test window is taller than the main window: centred over a main window
// at the top of the screen, its headings would be above the screen.
TEST_F(MainWindowTest, TheScaleTestWindowStaysOnTheScreenUnderAMainWindowAtItsTop) {
  Show();
  const QRect screen = FWindow->screen()->availableGeometry();
  FWindow->move(screen.topLeft());
  QRect placed;
  QTimer::singleShot(50, [&] {
    if (QWidget* opened = QApplication::activeModalWidget()) {
      placed = opened->geometry();
      opened->close();
    }
  });
  Form().Button1->click();
  ASSERT_FALSE(placed.isNull());
  EXPECT_GE(placed.top(), screen.top());
  EXPECT_GE(placed.left(), screen.left());
  if (placed.height() <= screen.height()) {
    EXPECT_LE(placed.bottom(), screen.bottom());
  }
  if (placed.width() <= screen.width()) {
    EXPECT_LE(placed.right(), screen.right());
  }
}

}  // namespace
}  // namespace pdvconf::test
