#include "app/StartUp.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <filesystem>

#include "data/Database.h"
#include "printerconfig/ParamImpr1.h"
#include "support/Installation.h"
#include "ui/login/Login.h"
#include "util/Cp1252.h"
#include "util/MessageRecorder.h"
#include "util/Util.h"

using namespace pdvconf;
using namespace pdvconf::test;

namespace {

/// Start-up as the program runs it, from the installation's launch folder;
/// the working folder is put back afterwards.
class StartUp : public testing::Test {
 protected:
  void SetUp() override { FOriginal = std::filesystem::current_path(); }
  void TearDown() override { std::filesystem::current_path(FOriginal); }

  int Run(const std::filesystem::path& launchFolder) {
    std::filesystem::current_path(launchFolder);
    TStartUpHooks hooks;
    hooks.Messages = &FMessages;
    hooks.RunLogin = [this](TLogin& login) {
      FLoginCaption = login.windowTitle();
      FConnectedAtLogin = TDatabase::Find("DLLSISTEMA")->Connected();
      FAliasAtLogin = TDatabase::Find("DLLSISTEMA")->AliasName();
      return FLoginResult;
    };
    hooks.RunMainWindow = [this](Tparam_impr1& window) {
      window.show();
      FConnectedAfterShow = TDatabase::Find("DLLSISTEMA")->Connected();
      FMainWindowRan = true;
      window.close();
      return 0;
    };
    return RunProgram(hooks);
  }

  TMessageRecorder FMessages;
  std::filesystem::path FOriginal;
  int FLoginResult = 0;
  QString FLoginCaption;
  std::string FAliasAtLogin;
  bool FConnectedAtLogin = true;
  bool FConnectedAfterShow = false;
  bool FMainWindowRan = false;
};

}  // namespace

TEST_F(StartUp, CancelledLoginEndsWithZeroWithoutConnectingEvenWhenTheDatabaseIsMissing) {
  TInstallation installation;
  installation.WriteSysInfo("BANCO DE DADOSNAO_EXISTE.FDB");
  EXPECT_EQ(Run(installation.LaunchFolder()), 0);
  EXPECT_EQ(FLoginCaption, "Verifica Nome e Senha do Usuário");
  EXPECT_FALSE(FConnectedAtLogin);
  EXPECT_FALSE(FMainWindowRan);
  EXPECT_TRUE(FMessages.Messages.empty());
  EXPECT_EQ(std::filesystem::current_path(), installation.Folder());
}

TEST_F(StartUp, GrantedLoginShowsTheMainWindowWhichConnects) {
  TInstallation installation;
  FLoginResult = 1;
  EXPECT_EQ(Run(installation.LaunchFolder()), 0);
  EXPECT_FALSE(FConnectedAtLogin);
  EXPECT_TRUE(FMainWindowRan);
  EXPECT_TRUE(FConnectedAfterShow);
  EXPECT_TRUE(FMessages.Messages.empty()) << FMessages.Texts()[0];
}

TEST_F(StartUp, MissingInstallationFileIsOneMessageNamingFileAndFolderAndExitCodeOne) {
  TInstallation installation;
  std::filesystem::remove(installation.Folder() / "SYS_INFO.INI");
  EXPECT_EQ(Run(installation.LaunchFolder()), 1);
  ASSERT_EQ(FMessages.Messages.size(), 1u);
  const std::string& text = FMessages.Messages[0].Text;
  EXPECT_NE(text.find("SYS_INFO.INI"), std::string::npos) << text;
  EXPECT_NE(text.find(installation.Folder().string()), std::string::npos) << text;
  EXPECT_TRUE(FLoginCaption.isEmpty());
}

TEST_F(StartUp, FirstLineOfAnyShapeStillReachesTheLogin) {
  struct TCase {
    std::string Line, Alias;
  };
  const TCase cases[] = {
      {"CURTA", ""},
      // Only positions 15 to 44 count, blanks around the alias removed.
      {"BANCO DE DADOS  SERVIDOR:pdv com espaco     RESTO", "SERVIDOR:pdv com espaco"},
      {std::string("BANCO DE DADOS\x01\xff\x00\x7f" "abc", 21), std::string("\x01\xff\x00\x7f" "abc", 7)},
  };
  for (const auto& c : cases) {
    TInstallation installation;
    installation.WriteSysInfo(c.Line);
    FLoginCaption.clear();
    EXPECT_EQ(Run(installation.LaunchFolder()), 0);
    EXPECT_FALSE(FLoginCaption.isEmpty());
    EXPECT_EQ(FAliasAtLogin, Trim(c.Alias));
  }
}
