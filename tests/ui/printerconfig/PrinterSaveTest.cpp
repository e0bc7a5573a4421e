/*
 * Drives the printer-configuration save against a database seeded with one other printer (DR02).
 * Each save is checked on the CUPOM_IMPRESSORAS row, the AGENTE setting and the auxiliary file
 * together. SetUp shows the window and fills the series, serial number, store and ECF, so every
 * test starts from a form ready to save, and Save clicks BitBtn2. A successful save reports only
 * the restart warning. Every refusal leaves the table and the auxiliary file untouched and the
 * save button enabled.
 */
#include <QCheckBox>

#include <filesystem>
#include <functional>

#include "auxfiles/AuxFile.h"
#include "support/TempDir.h"
#include "ui/printerconfig/MainWindowFixture.h"
#include "util/Cp1252.h"
#include "util/TextFile.h"
#include "util/Util.h"

using namespace pdvconf;
using namespace pdvconf::test;

namespace {

// Expected message texts, converted to CP1252 by the _cp literal to match the collected messages.
const std::string KRestart("URGENTE: Se você alterou as informações reinicie o programa."_cp);
const std::string KTaken(
    "Este número de série interno já foi usado para outra configuração de impressora, tente outro."_cp);

class PrinterSave : public MainWindowTest {
 protected:
  // By default a second printer (series 0002, serial DR02) exists, so a series number that is
  // already taken can be provoked.
  explicit PrinterSave(const std::string& sql = std::string(KInstallationAgente) +
                                                PrinterRow("0002", "DR02", "0001", "002"))
      : MainWindowTest(sql) {}

  // Show must come before Fill, since the edits are only filled on the shown form.
  void SetUp() override {
    MainWindowTest::SetUp();
    Show();
    Fill("0001", "BE01", "0001", "001");
  }
  void Fill(const QString& serie, const QString& nroSerie, const QString& loja, const QString& ecf) {
    Form().serie->setText(serie);
    Form().nro_serie->setText(nroSerie);
    Form().nro_ordem->setText(loja);
    Form().nro_ECF->setText(ecf);
  }
  void Save() { Form().BitBtn2->click(); }
  // Selects the row by ECF serial. BE01 is the default because SetUp fills it.
  std::string Row(const std::string& column, const std::string& serie = "BE01") {
    return Value("SELECT " + column + " FROM CUPOM_IMPRESSORAS WHERE SERIE='" + serie + "'");
  }
  std::vector<std::string> AuxLines() { return ReadTextLines(AuxFilePath(FInstallation.Folder())); }
};

}  // namespace

TEST_F(PrinterSave, FirstSaveWritesTheAuxFileTheNewRowAndTheFiscalMemorySetting) {
  Form().CheckBox2->setChecked(true);
  // Vias takes free text: the row stores only the number 2, while the auxiliary file keeps "2
  // vias".
  Form().vias->setText("2 vias");
  Save();
  EXPECT_EQ(FMessages.Texts(), std::vector<std::string>{KRestart});
  EXPECT_FALSE(SaveEnabled());
  EXPECT_FALSE(DiscardEnabled());
  const auto lines = AuxLines();
  ASSERT_EQ(lines.size(), 19u + 17u);  // the other printer's record; the new row arrives at the next rewrite
  EXPECT_EQ(lines[0], ScrambleByFirstChar("900150983CD24FB0D6963F7D28E17F72"));  // MD5 of "abc"
  EXPECT_EQ(lines[1], "1-");
  EXPECT_EQ(Unscramble(lines[5]), "2 vias");
  EXPECT_EQ(Row("VIAS"), "2");
  EXPECT_EQ(Row("SERIE_INT"), "0001");
  // CHAVE unscrambles to the serial, "ecf" and the model name joined.
  EXPECT_EQ(Unscramble(Row("CHAVE")), "BE01ecfBematech");
  // Checking CheckBox2 is what sets LEITURA_MF_AUTO to "S".
  EXPECT_EQ(Value("SELECT LEITURA_MF_AUTO FROM AGENTE"), "S");
  EXPECT_EQ(FWindow->Table1Tag, 0);
  // Table1 is read again after the save, so it now holds both printers.
  EXPECT_EQ(FWindow->Table1.RecordCount(), 2);
}

