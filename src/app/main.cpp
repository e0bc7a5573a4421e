// pdvconf: the configuration utility of the point-of-sale suite. It takes no
// arguments; it is started from the launch folder of an installation.

#include <QApplication>

#include "app/StartUp.h"
#include "app/TerminationSignals.h"

int main(int argc, char** argv) {
  pdvconf::EndOnTerminationSignals();
  QApplication application(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("pdvconf"));
  return pdvconf::RunProgram();
}
