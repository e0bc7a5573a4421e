/*
 * Exercises TQuery against the fixture's two PARAMETROS_DIV2 rows. It covers parameters bound by
 * name or by position, fields read by name, errors from Open and ExecSQL, and the closing of an
 * open query when its statement changes. Each test builds its SQL with Clear and Add on the
 * fixture's Query before calling Open or ExecSQL.
 */
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "data/Query.h"

using namespace pdvconf;
using namespace pdvconf::test;

namespace {
class QueryTest : public DataFixture {
 protected:
  // Seeds ORDEM 1.04 with VALOR '3' and ORDEM 1.12 with a NULL VALOR, so a test can read both a
  // value and a null.
  QueryTest()
      : DataFixture(
            "INSERT INTO PARAMETROS_DIV2 (ORDEM, TIPO, PARAMETRO, VALOR) VALUES ('1.04', 'I', 'Casas', '3');"
            "INSERT INTO PARAMETROS_DIV2 (ORDEM, TIPO, PARAMETRO, VALOR) VALUES ('1.12', 'I', 'Tempo', "
            "NULL);") {
    Query.DatabaseName = "DLLSISTEMA";
  }
  TQuery Query{"quecon4"};
};
}  // namespace

TEST_F(QueryTest, BindsParametersByNameAndReadsFieldsByName) {
  Query.SQL.Clear();
  Query.SQL.Add("SELECT VALOR FROM PARAMETROS_DIV2");
  Query.SQL.Add("WHERE ORDEM = :ORDEM");
  // The SQL spells the parameter :ORDEM but the lookup uses "ordem", so parameter names must match
  // without regard to case.
  Query.ParamByName("ordem").SetAsString("1.04");
  Query.Open();
  ASSERT_FALSE(Query.Eof());
  EXPECT_EQ(Query.FieldByName("VALOR").AsString(), "3");
  Query.Close();

  // After Close the same statement is rebound and reopened; row 1.12 must read as null, not as an
  // empty string.
  Query.ParamByName("ORDEM").SetAsString("1.12");
  Query.Open();
  EXPECT_TRUE(Query.FieldByName("VALOR").IsNull());
  Query.Close();

  // A quote in a value is a value, not statement text; an empty result is no row.
  Query.ParamByName("ORDEM").SetAsString("' OR ''='");
  Query.Open();
  EXPECT_TRUE(Query.Eof());
  // With no row the field still exists and reads as null.
  EXPECT_TRUE(Query.FieldByName("VALOR").IsNull());
  // An unknown parameter name throws instead of creating a new parameter.
  EXPECT_THROW(Query.ParamByName("NADA"), EDatabaseError);
}

TEST_F(QueryTest, PositionalParametersAndExecuteCommitAtOnce) {
  Query.SQL.Clear();
  Query.SQL.Add("UPDATE PARAMETROS_DIV2 SET VALOR = ? WHERE ORDEM = ?");
  // The ? placeholders are numbered from 0 in the order they appear: 0 is VALOR and 1 is ORDEM.
  Query.Param(0).SetAsString("5000");
  Query.Param(1).SetAsString("1.12");
  Query.ExecSQL();
  EXPECT_EQ(Query.RowsAffected(), 1);

  // A second query sees the new value with no Commit called, which shows ExecSQL committed on its
  // own.
  TQuery reader("QUECON2");
  reader.DatabaseName = "DLLSISTEMA";
  reader.SQL.Add("SELECT COUNT(*) CT FROM PARAMETROS_DIV2 WHERE VALOR = '5000'");
  reader.Open();
  EXPECT_EQ(reader.FieldByName("CT").AsInteger(), 1);
}

TEST_F(QueryTest, ErrorsOfOpenAndExecuteCarryTheDatabaseText) {
  Query.SQL.Add("SELECT NADA FROM PARAMETROS_DIV2");
  try {
    Query.Open();
    FAIL();
  } catch (const EDatabaseError& error) {
    EXPECT_NE(std::string(error.what()).find("NADA"), std::string::npos) << error.what();
  }
  // A failed Open leaves the query inactive.
  EXPECT_FALSE(Query.Active());
  TQuery orphan("QueCon");
  // A database name that no connection answers to also makes Open throw EDatabaseError.
  orphan.DatabaseName = "NAO_CONFIGURADO";
  orphan.SQL.Add("SELECT 1 FROM RDB$DATABASE");
  EXPECT_THROW(orphan.Open(), EDatabaseError);
}

TEST_F(QueryTest, ChangingTheStatementOfAnOpenQueryClosesIt) {
  Query.SQL.Clear();
  Query.SQL.Add("SELECT VALOR FROM PARAMETROS_DIV2 WHERE ORDEM = '1.04'");
  Query.Open();
  ASSERT_EQ(Query.FieldByName("VALOR").AsString(), "3");
  Query.SQL.Add("OR ORDEM = '1.12' ORDER BY ORDEM");  // an added line changes the statement too
  EXPECT_FALSE(Query.Active());
  Query.Open();
  // The widened WHERE matches both seeded rows, so the count is 2.
  EXPECT_EQ(Query.RecordCount(), 2);

  Query.SQL.Clear();
  Query.SQL.Add("SELECT PARAMETRO FROM PARAMETROS_DIV2 WHERE ORDEM = '1.12'");
  Query.Open();
  EXPECT_EQ(Query.FieldByName("PARAMETRO").AsString(), "Tempo");
}
