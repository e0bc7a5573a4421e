/*
 * Reads and stores parameter rows by ORDEM in PARAMETROS_DIV and PARAMETROS_DIV2 through two table
 * objects set up once at construction. Each table's before-post handler applies the parameter
 * rules with the stored settings, so a Store is normalised exactly as a post from the grid. Find
 * and Store refresh an open table, or open a closed one, before reading.
 */
#include "workstation/ParameterAccess.h"

#include "data/DatabaseError.h"
#include "util/Cp1252.h"

namespace pdvconf {

TParameterAccess::TParameterAccess(TRegionalSettings settings) : FSettings(std::move(settings)) {
  for (const TParameterTable which : {ptDiv, ptDiv2}) {
    TTable& table = TableOf(which);
    SetUpParameterTable(table, which);
    // The handler captures this, so the object must outlive any post on its tables.
    table.BeforePost = [this, which](TDataSet& row) { ApplyParameterRules(row, which, FSettings); };
  }
}

TParameter TParameterAccess::Current(TTable& table, TParameterTable which) {
  return {which, table.FieldByName("ORDEM").AsString(), table.FieldByName("TIPO").AsString(),
          table.FieldByName("PARAMETRO").AsString(), table.FieldByName("VALOR").AsString()};
}

std::vector<TParameter> TParameterAccess::Find(const std::string& ordem) {
  std::vector<TParameter> found;
  // PARAMETROS_DIV is scanned first, so its matches come before PARAMETROS_DIV2's.
  for (const TParameterTable which : {ptDiv, ptDiv2}) {
    TTable& table = TableOf(which);
    table.Active() ? table.Refresh() : table.Open();
    for (table.First(); !table.Eof(); table.Next())
      if (table.FieldByName("ORDEM").AsString() == ordem) found.push_back(Current(table, which));
  }
  return found;
}

TParameter TParameterAccess::Store(TParameterTable which, const std::string& ordem,
                                   const std::string& valor) {
  TTable& table = TableOf(which);
  table.Active() ? table.Refresh() : table.Open();
  if (!table.Locate("ORDEM", {ordem}))
    throw EDatabaseError("Parâmetro "_cp + ordem + " não encontrado em "_cp + ParameterTableName(which) +
                         ".");
  table.Edit();
  // Any failure, including the before-post rule's EParameterValue, cancels the edit before
  // rethrowing, so the table is not left holding the refused value.
  try {
    table.FieldByName("VALOR").SetAsString(valor);
    table.Post();
  } catch (...) {
    table.Cancel();
    throw;
  }
  // Read after Post, so the result is the value as the rules stored it.
  return Current(table, which);
}

}  // namespace pdvconf
