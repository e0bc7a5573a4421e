/*
 * Sets up the data module on the installation's database; FMessages is declared before FDados, so
 * it already exists when FDados is built from it.
 */
#include "tool/InstallationConnection.h"

#include "workstation/InstallationDatabase.h"

namespace pdvconf::tool {

TInstallationConnection::TInstallationConnection(const std::filesystem::path& folder, std::ostream& err,
                                                 std::string_view prefix)
    : FMessages(err, prefix) {
  UseInstallationDatabase(FDados, folder);
}

}  // namespace pdvconf::tool
