// The main window's scale button opens the scale test window modally, owned by
// and centred over the main window, and frees it when it closes.

#include <QApplication>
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
  QRect centred(QPoint(), placed.size());
  centred.moveCenter(FWindow->geometry().center());
  EXPECT_LE((placed.center() - centred.center()).manhattanLength(), 20) << "centred over the main window";
  EXPECT_TRUE(opened.isNull()) << "freed when it closed";
}

}  // namespace
}  // namespace pdvconf::test
