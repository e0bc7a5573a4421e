#pragma once
// The program's start-up and main flow: the data module, the move to the
// parent of the launch folder, the database alias, the main window (hidden),
// the login; only a granted login enters the event loop. No database
// connection is made before the login succeeds.

#include <filesystem>
#include <functional>

#include "auxfiles/InstallationFolder.h"

namespace pdvconf {

class IMessageBox;
class TLogin;
class Tparam_impr1;

/// What start-up needs from outside, so that tests can drive it in-process.
struct TStartUpHooks {
  /// Shows the start-up error (the installation file missing or unreadable).
  IMessageBox* Messages = nullptr;
  /// Runs the login modally and returns its result; the real dialog's exec()
  /// by default.
  std::function<int(TLogin&)> RunLogin;
  /// Runs the event loop with the main window shown; QApplication::exec() by default.
  std::function<int(Tparam_impr1&)> RunMainWindow;
  /// Where the launch folder is set for starts from outside an installation.
  std::filesystem::path LaunchFolderSettings{KLaunchFolderSettingsFile};
};

/// Steps 2 to 7 of start-up, once the application object exists. Returns the
/// process exit code: 0 on every normal end, 1 when no installation is found
/// or its file cannot be read.
int RunProgram(const TStartUpHooks& hooks = {});

}  // namespace pdvconf
