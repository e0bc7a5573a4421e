/*
 * Exercises TTable over CUPOM_IMPRESSORAS, seeded with three printers whose SERIE_INT order
 * differs from their insertion order. It covers opening, field lookup, Locate, Edit, Append, Post
 * and Delete, event hooks, filters, value checks, failed re-reads and the write log. Column walks
 * a dataset from First to Eof collecting one field. CountWhere opens a fresh filtered table, so
 * its count shows what the database holds rather than what the dataset under test has cached.
 */
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "util/Abort.h"
#include "util/Cp1252.h"
#include "util/SystemLog.h"

using namespace pdvconf;
using namespace pdvconf::test;

namespace {
// Inserted as SERIE_INT 0003, 0001, 0002. SERIE 'da0002' is lower case for the case-insensitive
// Locate, and two rows share LOJA 0001 for the filter test.
const char* KPrinters = R"SQL(
  INSERT INTO CUPOM_IMPRESSORAS (SERIE, SERIE_INT, LOJA, ECF, MODELO, VIAS) VALUES ('BE0001', '0003', '0001', '003', 'ecfBematech', 1);
  INSERT INTO CUPOM_IMPRESSORAS (SERIE, SERIE_INT, LOJA, ECF, MODELO, VIAS) VALUES ('da0002', '0001', '0001', '001', 'ecfDaruma', 2);
  INSERT INTO CUPOM_IMPRESSORAS (SERIE, SERIE_INT, LOJA, ECF, MODELO, VIAS) VALUES ('EP0003', '0002', '0002', '002', 'ecfEpson', 1);
)SQL";

class TableTest : public DataFixture {
 protected:
  TableTest() : DataFixture(KPrinters) {}

  // Leaves the dataset at Eof, so callers that read the current row afterwards call First first.
  std::vector<std::string> Column(TDataSet& table, const std::string& name) {
    std::vector<std::string> values;
    for (table.First(); !table.Eof(); table.Next()) values.push_back(table.FieldByName(name).AsString());
    return values;
  }

  // Returns the count as text so it compares directly with string literals; each call opens its
  // own table.
  std::string CountWhere(const std::string& condition) {
    auto table = PrinterTable();
    table->SetFilter(condition);
    table->SetFiltered(true);
    table->Open();
    return std::to_string(table->RecordCount());
  }
};
}  // namespace

TEST_F(TableTest, OpensOnFirstUseInIndexOrderWithTheDeclaredColumns) {
  auto table = PrinterTable();
  // Creating the table does not connect; only Open does.
  EXPECT_FALSE(Connection.Connected());
  table->Open();
  EXPECT_TRUE(Connection.Connected());
  // The rows come back as 0001, 0002, 0003 although they were inserted as 0003, 0001, 0002, so
  // reading follows SERIE_INT order.
  EXPECT_EQ(Column(*table, "SERIE_INT"), (std::vector<std::string>{"0001", "0002", "0003"}));
  // All 16 declared columns are present, including those the seed rows leave unset.
  EXPECT_EQ(table->Fields().size(), 16u);
  EXPECT_EQ(table->FieldByName("tipo").FieldName(), "tipo");  // names are found without regard to case
  table->First();
  // The first row is 'da0002' (SERIE_INT 0001), which was inserted without MARCA and with VIAS 2.
  EXPECT_TRUE(table->FieldByName("MARCA").IsNull());
  EXPECT_EQ(table->FieldByName("VIAS").AsInteger(), 2);
}

TEST_F(TableTest, AMissingDeclaredColumnOrTableFailsWithItsName) {
  auto table = PrinterTable();
  // Declares a column the table lacks; Open must name it in single quotes and leave the table
  // closed.
  table->FieldDefs.push_back({"AUX_CFOP", TFieldType::ftString, 5, false});
  try {
    table->Open();
    FAIL() << "opened without AUX_CFOP";
  } catch (const EDatabaseError& error) {
    EXPECT_NE(std::string(error.what()).find("'AUX_CFOP'"), std::string::npos) << error.what();
  }
  EXPECT_FALSE(table->Active());

  table->TableName = "NAO_EXISTE";
  EXPECT_THROW(table->Open(), EDatabaseError);
  table->TableName = "CUPOM_IMPRESSORAS; DROP TABLE AGENTE";
  EXPECT_THROW(table->Open(), EDatabaseError);
}

