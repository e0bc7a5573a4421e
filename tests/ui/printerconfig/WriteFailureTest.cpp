// A save or a close that cannot write the auxiliary file: the failure is
// shown, and the old file and the printer rows stay as they were.

#include <filesystem>

#include "auxfiles/AuxFile.h"
#include "support/ReadOnlyPath.h"
#include "support/TempDir.h"
#include "ui/printerconfig/MainWindowFixture.h"

using namespace pdvconf;
using namespace pdvconf::test;

namespace {

// Counting folder entries before and after shows whether a failed write left a temporary file
// behind.
std::size_t EntriesIn(const std::filesystem::path& folder) {
  return static_cast<std::size_t>(
      std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
}

class ReadOnlyInstallation : public MainWindowTest {
 protected:
  ReadOnlyInstallation()
      : MainWindowTest(std::string(KInstallationAgente) + PrinterRow("0002", "DR02", "0001", "002")) {}

  void SetUp() override {
    MainWindowTest::SetUp();
    // An earlier auxiliary file is written first, so a failed save has something to overwrite that
    // must survive byte for byte.
    WriteAuxFileHead({"0001", "COM1", "ecfBematech", "1", bmRetail, "BE01", "0001", "001", " "},
                     FInstallation.Folder());
    FOldBytes = ReadFileBytes(AuxFilePath(FInstallation.Folder()));
    FOldEntries = EntriesIn(FInstallation.Folder());
    // Show comes last, after the old file and the snapshots exist.
    Show();
  }
  /// The installation folder and the auxiliary file both refuse writing.
  void MakeReadOnly() {
    // The file is locked before the folder, and TearDown releases them in reverse order.
    FFile = std::make_unique<TReadOnlyPath>(AuxFilePath(FInstallation.Folder()));
    FFolder = std::make_unique<TReadOnlyPath>(FInstallation.Folder());
    // Holds fails when the lock does not take, for example when running as root, so the test is
    // skipped.
    if (!FFile->Holds() || !FFolder->Holds())
      GTEST_SKIP() << "this file system cannot refuse writing to root";
  }
  void TearDown() override {
    FFolder.reset();
    FFile.reset();
    MainWindowTest::TearDown();
  }
  void ExpectOldFilesIntact() {
    EXPECT_EQ(ReadFileBytes(AuxFilePath(FInstallation.Folder())), FOldBytes);
    EXPECT_EQ(EntriesIn(FInstallation.Folder()), FOldEntries);  // no temporary left behind
  }

  std::string FOldBytes;
  std::size_t FOldEntries = 0;
  std::unique_ptr<TReadOnlyPath> FFile;
  std::unique_ptr<TReadOnlyPath> FFolder;
};

}  // namespace

TEST_F(ReadOnlyInstallation, SaveShowsTheFailureAndWritesNeitherFileNorRow) {
  Form().porta->setText("COM9");
  Form().nro_serie->setText("BE99");
  MakeReadOnly();
  // GTEST_SKIP inside MakeReadOnly only returns from that helper, so the test must return itself.
  if (IsSkipped()) return;
  Form().BitBtn2->click();
  ASSERT_EQ(FMessages.Messages.size(), 1u);
  EXPECT_EQ(FMessages.Messages[0].Kind, mkError);
  EXPECT_NE(FMessages.Messages[0].Text.find("Arquivo_auxiliar.txt"), std::string::npos)
      << FMessages.Messages[0].Text;
  ExpectOldFilesIntact();
  // Only DR02 remains; the edited printer was not written as a row.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM CUPOM_IMPRESSORAS"), "1");
}

TEST_F(ReadOnlyInstallation, CloseShowsTheFailureKeepsTheOldFileAndStillCloses) {
  MakeReadOnly();
  if (IsSkipped()) return;
  // Close still succeeds after reporting the failed write.
  EXPECT_TRUE(FWindow->close());
  ASSERT_EQ(FMessages.Messages.size(), 1u);
  EXPECT_EQ(FMessages.Messages[0].Kind, mkError);
  ExpectOldFilesIntact();
}
