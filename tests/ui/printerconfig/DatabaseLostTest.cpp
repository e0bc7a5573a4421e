// The database connection lost while the main window is open:
// every action that needs it shows the database's message, writes nothing
// half-way, and the window still closes.

#include <filesystem>

#include "auxfiles/AuxFile.h"
#include "support/TempDir.h"
#include "ui/printerconfig/MainWindowFixture.h"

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

TEST_F(DatabaseLost, SaveAndCloseShowTheErrorAndLeaveTheAuxFileWhole) {
  WriteAuxFileHead({"0001", "COM1", "ecfBematech", "1", bmRetail, "BE01", "0001", "001", " "},
                   FInstallation.Folder());
  const std::string oldBytes = ReadFileBytes(AuxFilePath(FInstallation.Folder()));
  Show();
  EndWindowConnection();

  Form().porta->setText("COM9");
  Form().BitBtn2->click();
  ASSERT_EQ(FMessages.Messages.size(), 1u);
  EXPECT_EQ(FMessages.Messages[0].Kind, mkError);
  EXPECT_NE(FMessages.Messages[0].Text.find("shutdown"), std::string::npos) << FMessages.Messages[0].Text;
  EXPECT_EQ(ReadFileBytes(AuxFilePath(FInstallation.Folder())),
            oldBytes);  // the check stops the save before any write

  FMessages.Messages.clear();
  EXPECT_TRUE(FWindow->close());
  EXPECT_FALSE(FMessages.Messages.empty());
  EXPECT_EQ(ReadFileBytes(AuxFilePath(FInstallation.Folder())), oldBytes);
}