TEST_F(TableTest, LocateFindsByOneOrSeveralColumnsIgnoringCaseWhenAsked) {
  auto table = PrinterTable();
  table->Open();
  // Column names are separated by semicolons and the values follow the same order. CaseInsensitive
  // lets "DA0002" match the stored 'da0002'.
  EXPECT_TRUE(table->Locate("SERIE;LOJA;ECF",
                            {std::string("DA0002"), std::string("0001"), std::string("001")},
                            {.CaseInsensitive = true}));
  EXPECT_EQ(table->FieldByName("SERIE_INT").AsString(), "0001");
  table->Last();
  // Without the option, "DA0002" does not match 'da0002'.
  EXPECT_FALSE(
      table->Locate("SERIE;LOJA;ECF", {std::string("DA0002"), std::string("0001"), std::string("001")}));
  EXPECT_EQ(table->FieldByName("SERIE_INT").AsString(), "0003");  // no move when nothing matches
  // An int64 value 2 matches the row whose VIAS is 2.
  EXPECT_TRUE(table->Locate("VIAS", {std::int64_t{2}}));
  // An unknown column makes Locate throw rather than return false.
  EXPECT_THROW(table->Locate("NADA", {std::string("x")}), EDatabaseError);
}

TEST_F(TableTest, EditAndPostReachExactlyTheRowThatWasRead) {
  // Rows have no key: two identical rows must stay apart.
  Db.Run(
      "INSERT INTO CUPOM_IMPRESSORAS (SERIE, SERIE_INT) VALUES ('TWIN', '0009');"
      "INSERT INTO CUPOM_IMPRESSORAS (SERIE, SERIE_INT) VALUES ('TWIN', '0009');");
  auto table = PrinterTable();
  table->Open();
  // Last lands on a TWIN row, because 0009 sorts after 0003.
  table->Last();
  table->Edit();
  table->FieldByName("MARCA").SetAsString("BEMATECH");
  table->Post();
  EXPECT_EQ(table->State(), TDataSetState::dsBrowse);
  // Only one of the two identical rows got MARCA, so the update touched exactly the row that was
  // read.
  EXPECT_EQ(CountWhere("MARCA='BEMATECH'"), "1");
  // Delete removes the current, edited row; one TWIN remains and no BEMATECH.
  table->Delete();
  EXPECT_EQ(CountWhere("SERIE='TWIN'"), "1");
  EXPECT_EQ(CountWhere("MARCA='BEMATECH'"), "0");
}

TEST_F(TableTest, AppendPostsANewRowInIndexOrderAndBeforePostMayChangeFields) {
  auto table = PrinterTable();
  std::vector<std::string> events;
  table->BeforePost = [&](TDataSet& d) {
    events.push_back("BeforePost");
    // BeforePost runs before the write, so the CHAVE it sets here ("NOVA#") is stored with the
    // row.
    d.FieldByName("CHAVE").SetAsString(d.FieldByName("SERIE").AsString() + "#");
  };
  table->AfterPost = [&](TDataSet&) { events.push_back("AfterPost"); };
  table->Open();
  table->Append();
  table->FieldByName("SERIE").SetAsString("NOVA");
  table->FieldByName("SERIE_INT").SetAsString("0002");
  table->FieldByName("VIAS").SetAsString("3");
  table->Post();
  EXPECT_EQ(events, (std::vector<std::string>{"BeforePost", "AfterPost"}));
  EXPECT_EQ(table->FieldByName("SERIE").AsString(), "NOVA");  // the new row is the current one
  // In SERIE_INT order the rows are 0001, the seeded 0002, the new 0002 and 0003, numbered from 1,
  // so the new row is 3.
  EXPECT_EQ(table->RecNo(), 3);                               // after the other "0002"
  table->Refresh();
  EXPECT_TRUE(table->Locate("SERIE", {std::string("NOVA")}));
  EXPECT_EQ(table->FieldByName("CHAVE").AsString(), "NOVA#");
  EXPECT_EQ(table->FieldByName("VIAS").AsInteger(), 3);
}

TEST_F(TableTest, ASilentAbortOnNewRowLeavesNoRow) {
  auto table = PrinterTable();
  // Abort throws EAbort out of OnNewRecord. Append passes it on and leaves the table browsing with
  // no pending row.
  table->OnNewRecord = [](TDataSet&) { Abort(); };
  table->Open();
  EXPECT_THROW(table->Append(), EAbort);
  EXPECT_EQ(table->State(), TDataSetState::dsBrowse);
  table->Post();  // nothing pending
  // The condition holds for every row, so 3 means no row was added.
  EXPECT_EQ(CountWhere("SERIE_INT<>'x'"), "3");
}

