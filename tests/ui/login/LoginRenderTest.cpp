// Draws the login dialog as the user first sees it, with its picture, for the
// eye and for the README.

#include <QDir>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

#include "qtadapters/QtText.h"
#include "support/MessageRecorder.h"
#include "ui/login/Login.h"
#include "util/Cp1252.h"

using namespace pdvconf;

TEST(LoginRender, TheDialogWithItsPicture) {
  const char* source = std::getenv("PDVCONF_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  TMessageRecorder messages;
  TLogin login(messages);
  login.SetWorkingFolder(std::filesystem::path(source) / "src/ui/login/artwork");
  login.setWindowTitle(Cp1252ToQString("Verifica Nome e Senha do Usuário"_cp));
  login.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&login));
  QTest::keyClicks(login.findChild<QLineEdit*>("sn"), "2p1");
  const QString dir = qEnvironmentVariable("PDVCONF_RENDER_DIR", QDir::currentPath());
  const QImage shot = login.grab().toImage();
  ASSERT_TRUE(shot.save(dir + "/login.png"));
  // The picture fills the client area: its deep blue sits at the top left.
  EXPECT_GT(qBlue(shot.pixel(2, 2)), qRed(shot.pixel(2, 2)) + 40);
}
