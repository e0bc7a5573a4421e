#pragma once
// Lays out an installation of the suite for trying pdvconf without a shop:
// the launch folder, "SYS_INFO.INI", the shared folder with the requirement
// file, and a database on the embedded engine with the suite's tables and
// sample rows.

#include <filesystem>
#include <string>

namespace pdvconf {

struct TDemoInstallation {
  std::filesystem::path Folder;        // the installation folder
  std::filesystem::path LaunchFolder;  // Folder/bin: the program starts there
  std::filesystem::path Database;      // the database file
  std::string Alias;                   // as "SYS_INFO.INI" names it
  bool DatabaseCreated = false;        // false when an existing one was kept
};

/// Lays out (or completes) the installation in folder. An existing database
/// is kept unless reset is true. The database is built under a temporary
/// name and moved into place only when complete.
TDemoInstallation LayOutDemoInstallation(const std::filesystem::path& folder, bool reset);

/// The SQL that fills the demo database.
const std::string& DemoDataScript();

}  // namespace pdvconf
