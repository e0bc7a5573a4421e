/*
 * Checks LayOutDemoInstallation. On an empty folder it creates the database, SYS_INFO.INI, the
 * shared-folder files and a launch folder; run again, it keeps the database unless asked to reset.
 * Opening the result through TDados shows the first connection adding AUX_CFOP, and reads the
 * seeded row counts. CountRows closes QueCon before replacing its SQL, so it can be called
 * repeatedly.
 */
#include "demo/DemoInstallation.h"

#include <gtest/gtest.h>

#include "data/DataModule.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"
#include "util/Cp1252.h"

using namespace pdvconf;
using namespace pdvconf::test;

namespace {
int CountRows(TDados& module, const std::string& table) {
  module.QueCon.Close();
  module.QueCon.SQL.Clear();
  module.QueCon.SQL.Add("SELECT COUNT(*) CT FROM " + table);
  module.QueCon.Open();
  return static_cast<int>(module.QueCon.FieldByName("CT").AsInteger());
}
}  // namespace

TEST(DemoInstallation, LaysOutAWorkingInstallation) {
  TTempDir dir;
  const auto demo = LayOutDemoInstallation(dir / "demo", false);
  EXPECT_TRUE(demo.DatabaseCreated);
  EXPECT_TRUE(std::filesystem::is_directory(demo.LaunchFolder));
  const std::string sysInfo = dir.Read("demo/SYS_INFO.INI");
  const std::string line1 = sysInfo.substr(0, sysInfo.find("\r\n"));
  // Characters 14 to 43 of the first line hold the database file name, padded with spaces to 30.
  EXPECT_EQ(line1.substr(14, 30), "PDVDEMO.FDB                   ");
  // Searching back from size-3 skips the final CRLF and finds the one before the last line. For
  // "...\r\ncompartilhado/\r\n", adding 2 gives "compartilhado/\r\n".
  EXPECT_EQ(sysInfo.substr(sysInfo.rfind("\r\n", sysInfo.size() - 3) + 2), "compartilhado/\r\n");
  EXPECT_TRUE(std::filesystem::exists(dir / "demo/compartilhado/REQUISITO_IX_ANEXO_10.TXT"));
  // "BM" is the signature a bitmap file starts with.
  EXPECT_EQ(dir.Read("demo/compartilhado/AccessKeySystem.bmp").substr(0, 2), "BM");

  {
    // As the suite made it, AGENTE lacks the column that pdvconf adds.
    TDatabase plain("DEMO_SEM_ATUALIZACAO");
    // A plain connection, not made through TDados, so nothing adds AUX_CFOP, and the catalogue
    // count stays 0.
    plain.SetAliasName(demo.Database.string());
    plain.Params = {"USER NAME=ROOT", "PASSWORD=581047"};
    TQuery catalogue("catalogue");
    catalogue.DatabaseName = "DEMO_SEM_ATUALIZACAO";
    catalogue.SQL.Add("SELECT COUNT(*) CT FROM RDB$RELATION_FIELDS WHERE RDB$FIELD_NAME = 'AUX_CFOP'");
    catalogue.Open();
    EXPECT_EQ(catalogue.FieldByName("CT").AsInteger(), 0);
  }
  TMessageRecorder messages;
  TDados module(messages);
  module.Database1.SetAliasName(demo.Database.string());
  module.Agente.Open();  // the first connection adds AUX_CFOP, then AGENTE opens
  EXPECT_TRUE(module.FieldExists("AUX_CFOP", "AGENTE"));
  EXPECT_EQ(CountRows(module, "CUPOM_IMPRESSORAS"), 3);
  // The demo database carries 12 PARAMETROS_DIV2 rows and 3 printers.
  EXPECT_EQ(CountRows(module, "PARAMETROS_DIV2"), 12);
  module.QueCon.Close();
  module.QueCon.SQL.Clear();
  module.QueCon.SQL.Add("SELECT PARAMETRO FROM PARAMETROS_DIV2 WHERE ORDEM = '1.05'");
  module.QueCon.Open();
  // The expected text goes through _cp so it is compared in the database's single-byte encoding.
  EXPECT_EQ(module.QueCon.FieldByName("PARAMETRO").AsString(), "MODELO DA BALANÇA"_cp);
}

TEST(DemoInstallation, RunningAgainKeepsTheDatabaseAndResetRebuildsIt) {
  TTempDir dir;
  LayOutDemoInstallation(dir / "demo", false);
  const auto again = LayOutDemoInstallation(dir / "demo", false);
  // A second run on the same folder keeps the existing database and reports that none was created.
  EXPECT_FALSE(again.DatabaseCreated);
  const auto reset = LayOutDemoInstallation(dir / "demo", true);
  EXPECT_TRUE(reset.DatabaseCreated);
  // The reset rebuilds the database and leaves no PDVDEMO.FDB.novo behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "demo/PDVDEMO.FDB.novo"));
}
