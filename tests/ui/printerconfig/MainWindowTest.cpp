/*
 * Exercises the printer configuration window over a temporary installation. The left column of
 * workstation fields comes from the auxiliary file or from defaults, and any change arms Save and
 * Discard. The grid over CUPOM_IMPRESSORAS edits in place, posts on row change, reports refused
 * posts, asks before deleting and limits what each column editor takes. Closing checks each
 * printer row's type, then its national code, and refuses with a warning at the first row that
 * lacks one. Otherwise the window closes, deactivates Table1 and rewrites the auxiliary file only
 * if one already exists.
 */
#include <QCheckBox>
#include <QRadioButton>

#include <filesystem>

#include "auxfiles/AuxFile.h"
#include "ui/printerconfig/MainWindowFixture.h"
#include "util/Abort.h"
#include "util/Cp1252.h"
#include "util/TextFile.h"
#include "util/Util.h"

using namespace pdvconf;
using namespace pdvconf::test;

namespace {

// Two printer rows for store 0001, 0001 and 0002, so the grid has a second row to move to.
const std::string KTwoPrinters = std::string(KInstallationAgente) +
                                 PrinterRow("0001", "BE01", "0001", "001") +
                                 PrinterRow("0002", "DR02", "0001", "002");

// Converted with _cp so they compare equal to the recorded warning texts.
const std::string KNoTypeWarning(
    "Clique sobre a impressora na tabela (dbgrid) e pressione <ENTER> para definir o tipo dela."_cp);
const std::string KNoCodeWarning(
    "Clique sobre a impressora na tabela (dbgrid) e pressione <ENTER> para definir o código nacional dela."_cp);

class MainWindowWithPrinters : public MainWindowTest {
 protected:
  MainWindowWithPrinters() : MainWindowTest(KTwoPrinters) {}
};

}  // namespace

TEST_F(MainWindowTest, ShowsDefaultsWithoutAuxFileAndKeepsButtonsOffWhenTheFlagIsNotS) {
  // With no auxiliary file the left column shows defaults. The base installation's flag is not S,
  // so the box is clear and both buttons stay off.
  Show();
  EXPECT_EQ(FWindow->windowTitle(), "Dados da Impressora Fiscal");
  EXPECT_EQ(FWindow->size(), QSize(938, 418));
  EXPECT_EQ(Form().PageControl1->currentIndex(), 0);
  EXPECT_EQ(Form().serie->text(), "0001");
  EXPECT_EQ(Form().porta->text(), "COM1");
  EXPECT_EQ(Form().combo->currentText(), "ecfBematech");
  EXPECT_EQ(Form().vias->text(), "1");
  EXPECT_TRUE(Form().RadioButton1->isChecked());
  EXPECT_FALSE(Form().RadioButton2->isVisible());
  EXPECT_FALSE(Form().CheckBox2->isChecked());
  EXPECT_FALSE(SaveEnabled());
  EXPECT_FALSE(DiscardEnabled());
  EXPECT_TRUE(FMessages.Messages.empty());
}

TEST_F(MainWindowTest, StoredFiscalMemoryFlagChecksTheBoxAndArmsBothButtons) {
  // Only the stored flag differs from the defaults, yet both buttons start armed.
  FInstallation.Database().Run("UPDATE AGENTE SET LEITURA_MF_AUTO = 'S';");
  Show();
  EXPECT_TRUE(Form().CheckBox2->isChecked());
  EXPECT_TRUE(SaveEnabled());
  EXPECT_TRUE(DiscardEnabled());
}

TEST_F(MainWindowTest, EveryKindOfChangeArmsBothButtons) {
  // One change for each kind of control: text edits, combo indexes, a radio click and a checkbox
  // click.
  const std::vector<std::function<void(Ui::param_impr1&)>> changes = {
      [](auto& f) { f.serie->setText("0002"); },    [](auto& f) { f.porta->setText("COM2"); },
      [](auto& f) { f.vias->setText("2"); },        [](auto& f) { f.nro_serie->setText("X"); },
      [](auto& f) { f.nro_ordem->setText("1"); },   [](auto& f) { f.nro_ECF->setText("1"); },
      [](auto& f) { f.combo->setCurrentIndex(3); }, [](auto& f) { f.ComboBox1->setCurrentIndex(2); },
      [](auto& f) { f.RadioButton1->click(); },     [](auto& f) { f.CheckBox2->click(); },
  };
  Show();
  for (std::size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(i);
    Form().BitBtn3->click();  // discard: both off again
    ASSERT_FALSE(SaveEnabled());
    changes[i](Form());
    EXPECT_TRUE(SaveEnabled());
    EXPECT_TRUE(DiscardEnabled());
  }
}

