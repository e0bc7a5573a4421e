#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "workstation/InstallationDatabase.h"

using namespace pdvconf;
using pdvconf::test::TTempDir;

// The alias reaches the same database from the installation's folder and
// from anywhere else.
TEST(InstallationDatabase, ARelativeDatabaseFileIsFoundBesideTheInstallationFile) {
  TTempDir installation;
  installation.Write("PDV.FDB", "");
  installation.Write("sub/OTHER.FDB", "");
  struct TCase {
    std::string Alias;
    std::string Expected;
  };
  const TCase cases[] = {
      {"PDV.FDB", (installation.Path() / "PDV.FDB").string()},
      {"sub/OTHER.FDB", (installation.Path() / "sub/OTHER.FDB").string()},
      {"pdv", "pdv"},                            // an alias of the server's databases.conf
      {"192.168.0.10:pdv", "192.168.0.10:pdv"},  // a server
      {"/srv/pdv/PDV.FDB", "/srv/pdv/PDV.FDB"},  // a path as it stands
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Alias);
    installation.Write("SYS_INFO.INI", "BANCO DE DADOS" + c.Alias + "\r\n\r\n\r\ncompartilhado/\r\n");
    EXPECT_EQ(InstallationDatabaseName(installation.Path()), c.Expected);
  }
}
