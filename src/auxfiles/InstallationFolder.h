#pragma once
// Which folder is the installation the program works in. A start from an
// installation's launch folder works in its parent, as it always has. A start
// from anywhere else (the desktop menu starts programs in the home folder)
// finds the installation through a setting the technician writes once in
// /etc/pdvconf/pdvconf.conf: the launch folder, as "pasta_de_inicio = /srv/pdv/bin".

#include <filesystem>
#include <string>
#include <string_view>

namespace pdvconf {

inline constexpr std::string_view KLaunchFolderSettingsFile = "/etc/pdvconf/pdvconf.conf";
inline constexpr std::string_view KLaunchFolderKey = "pasta_de_inicio";

/// The installation folder, or why none was found.
struct TInstallationFolder {
  std::filesystem::path Folder;  ///< empty when none was found
  std::string Error;             ///< CP1252: every place looked at, and the setting to write
};

/// The parent of startFolder when it holds "SYS_INFO.INI" (the settings file is
/// then never read); otherwise the parent of the launch folder that the
/// settings file names, when that holds "SYS_INFO.INI". The file's lines are
/// "key = value"; blank lines and lines starting with "#" are ignored.
TInstallationFolder FindInstallationFolder(const std::filesystem::path& startFolder,
                                           const std::filesystem::path& settingsFile);

}  // namespace pdvconf
