#pragma once
// A real Firebird database made for one fixture with the project's table
// script: an embedded database file in a temporary folder, removed with it.

#include <memory>
#include <string>

#include "support/TempDir.h"

namespace pdvconf::test {

inline constexpr const char* KUser = "ROOT";
inline constexpr const char* KPassword = "581047";

class TTestDatabase {
 public:
  /// Creates the database and its tables; extraSql runs after the tables.
  explicit TTestDatabase(const std::string& extraSql = "");
  ~TTestDatabase();

  /// The name to give Firebird (here the file path; the embedded engine opens it).
  const std::string& Alias() const { return FAlias; }
  const std::filesystem::path& Folder() const { return FFolder.Path(); }
  /// Runs statements on a connection of its own, committed at once.
  void Run(const std::string& sql) const;

 private:
  TTempDir FFolder;
  std::string FAlias;
};

/// The Firebird server database that CI prepares ("127.0.0.1:alias"), or ""
/// when no server is configured (PDVCONF_TEST_SERVER unset).
std::string ServerDatabase();

}  // namespace pdvconf::test
