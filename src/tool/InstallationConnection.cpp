#include "tool/InstallationConnection.h"

#include "util/AtomicFile.h"
#include "util/Cp1252.h"
#include "util/SystemLog.h"
#include "workstation/InstallationDatabase.h"

namespace pdvconf::tool {

TInstallationConnection::TInstallationConnection(const std::filesystem::path& folder, std::ostream& err,
                                                 std::string_view prefix)
    : FMessages(err, prefix) {
  UseInstallationDatabase(FDados, folder);
  LogInfo("instalação na pasta " + folder.string() + ", base de dados " +
          Cp1252ToUtf8(FDados.Database1.AliasName()));
  RemoveAbandonedTemporaryFiles(folder);
}

}  // namespace pdvconf::tool
