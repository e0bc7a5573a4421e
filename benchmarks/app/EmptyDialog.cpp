// The start-up benchmark's reference: the least a Qt program does to show a
// dialog of the login's size (229 x 186). Like pdvconf with
// PDVCONF_EXIT_AT_LOGIN_PAINT set, it writes "login painted" once the dialog
// has first been painted, and ends. With --text the dialog also shows one
// label, so that the figure includes the font system's first use, which an
// empty dialog never makes.

#include <QApplication>
#include <QDialog>
#include <QLabel>

#include <cstdio>
#include <cstring>

#include "qtadapters/FirstPaint.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QDialog dialog;
  dialog.setFixedSize(229, 186);
  if (argc > 1 && std::strcmp(argv[1], "--text") == 0)
    (new QLabel(QStringLiteral("Usuário:"), &dialog))->move(5, 130);
  pdvconf::CallAfterFirstPaint(dialog, [&dialog] {
    std::fputs("login painted\n", stdout);
    std::fflush(stdout);
    dialog.reject();
  });
  dialog.exec();
  return 0;
}
