// pdvconf: the configuration utility of the point-of-sale suite. It takes no
// arguments but --help and --version, which it answers before the windowing
// system is touched, so that they work without a display; it is started from
// the launch folder of an installation, or finds it in the machine's setting.
//
// One environment variable exists for the start-up benchmark only:
// PDVCONF_EXIT_AT_LOGIN_PAINT, when set, makes the program write the line
// "login painted" to standard output as soon as the login dialog has first
// been painted, and then end as if "&Sair" had been chosen.

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/ProgramIcon.h"
#include "app/StartUp.h"
#include "app/TerminationSignals.h"
#include "qtadapters/FirstPaint.h"
#include "ui/login/Login.h"
#include "util/SystemLog.h"
#include "util/Version.h"

namespace {

void PrintHelp() {
  std::printf(
      "Uso: pdvconf [--help | --version]\n"
      "Configuração da estação do PDV: a impressora fiscal (ECF) da estação, as demais\n"
      "impressoras da instalação, parâmetros do sistema e a balança serial. O acesso pede\n"
      "o código do supervisor do momento (pdvconf-tool codigo-acesso).\n"
      "\n"
      "O programa trabalha na pasta da instalação, a que contém SYS_INFO.INI. Iniciado na\n"
      "pasta de início da instalação (bin/, por costume), usa a pasta acima dela. Iniciado\n"
      "em outro lugar (pelo menu da área de trabalho), usa a pasta acima da pasta de início\n"
      "que %s indica, numa linha como:\n"
      "\n"
      "    %s = /srv/pdv/bin\n"
      "\n"
      "  --help     mostra esta ajuda e termina\n"
      "  --version  mostra a versão e termina\n",
      pdvconf::KLaunchFolderSettingsFile.data(), pdvconf::KLaunchFolderKey.data());
}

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
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    PrintHelp();
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("pdvconf %s\n", pdvconf::ProgramVersion());
    return 0;
  }
  pdvconf::EndOnTerminationSignals();
  QApplication application(argc, argv);
  // No display name: Qt would add " — pdvconf" to every window's title, and
  // the captions are the windows' own. The desktop entry names the program
  // in the task bar, and the message boxes take the application name.
  QApplication::setApplicationName(QStringLiteral("pdvconf"));
  QGuiApplication::setDesktopFileName(QStringLiteral("pdvconf"));
  QApplication::setWindowIcon(pdvconf::ProgramIcon());
  pdvconf::TStartUpHooks hooks;
  if (qEnvironmentVariableIsSet("PDVCONF_EXIT_AT_LOGIN_PAINT")) hooks.RunLogin = RunLoginUntilPainted;
  pdvconf::OpenSystemLog("pdvconf");
  std::error_code ignored;
  pdvconf::LogInfo("início na pasta " + std::filesystem::current_path(ignored).string());
  const int result = pdvconf::RunProgram(hooks);
  pdvconf::LogInfo("fim, código de saída " + std::to_string(result));
  return result;
}
