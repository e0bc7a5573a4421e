#pragma once
// A table-level fixture: a fresh database with the suite's tables and a
// connection registered under "DLLSISTEMA", as the program has it.

#include <gtest/gtest.h>

#include "data/Database.h"
#include "data/Table.h"
#include "data/TableLayouts.h"
#include "support/TestDatabase.h"

namespace pdvconf::test {

class DataFixture : public testing::Test {
 protected:
  explicit DataFixture(const std::string& extraSql = "") : Db(extraSql) {
    Connection.SetAliasName(Db.Alias());
    Connection.Params = {"USER NAME=ROOT", "PASSWORD=581047"};
  }

  /// Table1 of the main window: the printers in configuration-number order.
  std::unique_ptr<TTable> PrinterTable(const std::string& databaseName = "DLLSISTEMA") {
    auto table = std::make_unique<TTable>("Table1");
    table->DatabaseName = databaseName;
    table->TableName = "CUPOM_IMPRESSORAS";
    table->IndexFieldNames = "SERIE_INT";
    table->FieldDefs = CupomImpressorasFields();
    return table;
  }

  TTestDatabase Db;
  TDatabase Connection{"DLLSISTEMA"};
};

}  // namespace pdvconf::test