TEST_F(MainWindowWithPrinters, GridShowsEveryPrinterAndTheLabelsFollowTheCurrentRow) {
  Show();
  // Table1 and the grid follow each other both ways. RecNo counts from 1 while grid rows count
  // from 0, so grid row 0 is RecNo 1.
  auto* model = Form().DBGrid1->model();
  ASSERT_EQ(model->rowCount(), 2);
  ASSERT_EQ(model->columnCount(), 8);
  EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "NR.CONF");
  EXPECT_EQ(model->headerData(7, Qt::Horizontal).toString(), "BX");
  EXPECT_EQ(model->index(1, 3).data().toString(), "DR02");
  FWindow->Table1.Next();
  EXPECT_EQ(Form().DBGrid1->currentIndex().row(), 1);
  Form().DBGrid1->setCurrentIndex(model->index(0, 2));
  EXPECT_EQ(FWindow->Table1.RecNo(), 1);
  EXPECT_EQ(Form().DBTextCOD_NACIONAL->text(), "031801");
  EXPECT_EQ(Form().DBGrid1->toolTip(), "Pressione <ENTER> para digitar os demais dados da impressora.");
}

TEST_F(MainWindowWithPrinters, DoubleClickCopiesTheCurrentRowIntoTheLeftColumn) {
  Show();
  FWindow->Table1.Last();
  FWindow->DBGrid1DblClick();
  EXPECT_EQ(Form().serie->text(), "0002");
  EXPECT_EQ(Form().nro_serie->text(), "DR02");
  EXPECT_EQ(Form().combo->currentText(), "ecfDaruma");
  EXPECT_EQ(Form().porta->text(), "COM2");
  EXPECT_EQ(Form().nro_ECF->text(), "002");
  EXPECT_TRUE(SaveEnabled());
}