TEST_F(PrinterSave, SavingAgainEditsTheSameRowAndANewNumberMovesIt) {
  Save();
  Form().vias->setText("abc");
  Form().serie->setText("0005");
  Save();
  // Two rows, the other printer's and this one, show the second save updated the same row rather
  // than inserting one.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM CUPOM_IMPRESSORAS"), "2");
  EXPECT_EQ(Row("SERIE_INT"), "0005");
  // A vias text with no number stores 0 in the row but stays as typed in the auxiliary file.
  EXPECT_EQ(Row("VIAS"), "0");
  EXPECT_EQ(Unscramble(AuxLines()[5]), "abc");
}

TEST_F(PrinterSave, ValidationStopsAtTheFirstEmptyFieldInOrder) {
  struct TCase {
    // A member pointer lets one loop blank each edit in turn. Since the fields before it stay
    // filled, the array order is the validation order.
    QLineEdit* Ui::param_impr1::*Edit;
    const char* Message;
  };
  const TCase cases[] = {
      {&Ui::param_impr1::porta, "Favor definir uma porta válida."},
      {&Ui::param_impr1::serie, "Favor definir uma série válida."},
      {&Ui::param_impr1::nro_serie, "Favor definir uma série do ECF válida."},
      {&Ui::param_impr1::vias, "Favor definir uma quantidade de vias válida."},
      {&Ui::param_impr1::nro_ordem, "Favor definir um número de loja válido."},
      {&Ui::param_impr1::nro_ECF, "Favor definir um número de ecf válido."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Message);
    FMessages.Messages.clear();
    const QString kept = (Form().*c.Edit)->text();
    (Form().*c.Edit)->setText("   ");  // blanks only count as empty
    QWidget* const focused = QApplication::focusWidget();
    Save();
    EXPECT_EQ(FMessages.Texts(), std::vector<std::string>{Utf8ToCp1252(c.Message)});
    // Validation does not move the focus.
    EXPECT_EQ(QApplication::focusWidget(), focused);  // the message alone names the field
    EXPECT_TRUE(SaveEnabled());
    (Form().*c.Edit)->setText(kept);
  }
  FMessages.Messages.clear();
  // With every edit filled, an empty model selection is the last check left to fail.
  Form().combo->setCurrentIndex(-1);
  Save();
  EXPECT_EQ(FMessages.Texts(),
            std::vector<std::string>{std::string("Favor definir um modelo de ECF válido."_cp)});
  EXPECT_FALSE(std::filesystem::exists(AuxFilePath(FInstallation.Folder())));
  EXPECT_EQ(Value("SELECT COUNT(*) FROM CUPOM_IMPRESSORAS"), "1");
}

TEST_F(PrinterSave, NumberHeldByAnotherPrinterIsRefusedAsTheDatabaseComparesTexts) {
  // "dr02" differs in case from DR02, so the texts differ and it counts as another printer. That
  // makes series 0002 taken.
  Fill("0002", "dr02", "0001", "002");  // another case: another printer for the count
  Save();
  EXPECT_EQ(FMessages.Texts(), std::vector<std::string>{KTaken});
  EXPECT_TRUE(SaveEnabled());
  EXPECT_TRUE(Form().serie->hasFocus() || QApplication::focusWidget() == nullptr);
  EXPECT_FALSE(std::filesystem::exists(AuxFilePath(FInstallation.Folder())));
  FMessages.Messages.clear();
  // With the exact serial it is the same printer, which may keep its own series number.
  Fill("0002", "DR02", "0001", "002");  // the same printer keeps its own number
  Save();
  EXPECT_EQ(FMessages.Texts(), std::vector<std::string>{KRestart});
}

TEST_F(PrinterSave, QuotesSemicolonsAndAccentsAreSavedAsTyped) {
  // Quotes, semicolons and accents must reach the row and the file unchanged.
  Fill("0'1;", "SÉRIE'; --", "0001", "001");
  Form().porta->setText("COM1;'ã");
  Save();
  ASSERT_EQ(FMessages.Texts(), std::vector<std::string>{KRestart});
  const std::string serie(Utf8ToCp1252("SÉRIE'; --"));
  // Reads back with a bound parameter, in CP1252, so the quoted serial itself needs no escaping.
  TQuery query("probe");
  query.DatabaseName = "DLLSISTEMA";
  query.SQL.Add("SELECT PORTA, SERIE_INT FROM CUPOM_IMPRESSORAS WHERE SERIE = :s");
  query.ParamByName("s").SetAsString(serie);
  query.Open();
  ASSERT_FALSE(query.IsEmpty());
  EXPECT_EQ(query.FieldByName("PORTA").AsString(), Utf8ToCp1252("COM1;'ã"));
  EXPECT_EQ(query.FieldByName("SERIE_INT").AsString(), "0'1;");
  const auto lines = AuxLines();
  EXPECT_EQ(Unscramble(lines[2]), "0'1;");
  EXPECT_EQ(Unscramble(lines[7]), serie);
}

