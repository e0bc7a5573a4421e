/*
 * Tests how the installation folder is found from the folder the program was started in. If the
 * start folder's parent holds SYS_INFO.INI, in any case, that parent is used and the settings file
 * is not read. From anywhere else, the pasta_de_inicio entry of the settings file names the launch
 * folder, and its parent is used. When nothing is found the folder is empty. The error text, in
 * CP1252, then says where the search looked, why the setting did not help and which line to write.
 */
#include "auxfiles/InstallationFolder.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "util/Cp1252.h"

using namespace pdvconf;
using pdvconf::test::TTempDir;

namespace {

/// Two installations, "loja" and "outra", each with its launch folder bin/,
/// and a start folder "casa" outside both (as the home folder of a start
/// from the desktop menu).
struct TFolders {
  TTempDir Dir;
  // The settings file is absent until Configure writes it, so the default fixture has no settings.
  std::filesystem::path Settings = Dir / "etc/pdvconf.conf";
  TFolders() {
    Dir.Write("loja/SYS_INFO.INI", "BANCO DE DADOS PDV.FDB\r\n");
    Dir.Write("outra/sys_info.ini", "BANCO DE DADOS PDV.FDB\r\n");
    std::filesystem::create_directories(Dir / "loja/bin");
    std::filesystem::create_directories(Dir / "outra/bin");
    // Neither casa/usuario nor casa holds SYS_INFO.INI, so a start from there depends on the
    // setting alone.
    std::filesystem::create_directories(Dir / "casa/usuario");
  }
  void Configure(const std::string& text) const { Dir.Write("etc/pdvconf.conf", text); }
  TInstallationFolder From(const std::string& start) const {
    return FindInstallationFolder(Dir / start, Settings);
  }
};

}  // namespace

TEST(InstallationFolder, AStartFromALaunchFolderWorksInItsParentWhateverTheSettingSays) {
  TFolders folders;
  // The setting names outra/bin, yet a start from loja/bin still gives loja: the start folder's
  // parent wins.
  folders.Configure("pasta_de_inicio = " + (folders.Dir / "outra/bin").string() + "\n");
  EXPECT_EQ(folders.From("loja/bin").Folder, folders.Dir / "loja");
  EXPECT_EQ(folders.From("outra/bin").Folder, folders.Dir / "outra");
  // Unreadable settings are never looked at either.
  std::filesystem::remove(folders.Settings);
  // A folder in the settings file's place would make any read of it fail, so the success below
  // shows it is not read.
  std::filesystem::create_directories(folders.Settings);
  EXPECT_EQ(folders.From("loja/bin").Folder, folders.Dir / "loja");
}

TEST(InstallationFolder, ElsewhereTheSettingNamesTheLaunchFolder) {
  TFolders folders;
  const std::string bin = (folders.Dir / "loja/bin").string();
  for (const std::string& text :
       {"pasta_de_inicio=" + bin + "\n", "# comentário\n\n  pasta_de_inicio  =  " + bin + "/  \r\n",
        "#pasta_de_inicio = /srv/pdv/bin\noutra = x\npasta_de_inicio = " + bin}) {
    folders.Configure(text);
    const auto found = folders.From("casa/usuario");
    EXPECT_EQ(found.Folder, folders.Dir / "loja") << text;
    EXPECT_EQ(found.Error, "") << text;
  }
}

TEST(InstallationFolder, NoneFoundSaysWhereItLookedAndWhatToWrite) {
  TFolders folders;
  const std::string casa = (folders.Dir / "casa").string();
  const std::string settings = folders.Settings.string();
  struct TCase {
    std::string Settings;  // empty: no settings file
    std::string Says;
  };
  // Each case reaches a different reason: no file, no entry, an empty value, a relative path, and
  // a path whose parent, casa, has no SYS_INFO.INI.
  for (const TCase& c : std::vector<TCase>{
           {"", "o arquivo " + settings + " não existe"},
           {"#pasta_de_inicio = /srv/pdv/bin\n", "o arquivo " + settings + " não define pasta_de_inicio"},
           {"pasta_de_inicio =\n", "não define pasta_de_inicio"},
           {"pasta_de_inicio = loja/bin\n",
            "pasta_de_inicio em " + settings + " não é um caminho absoluto: loja/bin"},
           {"pasta_de_inicio = " + casa + "/usuario\n", "e em " + casa + ", acima da pasta " + casa +
                                                            "/usuario que pasta_de_inicio indica em " +
                                                            settings}}) {
    if (c.Settings.empty())
      std::filesystem::remove(folders.Settings);
    else
      folders.Configure(c.Settings);
    const auto found = folders.From("casa/usuario");
    // The error is held in CP1252 and converted so that the accented UTF-8 literals below can be
    // found in it.
    const std::string error = Cp1252ToUtf8(found.Error);
    EXPECT_TRUE(found.Folder.empty()) << c.Settings;
    EXPECT_NE(error.find("SYS_INFO.INI"), std::string::npos) << error;
    EXPECT_NE(error.find("Procurado em " + casa + ", acima da pasta de onde o programa foi iniciado"),
              std::string::npos)
        << error;
    EXPECT_NE(error.find(c.Says), std::string::npos) << error;
    // Every failure, whatever its reason, shows the exact line to add to the settings file.
    EXPECT_NE(error.find("\"pasta_de_inicio = /caminho/da/instalacao/bin\""), std::string::npos) << error;
  }
}
