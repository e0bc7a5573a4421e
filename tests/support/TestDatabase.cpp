/*
 * Builds a new database file inside its own temporary folder: create it, run the table script,
 * then any extra SQL, all with the fixed test credentials. The destructor drops the database and
 * swallows errors. ServerDatabase reads the server from the environment.
 */
#include "support/TestDatabase.h"

#include <cstdlib>

#include "data/DatabaseFile.h"

namespace pdvconf::test {

TTestDatabase::TTestDatabase(const std::string& extraSql) {
  FAlias = (FFolder.Path() / "TESTE.FDB").string();
  CreateDatabase(FAlias, KUser, KPassword);
  RunSqlScript(FAlias, KUser, KPassword, CreateTablesScript());
  if (!extraSql.empty()) Run(extraSql);
}

TTestDatabase::~TTestDatabase() {
  try {
    DropDatabase(FAlias, KUser, KPassword);
  } catch (...) {
    // The folder goes away with the file in any case.
  }
}

void TTestDatabase::Run(const std::string& sql) const {
  RunSqlScript(FAlias, KUser, KPassword, sql);
}

std::string ServerDatabase() {
  const char* server = std::getenv("PDVCONF_TEST_SERVER");
  return server ? server : "";
}

}  // namespace pdvconf::test
