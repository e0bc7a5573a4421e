#pragma once
// The parameter tables as the main window's pages edit them: the seven rows
// of PARAMETROS_DIV that the "Parametros Exclusivos" page shows, and every
// row of PARAMETROS_DIV2. Only values are edited, and each is normalised by
// its row's type before it is stored.

namespace pdvconf {

class TDataSet;
class TTable;
struct TRegionalSettings;

enum TParameterTable {
  ptDiv,   // PARAMETROS_DIV, the page's seven rows
  ptDiv2,  // PARAMETROS_DIV2, every row
};

/// The table's name in the database.
const char* ParameterTableName(TParameterTable which);

/// Points table at which on the shared connection, ordered by ORDEM and then
/// PARAMETRO, filtered to the page's rows for PARAMETROS_DIV. Its handlers
/// are left to the owner.
void SetUpParameterTable(TTable& table, TParameterTable which);

/// The before-post rules of a row of which: VALOR by the row's TIPO ("N" a
/// formatted number, "I" a whole number, any other as typed), then, in
/// PARAMETROS_DIV, the rule of the account parameter "2.42". A value its type
/// cannot store throws EParameterValue and the row stays in edit.
void ApplyParameterRules(TDataSet& row, TParameterTable which, const TRegionalSettings& settings);

}  // namespace pdvconf
