/*
 * Configures the two parameter tables on the DLLSISTEMA connection and holds the before-post
 * normalisation both share. Only PARAMETROS_DIV is filtered, to seven fixed ORDEM values.
 * PARAMETROS_DIV2 shows every row.
 */
#include "workstation/ParameterTables.h"

#include "data/Table.h"
#include "data/TableLayouts.h"
#include "util/ParameterRules.h"

namespace pdvconf {

namespace {
constexpr const char* KDivFilter =
    "(ORDEM='2.55')OR(ORDEM='2.40')OR(ORDEM='2.42')OR(ORDEM='2.44')OR(ORDEM='2.46')OR(ORDEM='2.48')OR(ORDEM='"
    "3.25')";
}  // namespace

const char* ParameterTableName(TParameterTable which) {
  return which == ptDiv ? "PARAMETROS_DIV" : "PARAMETROS_DIV2";
}

void SetUpParameterTable(TTable& table, TParameterTable which) {
  table.TableName = ParameterTableName(which);
  table.DatabaseName = "DLLSISTEMA";
  table.IndexFieldNames = "ORDEM;PARAMETRO";
  table.FieldDefs = ParametrosFields();
  if (which == ptDiv) {
    table.SetFilter(KDivFilter);
    table.SetFiltered(true);
  }
}

void ApplyParameterRules(TDataSet& row, TParameterTable which, const TRegionalSettings& settings) {
  TField& valor = row.FieldByName("VALOR");
  // VALOR's column size goes to the type rule with the row's TIPO.
  std::string stored = ApplyParameterType(row.FieldByName("TIPO").AsString(), valor.AsString(), settings,
                                          static_cast<std::size_t>(valor.Size()));
  // The account rule sees the already type-normalised text, and only for PARAMETROS_DIV.
  if (which == ptDiv) stored = ApplyAccountRule(row.FieldByName("ORDEM").AsString(), stored);
  // A value the rules keep is left alone, so an empty one stays empty.
  if (stored != valor.AsString()) valor.SetAsString(stored);
}

}  // namespace pdvconf
