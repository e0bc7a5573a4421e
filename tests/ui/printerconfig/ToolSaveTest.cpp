// The support tool's "impressora gravar" against the window's "&Gravar":
// the same configuration saved on two copies of one installation gives the
// same auxiliary file (decoded: the keys are random) and the same rows.

#include <QProcess>

#include "auxfiles/AuxFile.h"
#include "support/DatabaseProbe.h"
#include "ui/printerconfig/MainWindowFixture.h"
#include "util/Cp1252.h"
#include "util/TextFile.h"
#include "util/Util.h"
#include "workstation/ChoiceLists.h"

using namespace pdvconf;
using namespace pdvconf::test;

namespace {

// One printer row (DR02), given to both installations so they start equal.
const std::string KSql = std::string(KInstallationAgente) + PrinterRow("0002", "DR02", "0001", "002");

class ToolSave : public MainWindowTest {
 protected:
  // The window saves into FInstallation; the tool is run against FCopy, a second installation
  // built from the same SQL.
  ToolSave() : MainWindowTest(KSql), FCopy(KSql) {}

  static std::vector<std::string> Decoded(const std::filesystem::path& folder) {
    std::vector<std::string> lines = ReadTextLines(AuxFilePath(folder));
    // Lines from index 2 on are unscrambled, because each save uses random keys and the raw bytes
    // differ. The first two lines are compared as they are.
    for (std::size_t i = 2; i < lines.size(); ++i) lines[i] = Unscramble(lines[i]);
    return lines;
  }

  TInstallation FCopy;
};

}  // namespace

TEST_F(ToolSave, TheToolAndTheWindowSaveTheSame) {
  Show();
  Form().serie->setText("0007");
  Form().combo->setCurrentText("ecfSweda");
  // The trailing space is part of the value; the tool receives "COM3 " too, so both must keep it
  // or both drop it.
  Form().porta->setText("COM3 ");
  Form().nro_serie->setText("SW0001");
  Form().vias->setText("3 vias");
  Form().nro_ordem->setText("0001");
  Form().nro_ECF->setText("003");
  Form().RadioButton2->setChecked(true);
  Form().ComboBox1->setCurrentText("gpTefDisc");
  Form().CheckBox2->setChecked(true);
  Form().BitBtn2->click();
  ASSERT_EQ(FMessages.Texts(), std::vector<std::string>{std::string(
                                   "URGENTE: Se você alterou as informações reinicie o programa."_cp)});

  QProcess tool;
  // The arguments mirror the form. The model is written as "ecfsweda" where the combo shows
  // "ecfSweda". "--modulo 2" stands with RadioButton2 and "--leitura-mf S" with CheckBox2.
  tool.start(PDVCONF_TOOL_PATH,
             {"impressora",   "gravar",    "--pasta",      QString::fromStdString(FCopy.Folder().string()),
              "--nr-conf",    "0007",      "--modelo",     "ecfsweda",
              "--porta",      "COM3 ",     "--serie",      "SW0001",
              "--vias",       "3 vias",    "--loja",       "0001",
              "--ecf",        "003",       "--modulo",     "2",
              "--modulo-tef", "gpTefDisc", "--leitura-mf", "S"});
  // Waits at most 60 s; a timeout fails here rather than comparing files that have not been
  // written.
  ASSERT_TRUE(tool.waitForFinished(60000));
  ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

  const auto fromWindow = Decoded(FInstallation.Folder());
  EXPECT_EQ(Decoded(FCopy.Folder()), fromWindow);
  EXPECT_EQ(fromWindow.at(6), "2");  // the module code, carried by the hidden button
  // The copy's database is opened under alias COPY with the installation user. Its printer rows
  // and setting must match those the window saved through DLLSISTEMA.
  TDatabase copy("COPY");
  copy.SetAliasName(FCopy.Alias());
  copy.Params = {std::string("USER NAME=") + KUser, std::string("PASSWORD=") + KPassword};
  EXPECT_EQ(PrinterRowsAndSetting("COPY"), PrinterRowsAndSetting("DLLSISTEMA"));
}

// Item order must match the shared lists index by index, not just as a set.
TEST_F(ToolSave, TheWindowOffersTheListsTheToolChecksAgainst) {
  ASSERT_EQ(Form().combo->count(), static_cast<int>(KEcfModels.size()));
  for (std::size_t i = 0; i < KEcfModels.size(); ++i)
    EXPECT_EQ(Form().combo->itemText(static_cast<int>(i)).toStdString(), KEcfModels[i]);
  ASSERT_EQ(Form().ComboBox1->count(), static_cast<int>(KTefModules.size()));
  for (std::size_t i = 0; i < KTefModules.size(); ++i)
    EXPECT_EQ(Form().ComboBox1->itemText(static_cast<int>(i)).toStdString(), KTefModules[i]);
}
