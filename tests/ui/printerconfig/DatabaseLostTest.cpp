// The database connection ended under the open main window (an
// administrator's cancel of every other attachment, a server restarted): the
// next action makes it again, with nothing lost and no restart. The server
// that stays away is tested against the real server (ServerLostTest).

#include <filesystem>

#include "auxfiles/AuxFile.h"
#include "support/TempDir.h"
#include "ui/printerconfig/MainWindowFixture.h"
#include "util/Cp1252.h"

using namespace pdvconf;
using namespace pdvconf::test;

namespace {

class DatabaseLost : public MainWindowTest {
 protected:
  DatabaseLost()
      : MainWindowTest(std::string(KInstallationAgente) + PrinterRow("0002", "DR02", "0001", "002")) {}

  /// What an administrator's cancel of every other attachment does (and a
  /// server that goes away): the window's connection ends under it.
  void EndWindowConnection() {
    FInstallation.Database().Run("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
  }
};

}  // namespace

TEST_F(DatabaseLost, TheSaveMakesTheConnectionAgainAndSaves) {
  WriteAuxFileHead({"0001", "COM1", "ecfBematech", "1", bmRetail, "BE01", "0001", "001", " "},
                   FInstallation.Folder());
  Show();
  EndWindowConnection();

  Form().porta->setText("COM9");
  Form().BitBtn2->click();
  EXPECT_EQ(FMessages.Texts(), std::vector<std::string>{std::string(
                                   "URGENTE: Se você alterou as informações reinicie o programa."_cp)});
  EXPECT_EQ(Value("SELECT PORTA FROM CUPOM_IMPRESSORAS WHERE SERIE = 'BE01'"), "COM9");
  TStationFields onFile;
  LoadAuxFile(onFile, FInstallation.Folder());
  EXPECT_EQ(onFile.Porta, "COM9");
}

TEST_F(DatabaseLost, TheWindowStillClosesWithoutAMessage) {
  Show();
  EndWindowConnection();
  EXPECT_TRUE(FWindow->close());
  EXPECT_EQ(FMessages.Texts(), std::vector<std::string>{});
}
