#pragma once
// Which database an installation names, for whatever connects to it: the
// program from its working folder, the support tool from any folder.

#include <filesystem>
#include <string>

namespace pdvconf {

class TDados;

/// The database name that Firebird must be given for the installation in
/// folder: the alias of its "SYS_INFO.INI", as it stands; an alias that is a
/// relative path of an existing file of that folder (the embedded engine's
/// database beside the installation file) is taken from there, so that the
/// installation is reached from anywhere. Throws EInOutError when the file
/// cannot be read.
std::string InstallationDatabaseName(const std::filesystem::path& folder);

/// Points the data module's connection at the installation in folder, as the
/// program and the tool start on it: the folder and the database go to the
/// system log, and the temporary files of saves that died there are removed.
void UseInstallationDatabase(TDados& dados, const std::filesystem::path& folder);

}  // namespace pdvconf
