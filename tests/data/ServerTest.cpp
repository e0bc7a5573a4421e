// The shared-database path: a Firebird server on this machine, reached as
// host:alias as a shop's workstations reach theirs. Runs when
// PDVCONF_TEST_SERVER names the server database prepared by CI.

#include <gtest/gtest.h>

#include "data/DataModule.h"
#include "support/MessageRecorder.h"
#include "support/TcpRelay.h"
#include "support/TestDatabase.h"
#include "util/Cp1252.h"

using namespace pdvconf;
using namespace pdvconf::test;

namespace {
// Every test is skipped unless ServerDatabase() gives a non-empty alias, which is kept in Alias
// for the tests to connect with.
class ServerTest : public testing::Test {
 protected:
  void SetUp() override {
    Alias = ServerDatabase();
    if (Alias.empty()) GTEST_SKIP() << "PDVCONF_TEST_SERVER not set: no Firebird server to test against";
  }
  std::string Alias;
};

// Closes QueCon first so it can take the new SQL even if a previous call left it open.
void Exec(TDados& module, const std::string& sql) {
  module.QueCon.Close();
  module.QueCon.SQL.Clear();
  module.QueCon.SQL.Add(sql);
  module.QueCon.ExecSQL();
}
}  // namespace

TEST_F(ServerTest, ConnectionThroughTheServerAddsAuxCfopOnce) {
  TMessageRecorder messages;
  {
    // This module drops AUX_CFOP and is destroyed at the end of the block, so the next module
    // connects to a table without the column.
    TDados module(messages);
    module.Database1.SetAliasName(Alias);
    module.Agente.Open();
    Exec(module, "ALTER TABLE AGENTE DROP AUX_CFOP");
    EXPECT_FALSE(module.FieldExists("AUX_CFOP", "AGENTE"));
  }
  TDados module(messages);
  module.Database1.SetAliasName(Alias);
  // The new connection adds AUX_CFOP back before AGENTE opens, which is why Agente also has the
  // field.
  module.Agente.Open();
  EXPECT_TRUE(module.FieldExists("AUX_CFOP", "AGENTE"));
  EXPECT_NE(module.Agente.FindField("AUX_CFOP"), nullptr);
}

TEST_F(ServerTest, TwoWorkstationsDoNotOverwriteEachOther) {
  // Two database objects on the same alias stand for two workstations, each with its own
  // connection.
  TDatabase first("ESTACAO1"), second("ESTACAO2");
  for (TDatabase* d : {&first, &second}) {
    d->SetAliasName(Alias);
    d->Params = {"USER NAME=ROOT", "PASSWORD=581047"};
  }
  // Both tables carry the same name; they differ only in the database each one uses.
  TTable mine("Table1"), theirs("Table1");
  mine.DatabaseName = "ESTACAO1";
  theirs.DatabaseName = "ESTACAO2";
  for (TTable* t : {&mine, &theirs}) {
    t->TableName = "PARAMETROS_DIV2";
    t->SetFilter("ORDEM='1.12'");
    t->SetFiltered(true);
    t->Open();
    ASSERT_EQ(t->RecordCount(), 1);
  }
  // theirs posts 3000 first; mine still holds the value read before that, so its Post must fail
  // with "another user" instead of replacing 3000.
  theirs.Edit();
  theirs.FieldByName("VALOR").SetAsString("3000");
  theirs.Post();
  mine.Edit();
  mine.FieldByName("VALOR").SetAsString("4000");
  try {
    mine.Post();
    FAIL() << "overwrote the other workstation's change";
  } catch (const EDatabaseError& error) {
    EXPECT_NE(std::string(error.what()).find("another user"), std::string::npos) << error.what();
  }
}

TEST_F(ServerTest, AServerThatGoesAwayGivesAClearErrorAndWritesNothing) {
  const auto colon = Alias.find(':');
  ASSERT_NE(colon, std::string::npos) << "expected host:alias, got " << Alias;
  // The module's alias is rewritten as host/port:alias with the relay's port, so its traffic
  // passes through the relay. For example, srv:db with relay port 40000 becomes srv/40000:db.
  TTcpRelay relay(3050);
  TMessageRecorder messages;
  TDados module(messages);
  module.Database1.SetAliasName(Alias.substr(0, colon) + "/" + std::to_string(relay.Port()) +
                                Alias.substr(colon));
  TTable table("Table3");
  table.DatabaseName = "DLLSISTEMA";
  table.TableName = "PARAMETROS_DIV2";
  table.SetFilter("ORDEM='1.12'");
  table.SetFiltered(true);
  table.Open();
  ASSERT_EQ(table.RecordCount(), 1);
  // Kept to check, after the failure, that the server still has the old value.
  const std::string before = table.FieldByName("VALOR").AsString();
  table.Edit();
  table.FieldByName("VALOR").SetAsString("9999");

  // The link is cut after Edit and before Post, so only the write meets the missing server.
  relay.Cut();
  std::string text;
  try {
    table.Post();
  } catch (const EDatabaseError& error) {
    text = error.what();
  }
  // An empty text means Post returned without throwing.
  EXPECT_FALSE(text.empty()) << "the post claimed success with the server gone";
  // The failed post leaves the dataset in edit, so the typed value is not lost.
  EXPECT_EQ(table.State(), TDataSetState::dsEdit);
  EXPECT_THROW(table.Refresh(), EDatabaseError);

  // A direct connection, not through the relay, shows that nothing reached the database.
  TDatabase direct("DIRETO");
  direct.SetAliasName(Alias);
  direct.Params = {"USER NAME=ROOT", "PASSWORD=581047"};
  TQuery check("check");
  check.DatabaseName = "DIRETO";
  check.SQL.Add("SELECT VALOR FROM PARAMETROS_DIV2 WHERE ORDEM = '1.12'");
  check.Open();
  EXPECT_EQ(check.FieldByName("VALOR").AsString(), before);
}
