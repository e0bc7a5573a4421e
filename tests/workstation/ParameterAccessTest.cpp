// A parameter read and stored by its ORDEM goes through the rules a post
// from the pages' grids follows, and reaches only the rows the pages show.

#include <gtest/gtest.h>

#include "data/DataModule.h"
#include "support/Installation.h"
#include "support/MessageRecorder.h"
#include "util/Cp1252.h"
#include "util/ParameterRules.h"
#include "workstation/ParameterAccess.h"

using namespace pdvconf;
using namespace pdvconf::test;

namespace {

// Seeds both parameter tables with rows of types 'T', 'I' and 'N'. 2.41 is in PARAMETROS_DIV yet
// the tests expect Find to miss it, and 2.48 sits in both tables with the values 'A' and 'B'.
constexpr const char* KParameters =
    "INSERT INTO PARAMETROS_DIV VALUES ('2.42', 'T', 'CONTROLE', 'MESA');"
    "INSERT INTO PARAMETROS_DIV VALUES ('2.44', 'I', 'MESAS', '60');"
    "INSERT INTO PARAMETROS_DIV VALUES ('2.46', 'N', 'TAXA', '10,00');"
    "INSERT INTO PARAMETROS_DIV VALUES ('2.41', 'T', 'FORA DA PAGINA', 'S');"
    "INSERT INTO PARAMETROS_DIV VALUES ('2.48', 'T', 'NAS DUAS TABELAS', 'A');"
    "INSERT INTO PARAMETROS_DIV2 VALUES ('2.48', 'T', 'NAS DUAS TABELAS', 'B');"
    "INSERT INTO PARAMETROS_DIV2 VALUES ('1.04', 'I', 'CASAS', '3');"
    "INSERT INTO PARAMETROS_DIV2 VALUES ('1.05', 'T', 'MODELO', 'Toledo');";

class ParameterAccess : public testing::Test {
 protected:
  // The installation runs the agent's SQL and then these rows. The data module's database is
  // pointed at its alias before any test body runs.
  ParameterAccess() : FInstallation(std::string(KInstallationAgente) + KParameters) {
    FDados.Database1.SetAliasName(FInstallation.Alias());
  }

  TInstallation FInstallation;
  // FMessages is declared before FDados because members are built in declaration order and FDados
  // takes it in its initializer.
  TMessageRecorder FMessages;
  TDados FDados{FMessages};
  // The Brazilian settings are why a typed "1.5" for the 'N' parameter 2.46 comes back as "1,50".
  TParameterAccess FParameters{TRegionalSettings::Brazilian()};
};

}  // namespace

TEST_F(ParameterAccess, StoresWhatTheGridWouldStore) {
  struct TCase {
    TParameterTable Table;
    const char* Ordem;
    std::string Typed;
    std::string Stored;
  };
  // Each case shows how the parameter's type reshapes the typed text. "1234,56789" keeps four
  // decimals as "1234,5679", text that is not a number becomes zero in the type's form, and the
  // integer 2.44 takes "12.7" as 12.
  const TCase cases[] = {
      {ptDiv, "2.46", "1.5", "1,50"},
      {ptDiv, "2.46", "1234,56789", "1234,5679"},
      {ptDiv, "2.46", "abc", "0,00"},
      {ptDiv, "2.44", "12.7", "12"},
      {ptDiv2, "1.04", "abc", "0"},
      {ptDiv, "2.42", "conta de cliente", "conta de cliente"},
      {ptDiv, "2.42", std::string("Balcão"_cp), "Conta de Cliente"},
      {ptDiv2, "1.05", " urano ", " urano "},  // typed into the grid, not chosen from the list
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Ordem + (" " + c.Typed));
    // Store returns the row it wrote, and Find reads it again, so both must show the reshaped
    // value.
    EXPECT_EQ(FParameters.Store(c.Table, c.Ordem, c.Typed).Valor, c.Stored);
    const auto found = FParameters.Find(c.Ordem);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Valor, c.Stored);
  }
}

TEST_F(ParameterAccess, FindsOnlyThePagesRowsAndBothTablesRows) {
  EXPECT_TRUE(FParameters.Find("2.41").empty());  // PARAMETROS_DIV, but not on the page
  EXPECT_TRUE(FParameters.Find("9.99").empty());
  // Rows in both tables come back with PARAMETROS_DIV's row first.
  const auto both = FParameters.Find("2.48");
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0].Table, ptDiv);
  EXPECT_EQ(both[0].Valor, "A");
  EXPECT_EQ(both[1].Table, ptDiv2);
  EXPECT_EQ(both[1].Parametro, "NAS DUAS TABELAS");
  // Storing by an ORDEM that Find does not show raises EDatabaseError.
  EXPECT_THROW(FParameters.Store(ptDiv, "2.41", "N"), EDatabaseError);
}

TEST_F(ParameterAccess, AValueItsTypeOrColumnCannotHoldStoresNothing) {
  // Too large for 'I', refused before any write. The 101-character text overflows the column
  // instead.
  EXPECT_THROW(FParameters.Store(ptDiv, "2.44", "99999999999999999999"), EParameterValue);
  EXPECT_THROW(FParameters.Store(ptDiv2, "1.05", std::string(101, 'x')), EDatabaseError);
  EXPECT_EQ(FParameters.Find("2.44")[0].Valor, "60");
  EXPECT_EQ(FParameters.Find("1.05")[0].Valor, "Toledo");
  // The tables are usable again at once.
  EXPECT_EQ(FParameters.Store(ptDiv, "2.44", "61").Valor, "61");
}