TEST_F(TableTest, QuotesNullsAndEveryCp1252CharacterRoundTrip) {
  std::string text = "O'Brien \"x\" ";
  // Quotes and every byte from 0x80 to 0x9F test that values are written as data and stored
  // without conversion loss.
  for (int b = 0x80; b <= 0x9F; ++b) text += static_cast<char>(b);
  text += "ãçéõÁÇ"_cp;
  auto table = PrinterTable();
  table->Open();
  table->First();
  table->Edit();
  table->FieldByName("CHAVE").SetAsString(text);
  // Clear sets these fields to null; VIAS and DATA_SB are then read back as null.
  for (const char* name : {"MODELO", "PORTA", "VIAS", "DATA_SB", "BAIXADA"}) table->FieldByName(name).Clear();
  table->Post();
  // A second table reads from the database, not from the first one's cached row.
  auto again = PrinterTable();
  again->Open();
  ASSERT_TRUE(again->Locate("CHAVE", {text}));
  EXPECT_EQ(again->FieldByName("CHAVE").AsString(), text);
  EXPECT_TRUE(again->FieldByName("VIAS").IsNull());
  EXPECT_TRUE(again->FieldByName("DATA_SB").IsNull());
}

TEST_F(TableTest, AValueTheColumnCannotHoldIsRefusedInPortugueseBeforeTheDatabaseSeesIt) {
  auto table = PrinterTable();
  table->Open();
  table->First();
  table->Edit();
  table->FieldByName("MARCA").SetAsString("BEMATECH");
  // Each refused SetAsString throws EDatabaseError with the column name in double quotes. The two
  // VIAS numbers lie just beyond the INTEGER range of -2147483648 to 2147483647.
  const std::pair<const char*, const char*> refused[] = {
      {"LOJA", "12345"},        // LOJA holds 4 characters
      {"VIAS", "dois"},         // not a number
      {"VIAS", "99999999999"},  // beyond an INTEGER column
      {"VIAS", "-2147483649"},
  };
  for (const auto& [column, value] : refused) {
    SCOPED_TRACE(std::string(column) + "=" + value);
    try {
      table->FieldByName(column).SetAsString(value);
      ADD_FAILURE() << "accepted a value its column cannot hold";
    } catch (const EDatabaseError& error) {
      EXPECT_NE(std::string(error.what()).find(std::string("\"") + column + "\""), std::string::npos)
          << error.what();
    }
  }
  table->FieldByName("VIAS").SetAsString("2147483647");      // the largest that fits
  EXPECT_EQ(table->FieldByName("LOJA").AsString(), "0001");  // the refused value never reached the row
  table->Post();
  EXPECT_EQ(CountWhere("MARCA='BEMATECH' AND LOJA='0001' AND VIAS=2147483647"), "1");
}

TEST_F(TableTest, PostErrorHandlerAbortsSilentlyAndKeepsTheEdit) {
  auto table = PrinterTable();
  int calls = 0;
  // Setting daAbort turns the database error into a silent EAbort; the handler is called once per
  // failed post.
  table->OnPostError = [&](TDataSet&, EDatabaseError&, TDataAction& action) {
    ++calls;
    action = TDataAction::daAbort;
  };
  table->Open();
  table->Edit();
  table->FieldByName("ECF").SetAsString("999");
  Db.Run("UPDATE CUPOM_IMPRESSORAS SET MARCA = 'OUTRA';");  // changed by another user meanwhile
  EXPECT_THROW(table->Post(), EAbort);
  EXPECT_EQ(calls, 1);
  // The edit survives the refused post, and Cancel restores ECF 001, the first row's stored value.
  EXPECT_EQ(table->State(), TDataSetState::dsEdit);
  table->Cancel();
  EXPECT_EQ(table->FieldByName("ECF").AsString(), "001");
}

