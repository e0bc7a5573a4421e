// The main window on the shared server when the server goes away and comes
// back: the save in between says that the server cannot be reached and
// writes nothing; the next one after it is back works without a restart.
// Runs when PDVCONF_TEST_SERVER names the server database prepared by CI.

#include <gmock/gmock.h>

#include <filesystem>

#include "auxfiles/AuxFile.h"
#include "data/Query.h"
#include "support/TcpRelay.h"
#include "support/TestDatabase.h"
#include "ui/printerconfig/MainWindowFixture.h"
#include "util/Cp1252.h"

using namespace pdvconf;
using namespace pdvconf::test;
using testing::HasSubstr;

namespace {

const std::string KRestart("URGENTE: Se você alterou as informações reinicie o programa."_cp);

class ServerLost : public MainWindowTest {
 protected:
  void SetUp() override {
    FAlias = ServerDatabase();
    if (FAlias.empty()) GTEST_SKIP() << "PDVCONF_TEST_SERVER not set: no Firebird server to test against";
    const auto colon = FAlias.find(':');
    ASSERT_NE(colon, std::string::npos) << "expected host:alias, got " << FAlias;
    FDirect.SetAliasName(FAlias);
    FDirect.Params = {"USER NAME=ROOT", "PASSWORD=581047"};
    Server("DELETE FROM CUPOM_IMPRESSORAS WHERE SERIE = 'PERDA01'");
    MainWindowTest::SetUp();
    FDados->Database1.SetAliasName(FAlias.substr(0, colon) + "/" + std::to_string(FRelay.Port()) +
                                   FAlias.substr(colon));
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    if (!FAlias.empty()) Server("DELETE FROM CUPOM_IMPRESSORAS WHERE SERIE = 'PERDA01'");
  }
  /// Runs sql on the server through a connection of its own, not the relay's;
  /// a selecting statement gives its first column.
  std::string Server(const std::string& sql) {
    TQuery query("direta");
    query.DatabaseName = "SERVIDOR_DIRETO";
    query.SQL.Add(sql);
    if (!sql.starts_with("SELECT")) {
      query.ExecSQL();
      return {};
    }
    query.Open();
    return query.Fields().front().AsString();
  }
  void Save() { Form().BitBtn2->click(); }

  std::string FAlias;
  TDatabase FDirect{"SERVIDOR_DIRETO"};
  TTcpRelay FRelay{3050};
};

}  // namespace

TEST_F(ServerLost, TheSaveWhileTheServerIsAwaySaysSoAndTheOneAfterItIsBackWorks) {
  Show();
  Form().serie->setText("9501");
  Form().nro_serie->setText("PERDA01");
  Form().nro_ordem->setText("0001");
  Form().nro_ECF->setText("001");
  const auto auxFile = AuxFilePath(FInstallation.Folder());

  FRelay.Cut();
  Save();
  ASSERT_EQ(FMessages.Messages.size(), 1u);
  EXPECT_EQ(FMessages.Messages[0].Kind, mkError);
  EXPECT_THAT(FMessages.Messages[0].Text,
              HasSubstr("O servidor do banco de dados não pode ser alcançado."_cp));
  EXPECT_FALSE(std::filesystem::exists(auxFile));
  EXPECT_EQ(Server("SELECT COUNT(*) FROM CUPOM_IMPRESSORAS WHERE SERIE = 'PERDA01'"), "0");
  EXPECT_TRUE(SaveEnabled());

  FMessages.Messages.clear();
  FRelay.Resume();
  Save();
  EXPECT_EQ(FMessages.Texts(), std::vector<std::string>{KRestart});
  EXPECT_EQ(Server("SELECT SERIE_INT FROM CUPOM_IMPRESSORAS WHERE SERIE = 'PERDA01'"), "9501");
  EXPECT_TRUE(std::filesystem::exists(auxFile));
}
