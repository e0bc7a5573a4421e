/*
 * Tests the data module TDados: what its constructor sets on its two connections, how opening
 * Agente adds the AUX_CFOP column on the first connection and only checks for it afterwards, how
 * engine errors reach the user, and how AdvanceGridOnEnter moves a grid selection and edits or
 * posts rows. Most tests build a TTestDatabase first and point Database1 at its alias through
 * TDataModuleHarness, so the module's tables open on that database. Messages go to a
 * TMessageRecorder. Expected texts are compared after conversion to CP1252.
 */
#include "data/DataModule.h"

#include <gtest/gtest.h>

#include "data/DataGrid.h"
#include "data/DatabaseError.h"
#include "support/MessageRecorder.h"
#include "support/ProcessLocale.h"
#include "support/TestDatabase.h"
#include "util/Abort.h"
#include "util/Cp1252.h"

using namespace pdvconf;
using namespace pdvconf::test;

namespace {
// One AGENTE row with the two flag columns set. The write-error test later clears
// IMPR_AUTO_PROD_CAD as a required column.
const char* KAgenteRow =
    "INSERT INTO AGENTE (NOME, IMPR_AUTO_PROD_CAD, LEITURA_MF_AUTO) VALUES ('LOJA', 'N', 'N');";

/// The data module as start-up leaves it: the installation's alias set.
struct TDataModuleHarness {
  // Messages is declared before Module, so it is constructed first, and the module is handed a
  // recorder that already exists.
  explicit TDataModuleHarness(const std::string& alias) : Module(Messages) {
    // Only the alias is replaced. The user and password params set by the TDados constructor stay
    // as they are.
    Module.Database1.SetAliasName(alias);
  }
  TMessageRecorder Messages;
  TDados Module;
};
}  // namespace

// Constructing the module registers it as the global Dados and stores the aliases and login
// params, but opens no connection.
TEST(DataModule, CreationSetsTheStoredAliasesAndConnectsNothing) {
  TMessageRecorder messages;
  TDados module(messages);
  EXPECT_EQ(Dados, &module);
  EXPECT_EQ(module.Database1.AliasName(), "SISTEMA");
  EXPECT_EQ(module.Database2.AliasName(), "SISTEMA1");
  EXPECT_EQ(module.Database1.ParamValue("USER NAME"), "ROOT");
  EXPECT_EQ(module.Database1.ParamValue("PASSWORD"), "581047");
  EXPECT_FALSE(module.Database1.Connected());
}

TEST(DataModule, FirstConnectionAddsAuxCfopOnceAndThenAgenteOpens) {
  TTestDatabase db(KAgenteRow);
  {
    TDataModuleHarness first(db.Alias());
    first.Module.Agente.Open();
    // Lower-case names here and upper-case ones below both work, so FieldExists matches table and
    // column names whatever their case.
    EXPECT_TRUE(first.Module.FieldExists("aux_cfop", "agente"));
    EXPECT_EQ(first.Module.Agente.FieldByName("LEITURA_MF_AUTO").AsString(), "N");
    // The count covers every AGENTE column after the upgrade, AUX_CFOP included, so a change to
    // the test schema's AGENTE changes it.
    EXPECT_EQ(first.Module.Agente.Fields().size(), 77u);
  }
  // A name longer than any column name is simply not there.
  {
    TDataModuleHarness probe(db.Alias());
    EXPECT_FALSE(probe.Module.FieldExists(std::string(40, 'X'), "AGENTE"));
    // An overlong table name also gives false rather than an exception.
    EXPECT_FALSE(probe.Module.FieldExists("AUX_CFOP", std::string(300, 'A')));
  }
  // With the column there, a connection costs one catalogue query and no ALTER.
  TDataModuleHarness second(db.Alias());
  int catalogueQueries = 0;
  // Counts each opening of QUECON2, the catalogue query run while Database1 connects.
  second.Module.QUECON2.AfterOpen = [&](TDataSet&) { ++catalogueQueries; };
  second.Module.Agente.Open();
  EXPECT_EQ(catalogueQueries, 1);
  // QueCon's SQL stays empty, so no upgrade statement was written on this connection.
  EXPECT_TRUE(second.Module.QueCon.SQL.Lines().empty());
}

