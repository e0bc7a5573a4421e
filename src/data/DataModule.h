#pragma once
// The shared data module: the one connection every table and query of the
// system goes through (database name "DLLSISTEMA"), the schema upgrade that
// runs when it connects, the shared query objects, the translation of
// database errors into the user's messages, and the Enter key of data grids.

#include <string>

#include "data/DataSet.h"
#include "data/Database.h"
#include "data/Query.h"
#include "data/Table.h"

namespace pdvconf {

class IDataGrid;
class IMessageBox;

/// Cached updates are never applied by the system; the handler exists for
/// the datasets' update-error event all the same.
enum class TUpdateKind { ukModify, ukInsert, ukDelete };
enum class TUpdateAction { uaFail, uaAbort, uaSkip, uaRetry, uaApplied };

/// The user's message for a database error text.
std::string DatabaseErrorMessage(const std::string& text);

class TDados {
 public:
  explicit TDados(IMessageBox& messages);
  ~TDados();
  TDados(const TDados&) = delete;
  TDados& operator=(const TDados&) = delete;

  TDatabase Database1{"DLLSISTEMA"};
  TDatabase Database2{"DLLSISTEMA1"};
  TTable Agente{"Agente"};
  TQuery QueCon{"QueCon"};
  TQuery QUECON2{"QUECON2"};
  TQuery QUECON3{"QUECON3"};
  TQuery quecon4{"quecon4"};

  /// Creation handler: the stored aliases; opens nothing.
  void DataModuleCreate();
  /// Adds AGENTE.AUX_CFOP when the database lacks it.
  void Database1AfterConnect(TDatabase& database);
  bool FieldExists(const std::string& fieldName, const std::string& tableName);
  void ShowDatabaseError(const std::string& text);
  void AgenteDeleteError(TDataSet& dataSet, EDatabaseError& error, TDataAction& action);
  void AgenteUpdateError(TDataSet& dataSet, EDatabaseError& error, TUpdateKind kind, TUpdateAction& action);
  /// The Enter key in a grid that edits table.
  static void AdvanceGridOnEnter(IDataGrid& grid, TDataSet& table);

 private:
  IMessageBox& FMessages;
};

/// The one data module of the running program (set while it exists), for the
/// shared routines that use its queries.
extern TDados* Dados;

}  // namespace pdvconf
