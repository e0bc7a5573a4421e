// pdvconf: the configuration utility of the point-of-sale suite. It takes no
// arguments; it is started from the launch folder of an installation.
//
// One environment variable exists for the start-up benchmark only:
// PDVCONF_EXIT_AT_LOGIN_PAINT, when set, makes the program write the line
// "login painted" to standard output as soon as the login dialog has first
// been painted, and then end as if "&Sair" had been chosen.

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/StartUp.h"
#include "app/TerminationSignals.h"
#include "qtadapters/FirstPaint.h"
#include "ui/login/Login.h"
#include "util/SystemLog.h"

namespace {

int RunLoginUntilPainted(pdvconf::TLogin& login) {
  pdvconf::CallAfterFirstPaint(login, [&login] {
    std::fputs("login painted\n", stdout);
    std::fflush(stdout);
    login.reject();
  });
  return login.exec();
}

}  // namespace

int main(int argc, char** argv) {
  pdvconf::EndOnTerminationSignals();
  QApplication application(argc, argv);
  // No display name: Qt would add " — pdvconf" to every window's title, and
  // the captions are the windows' own. The desktop entry names the program
  // in the task bar, and the message boxes take the application name.
  QApplication::setApplicationName(QStringLiteral("pdvconf"));
  QGuiApplication::setDesktopFileName(QStringLiteral("pdvconf"));
  pdvconf::TStartUpHooks hooks;
  if (qEnvironmentVariableIsSet("PDVCONF_EXIT_AT_LOGIN_PAINT")) hooks.RunLogin = RunLoginUntilPainted;
  pdvconf::OpenSystemLog("pdvconf");
  std::error_code ignored;
  pdvconf::LogInfo("início na pasta " + std::filesystem::current_path(ignored).string());
  const int result = pdvconf::RunProgram(hooks);
  pdvconf::LogInfo("fim, código de saída " + std::to_string(result));
  return result;
}
