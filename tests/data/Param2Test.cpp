/*
 * Tests GetParam2Value, which returns VALOR from PARAMETROS_DIV2 for a row chosen by ORDEM or,
 * when ORDEM is empty, by PARAMETRO, read through the data module's connection. The rows hold a
 * text value, a null value and a parameter name with a quote in it. A missing row, a null value or
 * an overlong key gives an empty string, and database failures reach the caller as EDatabaseError.
 */
#include "data/Param2.h"

#include <gtest/gtest.h>

#include "data/DataModule.h"
#include "data/DatabaseError.h"
#include "support/MessageRecorder.h"
#include "support/TestDatabase.h"

using namespace pdvconf;
using namespace pdvconf::test;

namespace {
class Param2Fixture : public ::testing::Test {
 protected:
  Param2Fixture()
      : FDb("INSERT INTO PARAMETROS_DIV2 (ORDEM, TIPO, PARAMETRO, VALOR) VALUES ('1.03', 'T', 'LAYOUT', "
            "'PPPPP VVVV');"
            "INSERT INTO PARAMETROS_DIV2 (ORDEM, TIPO, PARAMETRO, VALOR) VALUES ('1.04', 'I', 'DECIMAIS', "
            "NULL);"
            "INSERT INTO PARAMETROS_DIV2 (ORDEM, TIPO, PARAMETRO, VALOR) VALUES ('1.045', 'I', 'O''BRIEN', "
            "'2');"),
        FDados(FMessages) {
    // FMessages is declared before FDados, so the module gets a recorder that already exists. Only
    // the alias is then pointed at the test database.
    FDados.Database1.SetAliasName(FDb.Alias());
  }

  TTestDatabase FDb;
  TMessageRecorder FMessages;
  TDados FDados;
};
}  // namespace

TEST_F(Param2Fixture, ValorByOrdemOrByParametro) {
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"1.03", "", "PPPPP VVVV"},
      {"1.045", "", "2"},
      {"1.04", "", ""},             // VALOR null
      {"9.99", "", ""},             // no row
      {"1.0", "", ""},              // a prefix is not the code
      {"1.03' OR '1'='1", "", ""},  // the key is a value, not statement text
      {"", "O'BRIEN", "2"},
      {"", "LAYOUT", "PPPPP VVVV"},
      {"1.03", "O'BRIEN", "PPPPP VVVV"},  // ordem wins
      {std::string(200, '1'), "", ""},    // longer than the column
  };
  for (const auto& [ordem, parametro, valor] : cases)
    EXPECT_EQ(GetParam2Value(FDados, ordem, parametro), valor) << ordem << " / " << parametro;
  // The lookup closes quecon4 again after each call.
  EXPECT_FALSE(FDados.quecon4.Active());
  // The overload without a module goes through the global Dados, which here is FDados.
  EXPECT_EQ(GetParam2Value("1.045", ""), "2") << "through the program's data module";
  EXPECT_TRUE(FMessages.Messages.empty());
}

TEST_F(Param2Fixture, DatabaseErrorsReachTheCaller) {
  // An alias to a file that does not exist makes the connection fail when GetParam2Value opens it.
  FDados.Database1.SetAliasName((FDb.Folder() / "NONE.FDB").string());
  EXPECT_THROW(GetParam2Value(FDados, "1.03", ""), EDatabaseError);
}