TEST_F(TableTest, FilterKeepsOnlyMatchingRowsAndMovingPostsPendingEdits) {
  auto table = PrinterTable();
  table->SetFilter("(LOJA='0001')");
  table->SetFiltered(true);
  table->Open();
  // The LOJA 0001 rows in SERIE_INT order are da0002 (0001) and then BE0001 (0003).
  EXPECT_EQ(Column(*table, "SERIE"), (std::vector<std::string>{"da0002", "BE0001"}));
  table->First();
  table->Edit();
  table->FieldByName("MARCA").SetAsString("DARUMA");
  table->Next();  // moving the current row posts the edit
  EXPECT_EQ(table->State(), TDataSetState::dsBrowse);
  // The fresh count shows that Next wrote the edit to the database.
  EXPECT_EQ(CountWhere("MARCA='DARUMA'"), "1");
  EXPECT_THROW(table->SetFilter("(LOJA='0002'"), EDatabaseError);  // a malformed filter changes nothing
  EXPECT_EQ(table->Filter(), "(LOJA='0001')");
  // The old filter is still in force, so 2 rows remain.
  EXPECT_EQ(table->RecordCount(), 2);
  table->SetFiltered(false);
  EXPECT_EQ(table->RecordCount(), 3);
}

TEST_F(TableTest, AReReadThatFailsPartWayKeepsTheOldRowsAndPosition) {
  // Another program stores a character that this connection's WIN1252
  // cannot carry; reading that row fails after the rows before it.
  Db.Run("CREATE TABLE NOTAS (ID INTEGER, TEXTO VARCHAR(10) CHARACTER SET UTF8);");
  Db.Run(
      "INSERT INTO NOTAS VALUES (1, 'A'); INSERT INTO NOTAS VALUES (2, 'B'); INSERT INTO NOTAS VALUES (3, "
      "'C');");
  const char* omega = "UPDATE NOTAS SET TEXTO = CAST(x'CEA9' AS VARCHAR(2) CHARACTER SET UTF8) WHERE ID = 2;";
  TTable notes("Notas");
  notes.DatabaseName = "DLLSISTEMA";
  notes.TableName = "NOTAS";
  notes.IndexFieldNames = "ID";
  notes.Open();
  // The table is positioned at row 3 before another writer changes row 2.
  notes.Last();
  Db.Run(omega);

  try {
    notes.Refresh();
    FAIL() << "read a character WIN1252 cannot hold";
  } catch (const EDatabaseError& error) {
    EXPECT_NE(std::string(error.what()).find("transliterate"), std::string::npos) << error.what();
  }
  // The failed Refresh keeps the earlier three rows, the position and the field values.
  EXPECT_TRUE(notes.Active());
  EXPECT_EQ(notes.RecordCount(), 3);
  EXPECT_EQ(notes.RecNo(), 3);
  EXPECT_EQ(notes.FieldByName("TEXTO").AsString(), "C");

  // An opening that fails part-way leaves the dataset closed and empty.
  TTable again("Notas");
  again.DatabaseName = "DLLSISTEMA";
  again.TableName = "NOTAS";
  // This Open reads the changed row 2 and fails.
  EXPECT_THROW(again.Open(), EDatabaseError);
  EXPECT_FALSE(again.Active());
  EXPECT_EQ(again.RecordCount(), 0);
  EXPECT_EQ(again.RecNo(), 0);
}

TEST_F(TableTest, TheLogHasEveryCommittedWriteWithItsValuesAndNoneThatWasRolledBack) {
  auto table = PrinterTable();
  table->Open();
  // The capture is created after Open, so it holds only the lines logged from here on.
  TLogCapture log;
  table->First();  // SERIE_INT 0001
  table->Edit();
  table->FieldByName("MARCA").SetAsString(std::string("Ação"_cp));
  table->FieldByName("VIAS").SetAsString("3");
  table->Post();
  // The line names the row by its SERIE_INT and lists each changed column with its old and new
  // values, writing null as "nulo".
  EXPECT_EQ(log.All(),
            "CUPOM_IMPRESSORAS (SERIE_INT \"0001\") alterada: VIAS \"2\" → \"3\", MARCA nulo → \"Ação\"\n");

  // Inside an explicit transaction a write is logged at the commit, and one
  // rolled back never is.
  TLogCapture inTransaction;
  Connection.StartTransaction();
  table->Append();
  table->FieldByName("SERIE").SetAsString("NEW1");
  table->FieldByName("SERIE_INT").SetAsString("0009");
  table->Post();
  // The Post inside the explicit transaction logs nothing until Commit.
  EXPECT_EQ(inTransaction.All(), "");
  Connection.Commit();
  EXPECT_EQ(inTransaction.All(), "CUPOM_IMPRESSORAS: linha incluída: SERIE \"NEW1\", SERIE_INT \"0009\"\n");

  TLogCapture rolledBack;
  Connection.StartTransaction();
  // The row deleted here is the one just committed; Rollback undoes it and no line is logged.
  table->Delete();
  Connection.Rollback();
  EXPECT_EQ(rolledBack.All(), "");
}
