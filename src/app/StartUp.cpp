#include "app/StartUp.h"

#include <QApplication>

#include <filesystem>
#include <memory>
#include <system_error>

#include "app/MainWindowGate.h"
#include "auxfiles/InstallationFiles.h"
#include "auxfiles/InstallationFolder.h"
#include "data/DataModule.h"
#include "qtadapters/QtMessageBox.h"
#include "qtadapters/QtText.h"
#include "ui/login/Login.h"
#include "ui/printerconfig/ParamImpr1.h"
#include "util/Cp1252.h"
#include "util/InOutError.h"
#include "util/LoggedMessageBox.h"
#include "util/SystemLog.h"

namespace pdvconf {

namespace {

constexpr std::string_view KLoginCaption = "Verifica Nome e Senha do Usuário"_cp;

/// The start-up error for an installation file that cannot be read: the
/// file, the folder where it was looked for, and why.
std::string SysInfoErrorText(const std::exception& error) {
  std::error_code ignored;
  const auto folder = std::filesystem::current_path(ignored);
  return std::string("Não foi possível ler o arquivo "_cp) + std::string(KSysInfoFileName) +
         std::string(" na pasta "_cp) + Utf8ToCp1252(folder.string()) + ":\r\n" + error.what();
}

}  // namespace

int RunProgram(const TStartUpHooks& hooks) {
  TQtMessageBox defaultMessages;
  TLoggedMessageBox messages(hooks.Messages ? *hooks.Messages : defaultMessages);

  auto dados = std::make_unique<TDados>(messages);

  // The parent of the launch folder, or the installation that the machine's
  // setting names when the program was started elsewhere (from the menu).
  std::error_code ignored;
  const auto installation =
      FindInstallationFolder(std::filesystem::current_path(ignored), hooks.LaunchFolderSettings);
  if (installation.Folder.empty()) {
    messages.ShowError(installation.Error);
    return 1;
  }
  std::filesystem::current_path(installation.Folder, ignored);

  try {
    Tparam_impr1::ReadDatabaseAlias(*dados);
  } catch (const std::exception& error) {
    messages.ShowError(SysInfoErrorText(error));
    return 1;
  }

  auto mainWindow = std::make_unique<Tparam_impr1>(*dados, messages);
  auto* login = new TLogin(messages, mainWindow.get());  // owned by the main window
  login->setWindowTitle(Cp1252ToQString(KLoginCaption));
  // Nothing of the main window acts before the login grants access, not even
  // through the accessibility bus, which reaches hidden windows too.
  TMainWindowGate gate(*mainWindow, *login);

  const int result = hooks.RunLogin ? hooks.RunLogin(*login) : login->exec();
  LogInfo(result == 1 ? "acesso liberado" : "login fechado sem acesso");
  if (result != 1) {
    delete login;
    mainWindow.reset();
    dados.reset();
    return 0;
  }
  gate.Open();
  if (hooks.RunMainWindow) return hooks.RunMainWindow(*mainWindow);
  mainWindow->show();
  QApplication::exec();
  return 0;
}

}  // namespace pdvconf
