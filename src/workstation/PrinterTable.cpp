/*
 * Configures the CUPOM_IMPRESSORAS table and derives a printer row's CHAVE before each post.
 */
#include "workstation/PrinterTable.h"

#include "data/Table.h"
#include "data/TableLayouts.h"
#include "util/Util.h"

namespace pdvconf {

void SetUpPrinterTable(TTable& table) {
  table.TableName = "CUPOM_IMPRESSORAS";
  table.DatabaseName = "DLLSISTEMA";
  table.IndexFieldNames = "SERIE_INT";
  table.FieldDefs = CupomImpressorasFields();
}

void SetPrinterKey(TDataSet& row) {
  // SERIE and MODELO are read at post time, so both must be set before posting.
  row.FieldByName("CHAVE").SetAsString(
      Scramble(row.FieldByName("SERIE").AsString() + row.FieldByName("MODELO").AsString()));
}

}  // namespace pdvconf