TEST_F(PrinterSave, MissingRequirementFileStopsTheFirstSaveBeforeAnythingIsWritten) {
  // Without this requirement file the first save fails with an error before writing anything.
  std::filesystem::remove(FInstallation.Folder() / "compartilhado" / "REQUISITO_IX_ANEXO_10.TXT");
  Save();
  ASSERT_EQ(FMessages.Messages.size(), 1u);
  EXPECT_EQ(FMessages.Messages[0].Kind, mkError);
  EXPECT_TRUE(SaveEnabled());  // nothing was written: the supervisor may save again
  EXPECT_FALSE(std::filesystem::exists(AuxFilePath(FInstallation.Folder())));
  EXPECT_EQ(Value("SELECT COUNT(*) FROM CUPOM_IMPRESSORAS"), "1");
}

TEST_F(PrinterSave, WhatTheDatabaseWouldRefuseStopsTheSaveBeforeAnythingIsWritten) {
  // Each case arranges a state the database would reject: vias beyond the INTEGER column, or no
  // AGENTE row. The message must name the field or the table.
  const std::vector<std::pair<std::function<void()>, std::string>> cases = {
      {[&] { Form().vias->setText("99999999999"); }, "\"Vias TEF\""},            // beyond the INTEGER column
      {[&] { FInstallation.Database().Run("DELETE FROM AGENTE;"); }, "AGENTE"},  // no company row
  };
  for (const auto& [arrange, named] : cases) {
    SCOPED_TRACE(named);
    FMessages.Messages.clear();
    // Vias is reset before arranging, so the first case's large number does not carry into the
    // second.
    Form().vias->setText("1");
    arrange();
    Save();
    ASSERT_EQ(FMessages.Messages.size(), 1u);
    EXPECT_NE(FMessages.Messages[0].Text.find(named), std::string::npos) << FMessages.Messages[0].Text;
    EXPECT_TRUE(SaveEnabled());
    EXPECT_FALSE(std::filesystem::exists(AuxFilePath(FInstallation.Folder())));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CUPOM_IMPRESSORAS"), "1");
    // Table1 must be back in browse after the refusal, with no edit left pending.
    EXPECT_EQ(FWindow->Table1.State(), TDataSetState::dsBrowse);
  }
}

TEST_F(PrinterSave, ARowChangedElsewhereSinceItWasReadIsNotOverwrittenAndIsShownAgain) {
  Save();
  ASSERT_EQ(FMessages.Texts(), std::vector<std::string>{KRestart});
  FMessages.Messages.clear();
  const auto path = AuxFilePath(FInstallation.Folder());
  // Kept so the check can show the file was not rewritten, byte for byte.
  const std::string fileBefore = ReadFileBytes(path);
  // Another workstation saves this printer meanwhile.
  FInstallation.Database().Run("UPDATE CUPOM_IMPRESSORAS SET PORTA = 'COM5' WHERE SERIE = 'BE01';");
  Form().porta->setText("COM3");
  Save();
  ASSERT_EQ(FMessages.Messages.size(), 1u);
  EXPECT_NE(FMessages.Messages[0].Text.find("outra estação"_cp), std::string::npos)
      << FMessages.Messages[0].Text;
  EXPECT_EQ(ReadFileBytes(path), fileBefore);  // neither the file
  EXPECT_EQ(Row("PORTA"), "COM5");             // nor the row was written
  // After the refusal Table1 shows the row as the other station left it.
  ASSERT_TRUE(FWindow->Table1.Locate("SERIE", {std::string("BE01")}));
  EXPECT_EQ(FWindow->Table1.FieldByName("PORTA").AsString(), "COM5");  // the current data, read again
  EXPECT_TRUE(SaveEnabled());
  FMessages.Messages.clear();
  // The form still holds COM3, so saving again over the data read afresh stores it.
  Save();  // saving again, over the current data, works
  EXPECT_EQ(FMessages.Texts(), std::vector<std::string>{KRestart});
  EXPECT_EQ(Row("PORTA"), "COM3");
  EXPECT_EQ(Unscramble(ReadTextLines(path)[3]), "COM3");
}
