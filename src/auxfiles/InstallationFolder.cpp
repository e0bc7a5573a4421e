/*
 * Decides which folder is the installation. It first checks the parent of the start folder for
 * SYS_INFO.INI. Failing that, it reads the launch folder from a "key = value" settings file and
 * checks that folder's parent. Each failed place is added to one CP1252 message that also tells
 * how to write the setting. Paths in the message are converted from UTF-8 to CP1252.
 */
#include "auxfiles/InstallationFolder.h"

#include <fstream>
#include <optional>
#include <system_error>

#include "auxfiles/InstallationFiles.h"
#include "util/Cp1252.h"
#include "util/FileNames.h"

namespace pdvconf {

namespace {

// An empty path is refused here so that it is not resolved against the current folder.
bool HoldsSysInfo(const std::filesystem::path& folder) {
  std::error_code ignored;
  return !folder.empty() &&
         std::filesystem::is_regular_file(ResolveFileName(folder, KSysInfoFileName), ignored);
}

/// The parent of a folder written with or without a trailing "/".
std::filesystem::path ParentOf(const std::filesystem::path& folder) {
  // With a trailing slash, "/srv/pdv/bin/" normalizes with an empty filename. It is first cut to
  // "/srv/pdv/bin" and then gives "/srv/pdv". The root check keeps "/" as its own parent.
  auto normal = folder.lexically_normal();
  if (!normal.has_filename() && normal != normal.root_path()) normal = normal.parent_path();
  return normal.parent_path();
}

std::string Trimmed(const std::string& text) {
  // Removing "\r" lets settings files with CR LF line ends match the key.
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string Shown(const std::filesystem::path& path) {
  return Utf8ToCp1252(path.string());
}

/// The launch folder that the settings file names, or why it names none.
struct TSetting {
  std::optional<std::filesystem::path> LaunchFolder;
  std::string Problem;
};

TSetting ReadSetting(const std::filesystem::path& settingsFile) {
  const std::string file = Shown(settingsFile);
  const std::string key(KLaunchFolderKey);
  std::error_code ignored;
  // Each failure returns an explanation instead of a folder; FindInstallationFolder puts it into
  // its message.
  if (!std::filesystem::exists(settingsFile, ignored)) return {{}, "o arquivo " + file + " não existe"_cp};
  std::ifstream in(settingsFile);
  if (!in) return {{}, "o arquivo " + file + " não pôde ser lido"_cp};
  std::optional<std::string> value;
  std::string line;
  // Every line is read; when the key appears more than once, the last value wins.
  while (std::getline(in, line)) {
    line = Trimmed(line);
    // A line is a comment only when "#" is its first non-blank character; a "#" after a value is
    // kept in the value.
    if (line.empty() || line[0] == '#') continue;
    const auto equals = line.find('=');
    if (equals != std::string::npos && Trimmed(line.substr(0, equals)) == key)
      value = Trimmed(line.substr(equals + 1));
  }
  // A key written with an empty value counts the same as a missing key.
  if (!value || value->empty()) return {{}, "o arquivo " + file + " não define "_cp + key};
  const std::filesystem::path folder(*value);
  // A relative launch folder is refused rather than resolved against the current folder.
  if (!folder.is_absolute())
    return {{}, key + " em " + file + " não é um caminho absoluto: "_cp + Utf8ToCp1252(*value)};
  return {folder, {}};
}

}  // namespace

TInstallationFolder FindInstallationFolder(const std::filesystem::path& startFolder,
                                           const std::filesystem::path& settingsFile) {
  // The start folder takes priority: when its parent holds SYS_INFO.INI, the settings file is
  // never opened.
  const auto parent = ParentOf(startFolder);
  if (HoldsSysInfo(parent)) return {parent, {}};

  const std::string sysInfo(KSysInfoFileName);
  std::string error = "O arquivo " + sysInfo + " da instalação não foi encontrado.\r\nProcurado em "_cp +
                      Shown(parent) + ", acima da pasta de onde o programa foi iniciado ("_cp +
                      Shown(startFolder) + ")";
  const auto setting = ReadSetting(settingsFile);
  if (setting.LaunchFolder) {
    // The setting names the launch folder, and the installation is its parent, just as for the
    // start folder.
    const auto configured = ParentOf(*setting.LaunchFolder);
    if (HoldsSysInfo(configured)) return {configured, {}};
    error += ",\r\ne em " + Shown(configured) + ", acima da pasta " + Shown(*setting.LaunchFolder) + " que " +
             std::string(KLaunchFolderKey) + " indica em " + Shown(settingsFile) + ".";
  } else {
    error += ";\r\n" + setting.Problem + ".";
  }
  error += "\r\nInicie o programa na pasta de início da instalação (bin/), ou indique-a em "_cp +
           Shown(settingsFile) + " com a linha \"" + std::string(KLaunchFolderKey) +
           " = /caminho/da/instalacao/bin\".";
  // An empty Folder together with the message tells the caller that no installation was found.
  return {{}, error};
}

}  // namespace pdvconf
