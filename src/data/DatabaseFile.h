#pragma once
// Making a database and running SQL scripts: for the demo installation, the
// support tools and the tests. The system itself never creates tables.

#include <string>
#include <vector>

namespace pdvconf {

/// Creates an empty database (WIN1252) owned by the given user; fails when it exists.
void CreateDatabase(const std::string& database, const std::string& user, const std::string& password);
/// Removes a database and its file.
void DropDatabase(const std::string& database, const std::string& user, const std::string& password);

/// The statements of a script, split at ";" outside quotes and comments.
std::vector<std::string> SplitSqlScript(const std::string& script);
/// Runs every statement of the script in one transaction: all or nothing.
void RunSqlScript(const std::string& database, const std::string& user, const std::string& password,
                  const std::string& script);

/// The script that creates the suite's four tables as the suite lays them
/// out, AGENTE without AUX_CFOP.
const std::string& CreateTablesScript();

}  // namespace pdvconf
