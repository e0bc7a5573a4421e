/*
 * Builds a temporary installation on a test database. It creates the launch and shared folders,
 * writes SYS_INFO.INI, and adds a three-byte requirement file.
 */
#include "support/Installation.h"

#include <fstream>

namespace pdvconf::test {

namespace {
void Write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}
}  // namespace

TInstallation::TInstallation(const std::string& sql) : FDatabase(sql) {
  std::filesystem::create_directories(LaunchFolder());
  std::filesystem::create_directories(Folder() / "compartilhado");
  std::string label = "BANCO DE DADOS";  // 14 characters, then the alias
  // Relative to the installation folder, where the program works.
  WriteSysInfo(label + Alias().substr(Alias().rfind('/') + 1));
  Write(Folder() / "compartilhado" / "REQUISITO_IX_ANEXO_10.TXT", "abc");
}

void TInstallation::WriteSysInfo(const std::string& firstLine) const {
  // Lines are CRLF-separated, and the fourth names the shared folder.
  Write(Folder() / "SYS_INFO.INI", firstLine + "\r\nlinha 2\r\nlinha 3\r\ncompartilhado/\r\n");
}

}  // namespace pdvconf::test
