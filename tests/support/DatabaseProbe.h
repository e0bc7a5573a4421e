#pragma once
// What a test reads back from the database to check a save, through a
// connection the program has registered ("DLLSISTEMA", or a copy's).

#include <string>

#include "data/Query.h"
#include "util/Util.h"

namespace pdvconf::test {

/// The first column of the first row of sql, or "<nenhuma linha>".
inline std::string FirstValue(const std::string& sql, const std::string& connection = "DLLSISTEMA") {
  TQuery query("probe");
  query.DatabaseName = connection;
  query.SQL.Add(sql);
  query.Open();
  return query.IsEmpty() ? std::string("<nenhuma linha>") : query.Fields()[0].AsString();
}

/// Every column of every printer row, CHAVE decoded, one row a line, and
/// AGENTE's fiscal-memory setting last.
inline std::string PrinterRowsAndSetting(const std::string& connection = "DLLSISTEMA") {
  TQuery query("probe");
  query.DatabaseName = connection;
  query.SQL.Add("SELECT * FROM CUPOM_IMPRESSORAS ORDER BY SERIE_INT");
  query.Open();
  std::string rows;
  for (; !query.Eof(); query.Next()) {
    for (const auto& field : query.Fields())
      rows += field.FieldName() + "=" +
              (field.FieldName() == "CHAVE" ? Unscramble(field.AsString()) : field.AsString()) + ";";
    rows += "\n";
  }
  return rows + "LEITURA_MF_AUTO=" + FirstValue("SELECT LEITURA_MF_AUTO FROM AGENTE", connection);
}

}  // namespace pdvconf::test
