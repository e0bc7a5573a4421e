#include "data/Param2.h"

#include "data/DataModule.h"

namespace pdvconf {

std::string GetParam2Value(TDados& dados, const std::string& ordem, const std::string& parametro) {
  TQuery& query = dados.quecon4;
  query.Close();
  query.SQL.Clear();
  // Cast to a text as long as any key, so that a longer key finds no row
  // instead of overflowing a parameter typed after the column.
  if (!ordem.empty()) {
    query.SQL.Add("SELECT VALOR FROM PARAMETROS_DIV2 WHERE ORDEM=cast(:KEY as varchar(32765))");
    query.ParamByName("KEY").SetAsString(ordem);
  } else {
    query.SQL.Add("SELECT VALOR FROM PARAMETROS_DIV2 WHERE PARAMETRO=cast(:KEY as varchar(32765))");
    query.ParamByName("KEY").SetAsString(parametro);
  }
  query.Open();
  std::string result;
  if (!query.Eof() && !query.FieldByName("VALOR").IsNull()) result = query.FieldByName("VALOR").AsString();
  query.Close();
  return result;
}

std::string GetParam2Value(const std::string& ordem, const std::string& parametro) {
  if (Dados == nullptr) throw EDatabaseError("GetParam2Value: the data module does not exist");
  return GetParam2Value(*Dados, ordem, parametro);
}

}  // namespace pdvconf
