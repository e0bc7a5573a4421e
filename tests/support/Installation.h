#pragma once
// A temporary installation as the program finds it: "SYS_INFO.INI" naming a
// real embedded database, the shared folder with the requirement file, and
// a launch folder "bin" inside. Windows and start-up are tested on it.

#include <filesystem>
#include <string>

#include "support/TestDatabase.h"

namespace pdvconf::test {

inline constexpr const char* KInstallationAgente =
    "INSERT INTO AGENTE (NOME, IMPR_AUTO_PROD_CAD, LEITURA_MF_AUTO) VALUES ('LOJA', 'N', 'N');";

class TInstallation {
 public:
  /// The database gets the tables and then `sql` (the AGENTE row by default).
  explicit TInstallation(const std::string& sql = KInstallationAgente);

  const std::filesystem::path& Folder() const { return FDatabase.Folder(); }
  std::filesystem::path LaunchFolder() const { return Folder() / "bin"; }
  const std::string& Alias() const { return FDatabase.Alias(); }
  const TTestDatabase& Database() const { return FDatabase; }
  /// Writes "SYS_INFO.INI" with `firstLine` as its first line.
  void WriteSysInfo(const std::string& firstLine) const;

 private:
  TTestDatabase FDatabase;
};

}  // namespace pdvconf::test
