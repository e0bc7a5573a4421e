/*
 * Lays out the demo installation on disk: the launch and shared folders, SYS_INFO.INI naming the
 * database alias, the requirement text file, two bitmaps, and the database when it is missing or a
 * reset is asked for. BuildDatabase creates the database under a temporary name, then runs the
 * table script and the demo data script. It renames the file into place only after both succeed,
 * so a failed build leaves no half-filled file under the real name.
 */
#include "demo/DemoInstallation.h"

#include <fstream>
#include <stdexcept>

#include "data/DatabaseFile.h"
#include "demo/BackgroundPicture.h"
#include "demo/DemoDataScript.h"
#include "demo/LoginPicture.h"
#include "util/Cp1252.h"

namespace pdvconf {

namespace {
namespace fs = std::filesystem;

constexpr const char* KAlias = "PDVDEMO.FDB";  // relative: resolved in the installation folder
constexpr const char* KSharedFolder = "compartilhado/";
constexpr const char* KUser = "ROOT";
constexpr const char* KPassword = "581047";

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // Only the flush result shows whether every byte reached the file; on failure the throw stops
  // the layout before anything that follows.
  if (!out.flush()) throw std::runtime_error("não foi possível gravar " + path.string());
}

/// "SYS_INFO.INI" as the suite's installer writes it: a 14-character label,
/// the alias in columns 15 to 44, and the shared folder on line 4.
std::string SysInfoContents() {
  std::string line1 = "BANCO DE DADOS";  // 14 characters
  std::string alias = KAlias;
  // Padding to 30 characters puts the alias in columns 15 to 44 after the 14-character label; an
  // alias longer than 30 would be cut.
  alias.resize(30, ' ');
  line1 += alias;
  return line1 + "\r\n" + std::string("EMPRESA=BOA MESA\r\n") + "ESTACAO=CAIXA01\r\n" + KSharedFolder +
         "\r\n";
}

std::string RequirementContents() {
  return std::string(
             "REQUISITO IX - ANEXO 10\r\nRelação dos arquivos executáveis do PAF-ECF e seus códigos MD5.\r\n"_cp) +
         "pdvconf.exe\r\npdv.exe\r\n";
}

void BuildDatabase(const fs::path& target) {
  const fs::path building = target.string() + ".novo";
  std::error_code ignored;
  // Clears any file left by an earlier failed build, so CreateDatabase starts with no file
  // present.
  fs::remove(building, ignored);
  try {
    CreateDatabase(building.string(), KUser, KPassword);
    RunSqlScript(building.string(), KUser, KPassword, CreateTablesScript());
    RunSqlScript(building.string(), KUser, KPassword, DemoDataScript());
  } catch (...) {
    // This remove takes an error code, so it does not throw, and the exception that rethrows is
    // the original one.
    fs::remove(building, ignored);
    throw;
  }
  fs::rename(building, target);
}
}  // namespace

const std::string& DemoDataScript() {
  // The conversion runs once, on the first call; every later call returns the same string.
  static const std::string script = Utf8ToCp1252(KDemoDataScript);
  return script;
}

TDemoInstallation LayOutDemoInstallation(const fs::path& folder, bool reset) {
  TDemoInstallation demo;
  demo.Folder = fs::absolute(folder);
  demo.LaunchFolder = demo.Folder / "bin";
  demo.Database = demo.Folder / KAlias;
  demo.Alias = KAlias;
  fs::create_directories(demo.LaunchFolder);
  fs::create_directories(demo.Folder / KSharedFolder);
  WriteFile(demo.Folder / "SYS_INFO.INI", SysInfoContents());
  WriteFile(demo.Folder / KSharedFolder / "REQUISITO_IX_ANEXO_10.TXT", RequirementContents());
  WriteFile(demo.Folder / "fundo3.bmp", DemoBackgroundPicture());
  WriteFile(demo.Folder / KSharedFolder / "AccessKeySystem.bmp",
            std::string(reinterpret_cast<const char*>(KLoginPicture), sizeof KLoginPicture));
  // This remove has no error code, so a failure throws; if there is no database it simply does
  // nothing.
  if (reset) fs::remove(demo.Database);
  if (!fs::exists(demo.Database)) {
    BuildDatabase(demo.Database);
    demo.DatabaseCreated = true;
  }
  return demo;
}

}  // namespace pdvconf