// The operating system's part of an engine message comes in the user's
// language and locale encoding; the message, a CP1252 text, must read it so.
TEST(DataModule, AnEngineMessageCarriesTheOperatingSystemsTextInCp1252) {
  // Switches the process locale for this scope. Without pt_BR installed the system text would not
  // be Portuguese, so the test is skipped.
  TProcessLocale portuguese("pt_BR.UTF-8");
  if (!portuguese.Active()) GTEST_SKIP() << "pt_BR.UTF-8 is not installed";
  // A path inside a folder that does not exist makes the engine fail with the operating system's
  // own no-such-file text.
  TDataModuleHarness harness("/pasta-que-nao-existe/banco.fdb");
  try {
    harness.Module.Agente.Open();
    ADD_FAILURE() << "opened";
  } catch (const EDatabaseError& e) {
    const std::string text = e.what();
    // _cp converts the UTF-8 literal to CP1252, so the message must carry the system text already
    // converted.
    EXPECT_NE(text.find("Arquivo ou diretório inexistente"_cp), std::string::npos) << text;
    // 0xC3 starts the UTF-8 form of letters such as ó. Finding it would mean the system text was
    // passed on unconverted.
    EXPECT_EQ(text.find("\xC3"), std::string::npos) << "UTF-8 left in: " << text;
  }
}

TEST(DataModule, AFailedUpgradeFailsTheOpeningAndIsTriedAgain) {
  TTestDatabase db;
  // Adding and then dropping AUX_CFOP leaves AGENTE without the column, so the module's
  // after-connect step has an upgrade to run.
  db.Run(
      "ALTER TABLE AGENTE ADD AUX_CFOP INTEGER; ALTER TABLE AGENTE DROP AUX_CFOP;"
      "CREATE TABLE TRAVA (X INTEGER);");
  TDataModuleHarness harness(db.Alias());
  // Runs the module's own step first and then throws, as a failing upgrade would. The throw must
  // come out of Agente.Open.
  harness.Module.Database1.AfterConnect = [&](TDatabase& d) {
    harness.Module.Database1AfterConnect(d);
    throw EDatabaseError("sem direitos");
  };
  EXPECT_THROW(harness.Module.Agente.Open(), EDatabaseError);
  // A connection whose after-connect step threw stays closed, so the next Open connects and tries
  // the upgrade again.
  EXPECT_FALSE(harness.Module.Database1.Connected());
}

// A raw engine message, and the UTF-8 text the user should see for it.
struct TErrorCase {
  const char* Text;
  const char* Shown;
};

class ShowDatabaseErrorCases : public testing::TestWithParam<TErrorCase> {};

// Each engine text must give exactly one message, equal to the expected text converted to CP1252.
TEST_P(ShowDatabaseErrorCases, ShowsTheTranslatedMessage) {
  TMessageRecorder messages;
  TDados module(messages);
  module.ShowDatabaseError(GetParam().Text);
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_EQ(messages.Texts()[0], Utf8ToCp1252(GetParam().Shown));
}

// Lock and deadlock lines, an edit conflict, a network failure and a string truncation each get a
// Portuguese explanation, some followed by the lines after the first. An untranslated message
// loses its first line when more lines follow, so "line\n" shows an empty text while a single line
// is shown unchanged. "Deadlock" with a capital D is not translated, so the match is
// case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Texts, ShowDatabaseErrorCases,
    testing::Values(
        TErrorCase{"lock conflict on no wait transaction\ndeadlock\nupdate conflicts",
                   "Algum usuário alterou/editou/apagou este registro.\rCancele a ação e tente novamente."},
        TErrorCase{"Couldn't perform the edit because another user changed the record.",
                   "Algum usuário alterou/editou/apagou este registro.\rCancele a ação e tente novamente."},
        TErrorCase{"Unable to complete network request\nconnection lost: password required for ROOT",
                   "O servidor do banco de dados não pode ser alcançado. Verifique a rede e se o servidor "
                   "Firebird está em execução, e tente de novo.\n\nconnection lost: "},
        TErrorCase{
            "arithmetic exception, numeric overflow, or string truncation\nstring right truncation\n"
            "expected length 4, actual 5",
            "Um valor é mais longo do que o campo aceita no banco de dados. Encurte o valor, ou pressione "
            "Esc para desfazer a alteração.\n\nstring right truncation\nexpected length 4, actual 5"},
        TErrorCase{"validation error\nfor column X\nvalue null", "for column X\nvalue null"},
        TErrorCase{"one line only", "one line only"}, TErrorCase{"line\n", ""},
        TErrorCase{"Deadlock with capital D", "Deadlock with capital D"}));

// A post the engine refuses is reported once through the recorder and then surfaces as the silent
// EAbort. Agente stays in edit with the change kept.
TEST(DataModule, AgenteWriteErrorsAreShownOnceAndAbandonedSilently) {
  TTestDatabase db(KAgenteRow);
  TDataModuleHarness harness(db.Alias());
  auto& agente = harness.Module.Agente;
  agente.Open();
  agente.Edit();
  agente.FieldByName("IMPR_AUTO_PROD_CAD").Clear();  // a required column
  EXPECT_THROW(agente.Post(), EAbort);
  ASSERT_EQ(harness.Messages.Texts().size(), 1u);
  EXPECT_NE(harness.Messages.Texts()[0].find("IMPR_AUTO_PROD_CAD"), std::string::npos);
  EXPECT_EQ(agente.State(), TDataSetState::dsEdit);
}

