#include "workstation/InstallationDatabase.h"

#include <system_error>

#include "auxfiles/InstallationFiles.h"
#include "data/DataModule.h"
#include "util/AtomicFile.h"
#include "util/Cp1252.h"
#include "util/SystemLog.h"

namespace pdvconf {

std::string InstallationDatabaseName(const std::filesystem::path& folder) {
  const std::string alias = ReadDatabaseAlias(folder);
  // "host:alias" and "host:path" reach a server; an alias of databases.conf
  // names no file here and is handed over as it stands.
  if (alias.empty() || alias.find(':') != std::string::npos) return alias;
  const std::filesystem::path path(alias);
  if (path.is_absolute() || folder.empty() || folder == ".") return alias;
  std::error_code error;
  if (!std::filesystem::is_regular_file(folder / path, error)) return alias;
  return (folder / path).string();
}

void UseInstallationDatabase(TDados& dados, const std::filesystem::path& folder) {
  dados.Database1.SetAliasName(InstallationDatabaseName(folder));
  std::error_code ignored;
  LogInfo("instalação na pasta " + std::filesystem::absolute(folder, ignored).lexically_normal().string() +
          ", base de dados " + Cp1252ToUtf8(dados.Database1.AliasName()));
  // What a save killed half-way left beside the auxiliary file goes now.
  RemoveAbandonedTemporaryFiles(folder);
}

}  // namespace pdvconf
