/*
 * Sets up both connections and the shared datasets, and turns database error texts into the user's
 * messages. The constructor gives every dataset its database name and error handlers, publishes
 * the module in Dados, then applies the stored aliases; each time Database1 connects, its handler
 * uses FieldExists to add a missing column.
 */
#include "data/DataModule.h"

#include "data/DataGrid.h"
#include "data/DatabaseRefusal.h"
#include "data/TableLayouts.h"
#include "data/TextCase.h"
#include "util/Abort.h"
#include "util/Cp1252.h"
#include "util/MessageBox.h"

namespace pdvconf {

TDados* Dados = nullptr;

namespace {
constexpr const char* KDatabasePassword = "581047";
}

std::string DatabaseErrorMessage(const std::string& text) {
  // Lock conflicts get one fixed message in place of the engine's text.
  if (text.find("another user") != std::string::npos || text.find("deadlock") != std::string::npos)
    return std::string("Algum usuário alterou/editou/apagou este registro."_cp) + "\r" +
           "Cancele a ação e tente novamente."_cp;
  std::string message = text;
  const auto lineFeed = message.find('\n');
  // Only the text after the first line feed is kept: "a\nb\nc" becomes "b\nc".
  if (lineFeed != std::string::npos) message.erase(0, lineFeed + 1);
  const auto password = message.find("password required");
  // Everything from "password required" to the end is dropped.
  if (password != std::string::npos) message.erase(password);
  // A refusal the user can act on is explained in Portuguese; what the
  // engine said stays below it, for support.
  const std::string_view explanation = RefusalExplanation(text);
  if (explanation.empty()) return message;
  return std::string(explanation) + "\n\n" + message;
}

TDados::TDados(IMessageBox& messages) : FMessages(messages) {
  for (TDatabase* database : {&Database1, &Database2}) {
    database->LoginPrompt = false;
    database->Params = {"USER NAME=ROOT", std::string("PASSWORD=") + KDatabasePassword};
  }
  // This alias is replaced by DataModuleCreate at the end of the constructor.
  Database1.SetAliasName("VeltrixCupom");
  Database1.AfterConnect = [this](TDatabase& database) { Database1AfterConnect(database); };

  Agente.TableName = "AGENTE";
  Agente.FieldDefs = AgenteFields();
  const auto onError = [this](TDataSet& d, EDatabaseError& e, TDataAction& a) { AgenteDeleteError(d, e, a); };
  // One handler serves edit, post and delete errors of all five datasets; because it sets daAbort,
  // each such error ends silently after its message.
  for (TDataSet* dataSet : std::initializer_list<TDataSet*>{&Agente, &QueCon, &QUECON2, &QUECON3, &quecon4}) {
    dataSet->DatabaseName = "DLLSISTEMA";
    dataSet->OnEditError = dataSet->OnPostError = dataSet->OnDeleteError = onError;
  }
  Dados = this;
  DataModuleCreate();
}

TDados::~TDados() {
  if (Dados == this) Dados = nullptr;
}

void TDados::DataModuleCreate() {
  Database1.SetAliasName("SISTEMA");
  Database2.SetAliasName("SISTEMA1");
}

void TDados::Database1AfterConnect(TDatabase&) {
  if (FieldExists("AUX_CFOP", "AGENTE")) return;
  QueCon.Close();
  QueCon.DatabaseName = Database1.DatabaseName();
  QueCon.SQL.Clear();
  QueCon.SQL.Add("ALTER TABLE AGENTE add AUX_CFOP Varchar(5);");
  try {
    QueCon.ExecSQL();
  } catch (const EDatabaseError&) {
    // Another workstation connecting at the same moment added it first.
    if (!FieldExists("AUX_CFOP", "AGENTE")) throw;
  }
}

bool TDados::FieldExists(const std::string& fieldName, const std::string& tableName) {
  QUECON2.Close();
  QUECON2.DatabaseName = Database1.DatabaseName();
  QUECON2.SQL.Clear();
  // The names go in as parameters: they are values, never statement text.
  // Cast to a text as long as any name, so that a name longer than the
  // catalogue's columns finds nothing instead of overflowing a parameter
  // typed after them.
  QUECON2.SQL.Add(
      "SELECT COUNT(*) CT FROM RDB$RELATION_FIELDS"
      " where RDB$FIELD_NAME=cast(:FIELD_NAME as varchar(32765))"
      " AND RDB$RELATION_NAME=cast(:TABLE_NAME as varchar(32765))");
  // The catalogue holds unquoted identifiers in upper case, so upper-casing lets "agente" find
  // AGENTE.
  QUECON2.ParamByName("FIELD_NAME").SetAsString(UpperCp1252(fieldName));
  QUECON2.ParamByName("TABLE_NAME").SetAsString(UpperCp1252(tableName));
  QUECON2.Open();
  const auto count = QUECON2.FieldByName("CT").AsInteger();
  QUECON2.Close();
  return count > 0;
}

void TDados::ShowDatabaseError(const std::string& text) {
  FMessages.ShowMessage(DatabaseErrorMessage(text));
}

void TDados::AgenteDeleteError(TDataSet&, EDatabaseError& error, TDataAction& action) {
  ShowDatabaseError(error.what());
  // daAbort makes RunGuarded raise the silent abort in place of the error, so the user sees only
  // this message.
  action = TDataAction::daAbort;
}

void TDados::AgenteUpdateError(TDataSet&, EDatabaseError& error, TUpdateKind, TUpdateAction& action) {
  ShowDatabaseError(error.what());
  action = TUpdateAction::uaAbort;
}

void TDados::AdvanceGridOnEnter(IDataGrid& grid, TDataSet& table) {
  // Moves right to the next editable, visible column: with three columns, column 0 selected and
  // column 1 read-only, the selection passes 1 and stops at 2.
  const int last = grid.ColumnCount() - 1;
  while (grid.SelectedIndex() < last) {
    const int next = grid.SelectedIndex() + 1;
    grid.SetSelectedIndex(next);
    if (!grid.ColumnReadOnly(next) && grid.ColumnVisible(next)) return;
  }
  // Reached only when no editable visible column followed; the selection is then on the last
  // column, whatever its kind.
  switch (table.State()) {
    case TDataSetState::dsBrowse:
      try {
        table.Edit();
      } catch (...) {
        // A row that cannot be edited simply stays as it is.
      }
      break;
    case TDataSetState::dsEdit:
      table.Post();
      grid.SetSelectedIndex(0);
      break;
    case TDataSetState::dsInsert:
      table.Post();
      // The posted row is followed at once by a new empty row, so Enter keeps adding rows.
      table.Append();
      break;
    default:
      break;
  }
}

}  // namespace pdvconf