namespace {
/// A grid as the parameter pages have it: columns, a selection, some columns
/// read-only or hidden.
struct TGrid : IDataGrid {
  // Indexed by column number. ColumnCount comes from ReadOnly alone, so both vectors must have the
  // same length.
  std::vector<bool> ReadOnly, Visible;
  int Selected = 0;
  int ColumnCount() const override { return static_cast<int>(ReadOnly.size()); }
  int SelectedIndex() const override { return Selected; }
  void SetSelectedIndex(int index) override { Selected = index; }
  bool ColumnReadOnly(int index) const override { return ReadOnly[index]; }
  bool ColumnVisible(int index) const override { return Visible[index]; }
};

class GridEnterTest : public testing::Test {
 protected:
  // Db and Harness are declared before Table, so the test database and the module's connection
  // exist before Table.Open in this constructor runs.
  GridEnterTest()
      : Db("INSERT INTO PARAMETROS_DIV2 (ORDEM, TIPO, PARAMETRO, VALOR) VALUES ('1.04', 'I', 'Casas', '3');"),
        Harness(Db.Alias()) {
    Table.DatabaseName = "DLLSISTEMA";
    Table.TableName = "PARAMETROS_DIV2";
    Table.IndexFieldNames = "ORDEM;PARAMETRO";
    Table.Open();
    // ORDEM, PARAMETRO read-only, TIPO hidden, VALOR editable.
    Grid.ReadOnly = {true, false, true, false};
    Grid.Visible = {true, false, true, true};
  }
  TTestDatabase Db;
  TDataModuleHarness Harness;
  TTable Table{"Table3"};
  TGrid Grid;
};
}  // namespace

TEST_F(GridEnterTest, SkipsReadOnlyAndHiddenColumns) {
  Grid.Selected = 0;
  TDados::AdvanceGridOnEnter(Grid, Table);
  // Starting from 0, column 1 (hidden) and column 2 (read-only) are skipped, and the move stops at
  // 3, the next visible editable column.
  EXPECT_EQ(Grid.Selected, 3);
  EXPECT_EQ(Table.State(), TDataSetState::dsBrowse);  // stopped on an editable column
}

TEST_F(GridEnterTest, LastColumnEditsThenPostsAndReturnsToTheFirst) {
  Grid.Selected = 3;
  // Enter on the last editable column puts the row in edit and keeps the selection there. The
  // second Enter posts and wraps back to column 0.
  TDados::AdvanceGridOnEnter(Grid, Table);
  EXPECT_EQ(Table.State(), TDataSetState::dsEdit);
  EXPECT_EQ(Grid.Selected, 3);
  Table.FieldByName("VALOR").SetAsString("4");
  TDados::AdvanceGridOnEnter(Grid, Table);
  EXPECT_EQ(Table.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(Grid.Selected, 0);
  Table.Refresh();
  // Refresh rereads the row from the database, which shows the post stored "4".
  EXPECT_EQ(Table.FieldByName("VALOR").AsString(), "4");
}

TEST_F(GridEnterTest, ReachingTheLastColumnThroughSkippedOnesActsAtOnce) {
  // Columns 2 and 3 are now read-only, so moving on from column 1 runs past the last column. In
  // the same call that posts the pending insert and appends a new row.
  Grid.ReadOnly = {false, false, true, true};
  Grid.Selected = 1;
  Table.Append();
  Table.FieldByName("ORDEM").SetAsString("9.99");
  TDados::AdvanceGridOnEnter(Grid, Table);  // posts and appends a new row
  EXPECT_EQ(Table.State(), TDataSetState::dsInsert);
  Table.Cancel();
  // After the new row is cancelled, the 9.99 row is found, so the first insert was posted.
  EXPECT_TRUE(Table.Locate("ORDEM", {std::string("9.99")}));
}

TEST_F(GridEnterTest, AnEditThatFailsIsIgnoredSilently) {
  // The aborting BeforeEdit makes Edit raise EAbort. AdvanceGridOnEnter swallows it and leaves the
  // table browsing.
  Table.BeforeEdit = [](TDataSet&) { Abort(); };
  Grid.Selected = 3;
  EXPECT_NO_THROW(TDados::AdvanceGridOnEnter(Grid, Table));
  EXPECT_EQ(Table.State(), TDataSetState::dsBrowse);
}