TEST_F(MainWindowTest, DoubleClickOnAnEmptyGridDoesNothingAndANewRowCannotBegin) {
  Show();
  FWindow->DBGrid1DblClick();
  EXPECT_FALSE(SaveEnabled());
  Form().DBGrid1->setFocus();
  QTest::keyClick(Form().DBGrid1, Qt::Key_Down);
  EXPECT_THROW(FWindow->Table1.Edit(), EAbort);  // an empty table would start a row: refused silently
  EXPECT_EQ(FWindow->Table1.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(FWindow->Table1.RecordCount(), 0);
  EXPECT_TRUE(FMessages.Messages.empty());
}

TEST_F(MainWindowWithPrinters, GridEditsInPlacePostsOnRowChangeAndSetsTheKey) {
  Show();
  // Pressing Down with an editor open commits it and posts the row. The post also sets CHAVE to
  // the serie plus the row's model, which here gives BE01ecfDaruma.
  auto* grid = Form().DBGrid1;
  auto* model = grid->model();
  grid->setCurrentIndex(model->index(0, 2));
  grid->edit(model->index(0, 2));
  QTest::keyClicks(QApplication::focusWidget(), "COM9");
  QTest::keyClick(grid, Qt::Key_Down);  // the open editor is committed, the row posted
  EXPECT_EQ(FWindow->Table1.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(Value("SELECT PORTA FROM CUPOM_IMPRESSORAS WHERE SERIE='BE01'"), "COM9");
  EXPECT_EQ(Unscramble(Value("SELECT CHAVE FROM CUPOM_IMPRESSORAS WHERE SERIE='BE01'")), "BE01ecfDaruma");
  QTest::keyClick(grid, Qt::Key_Down);  // below the last row: no new row
  EXPECT_EQ(model->rowCount(), 2);
}

TEST_F(MainWindowWithPrinters, RefusedPostSaysWhatToDoInPortugueseAndKeepsWhatWasTyped) {
  Show();
  auto* grid = Form().DBGrid1;
  auto* model = grid->model();
  ASSERT_TRUE(model->setData(model->index(0, 2), "COM7"));
  // A change made under the window, here MARCA on every row, makes the post fail. The window must
  // report in Portuguese with the engine's text appended and keep the row in edit with COM7. Esc
  // then cancels back to the stored COM2.
  FInstallation.Database().Run("UPDATE CUPOM_IMPRESSORAS SET MARCA = 'OUTRA';");  // another workstation
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Down);
  ASSERT_EQ(FMessages.Messages.size(), 1u);
  const std::string& shown = FMessages.Messages[0].Text;
  EXPECT_NE(shown.find(Utf8ToCp1252("Pressione Esc")), std::string::npos) << shown;
  EXPECT_NE(shown.find("another user"), std::string::npos) << shown;  // the engine's text, for support
  EXPECT_EQ(FWindow->Table1.State(), TDataSetState::dsEdit);
  EXPECT_EQ(grid->currentIndex().row(), 0);  // the highlight stays on the row the dataset edits
  EXPECT_EQ(FWindow->Table1.RecNo(), 1);
  EXPECT_EQ(model->index(0, 2).data().toString(), "COM7");
  QTest::keyClick(grid, Qt::Key_Escape);  // undoes the edit
  EXPECT_EQ(FWindow->Table1.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(model->index(0, 2).data().toString(), "COM2");
}

TEST_F(MainWindowWithPrinters, CellEditorsTakeOnlyWhatTheirColumnHolds) {
  Show();
  auto* grid = Form().DBGrid1;
  auto* model = grid->model();
  grid->setFocus();
  // The first key goes to the grid and opens the editor. CommitEditor's result tells whether the
  // value was accepted.
  const auto typeInto = [&](int column, const char* keys) {
    grid->setCurrentIndex(model->index(0, column));
    QTest::keyClick(grid, keys[0]);  // the first key opens the editor, the rest go to it
    QTest::keyClicks(QApplication::focusWidget(), keys + 1);
    return grid->CommitEditor();
  };
  EXPECT_TRUE(typeInto(0, "123456"));  // NR.CONF holds 4 characters
  EXPECT_EQ(model->index(0, 0).data().toString(), "1234");
  EXPECT_TRUE(typeInto(4, "1a2b"));  // VIAS takes digits only
  EXPECT_EQ(model->index(0, 4).data().toString(), "12");
  EXPECT_TRUE(FMessages.Messages.empty());
  // 9999999999 is beyond an INTEGER column, so the commit fails with one message naming VIAS, and
  // the cell keeps 12.
  EXPECT_FALSE(typeInto(4, "9999999999"));  // beyond an INTEGER column
  ASSERT_EQ(FMessages.Messages.size(), 1u);
  EXPECT_NE(FMessages.Messages[0].Text.find("\"VIAS\""), std::string::npos) << FMessages.Messages[0].Text;
  EXPECT_EQ(model->index(0, 4).data().toString(), "12");
}

TEST_F(MainWindowWithPrinters, DeleteCommandAsksAndDeletesOnlyWhenTheUserAgrees) {
  Show();
  auto* grid = Form().DBGrid1;
  grid->setFocus();
  // Ctrl+Delete asks first. A refusal keeps both rows, and agreement deletes one from the database
  // as well. Each press records a question.
  FMessages.Answer = false;
  QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(FWindow->Table1.RecordCount(), 2);
  FMessages.Answer = true;
  QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(FWindow->Table1.RecordCount(), 1);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM CUPOM_IMPRESSORAS"), "1");
  ASSERT_EQ(FMessages.Messages.size(), 2u);
  EXPECT_EQ(FMessages.Messages[0].Kind, mkQuestion);
}

struct TCloseCase {
  const char* Name;
  std::string Tipo, Code;
  std::string Warning;  // empty: the window closes
};

class MainWindowClose : public MainWindowTest, public testing::WithParamInterface<TCloseCase> {
 protected:
  // Only the second printer's tipo and national code vary. The first printer's row is always
  // complete.
  MainWindowClose()
      : MainWindowTest(std::string(KInstallationAgente) + PrinterRow("0001", "BE01", "0001", "001") +
                       PrinterRow("0002", "DR02", "0001", "002", GetParam().Tipo, GetParam().Code)) {}
};

TEST_P(MainWindowClose, WalksEveryPrinterForTypeThenNationalCode) {
  Show();
  // A two-space type passes, while an empty or NULL type fails. The type is checked before the
  // code, so EmptyType, where both are empty, gives the type warning.
  const bool closed = FWindow->close();
  if (GetParam().Warning.empty()) {
    EXPECT_TRUE(closed);
    EXPECT_TRUE(FMessages.Messages.empty()) << FMessages.Texts()[0];
    EXPECT_FALSE(FWindow->Table1.Active());
  } else {
    EXPECT_FALSE(closed);
    ASSERT_EQ(FMessages.Messages.size(), 1u);
    EXPECT_EQ(FMessages.Messages[0], (TRecordedMessage{mkWarning, GetParam().Warning}));
    EXPECT_TRUE(FWindow->Table1.Active());
    EXPECT_EQ(FWindow->Table1.RecNo(), 2);  // the offending row stays current
    EXPECT_EQ(Form().DBGrid1->currentIndex().row(), 1);
  }
  // Nothing was ever saved here: no auxiliary file is made up at close.
  EXPECT_FALSE(std::filesystem::exists(AuxFilePath(FInstallation.Folder())));
}

// Each case's Name field becomes its test name.
INSTANTIATE_TEST_SUITE_P(Cases, MainWindowClose,
                         testing::Values(TCloseCase{"Complete", "'ECF-IF'", "'1'", ""},
                                         TCloseCase{"BlankType", "'  '", "'1'", ""},
                                         TCloseCase{"EmptyType", "''", "''", KNoTypeWarning},
                                         TCloseCase{"NullType", "NULL", "'1'", KNoTypeWarning},
                                         TCloseCase{"EmptyCode", "'ECF-IF'", "''", KNoCodeWarning}),
                         [](const testing::TestParamInfo<TCloseCase>& c) {
                           return std::string(c.param.Name);
                         });

TEST_F(MainWindowWithPrinters, DiscardReloadsTheLeftColumnFromTheAuxFile) {
  // Loading must reproduce every stored field, and bmFuelStation checks RadioButton2. Discard
  // after a change reloads the same values and turns both buttons off.
  TStationFields stored{"0002", "COM7", "ecfSweda", "3", bmFuelStation, "SW1", "0001", "009", "gpTefDisc"};
  WriteAuxFileHead(stored, FInstallation.Folder());
  Show();
  EXPECT_EQ(FWindow->StationFields(), stored);
  EXPECT_TRUE(Form().RadioButton2->isChecked());
  Form().porta->setText("COM1");
  Form().BitBtn3->click();
  EXPECT_EQ(FWindow->StationFields(), stored);
  EXPECT_FALSE(SaveEnabled());
  EXPECT_FALSE(DiscardEnabled());
}

TEST_F(MainWindowWithPrinters, ClosingRewritesAnExistingAuxFile) {
  // The file exists before the window opens, which is what makes closing rewrite it.
  WriteAuxFileHead({"0001", "COM1", "ecfBematech", "1", bmRetail, "BE01", "0001", "001", " "},
                   FInstallation.Folder());
  Show();
  ASSERT_TRUE(FWindow->close());
  const auto lines = ReadTextLines(AuxFilePath(FInstallation.Folder()));
  EXPECT_EQ(lines.size(), 19u + 17u);  // this workstation, then the other printer
}

// A database path that names nothing: showing the window reports exactly one error, and closing
// still succeeds.
TEST(MainWindowAlias, AnAliasThatNamesNothingShowsTheErrorAndTheWindowStillCloses) {
  TMessageRecorder messages;
  TDados dados(messages);
  dados.Database1.SetAliasName("/nao/existe/BANCO.FDB");
  Tparam_impr1 window(dados, messages);
  window.show();
  ASSERT_EQ(messages.Messages.size(), 1u);
  EXPECT_EQ(messages.Messages[0].Kind, mkError);
  EXPECT_TRUE(window.close());
}
