// Two workstations on one database: what one changes, the other must not
// overwrite blindly, and a row locked by the other must never hang us.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "DataFixture.h"
#include "data/DataModule.h"
#include "data/FbClient.h"

using namespace pdvconf;
using namespace pdvconf::test;

namespace {
class ConcurrencyTest : public DataFixture {
 protected:
  ConcurrencyTest()
      : DataFixture(
            "INSERT INTO CUPOM_IMPRESSORAS (SERIE, SERIE_INT, LOJA, ECF) VALUES ('S1', '0001', '1', '1');") {
    Other.SetAliasName(Db.Alias());
    Other.Params = Connection.Params;
  }
  TDatabase Other{"OUTRA_ESTACAO"};
};

std::string ErrorOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const EDatabaseError& error) {
    return error.what();
  }
  return "(no error)";
}

/// A conflict with another workstation: the text carries the part the data
/// module recognises, and the user sees its fixed two-sentence message.
void ExpectConflict(const std::function<void()>& operation, const std::string& part) {
  const std::string text = ErrorOf(operation);
  EXPECT_NE(text.find(part), std::string::npos) << text;
  EXPECT_EQ(DatabaseErrorMessage(text).substr(0, 9), "Algum usu");
}
}  // namespace

TEST_F(ConcurrencyTest, ARowChangedOrRemovedElsewhereFailsWithAnotherUser) {
  auto mine = PrinterTable();
  auto theirs = PrinterTable("OUTRA_ESTACAO");
  mine->Open();
  theirs->Open();
  theirs->Edit();
  theirs->FieldByName("MARCA").SetAsString("DELES");
  theirs->Post();

  mine->Edit();
  mine->FieldByName("MARCA").SetAsString("MINHA");
  ExpectConflict([&] { mine->Post(); }, "another user");
  mine->Cancel();
  ExpectConflict([&] { mine->Delete(); }, "another user");

  mine->Refresh();  // after a re-read the row is ours to change
  mine->Edit();
  mine->FieldByName("MARCA").SetAsString("MINHA");
  mine->Post();
  ExpectConflict([&] { theirs->Delete(); }, "another user");  // theirs still holds the old version
  mine->Refresh();
  EXPECT_EQ(mine->FieldByName("MARCA").AsString(), "MINHA");
}

TEST_F(ConcurrencyTest, ARowLockedByAnotherTransactionFailsWithDeadlockAfterTheLockTimeOut) {
  Connection.LockTimeoutSeconds = 1;
  fb::TAttachment attachment(Db.Alias(), KUser, KPassword);
  fb::TTransaction holder(attachment, fb::TTransactionKind::tkWrite);
  fb::TStatement(holder, "UPDATE CUPOM_IMPRESSORAS SET MARCA = 'PRESA'").Execute({});

  auto mine = PrinterTable();
  mine->Open();  // reading is never blocked
  mine->Edit();
  mine->FieldByName("MARCA").SetAsString("MINHA");
  const auto start = std::chrono::steady_clock::now();
  ExpectConflict([&] { mine->Post(); }, "deadlock");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
}

TEST_F(ConcurrencyTest, ADatabaseFileHeldByAnotherProgramIsReportedInUse) {
  int toChild[2], fromChild[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(fromChild), 0);
  const pid_t child = fork();
  if (child == 0) {
    dup2(toChild[0], 0);
    dup2(fromChild[1], 1);
    close(toChild[1]);
    close(fromChild[0]);
    execl(HOLD_DATABASE_PATH, HOLD_DATABASE_PATH, Db.Alias().c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(toChild[0]);
  close(fromChild[1]);
  char ready[64] = {};
  ASSERT_GT(read(fromChild[0], ready, sizeof ready - 1), 0);
  ASSERT_EQ(std::string(ready).substr(0, 5), "ready") << ready;

  auto mine = PrinterTable();
  const std::string text = ErrorOf([&] { mine->Open(); });
  EXPECT_NE(text.find("em uso por outro programa"), std::string::npos) << text;

  close(toChild[1]);
  int status = 0;
  waitpid(child, &status, 0);
  close(fromChild[0]);
  mine->Open();  // free again once the other program has gone
  EXPECT_EQ(mine->RecordCount(), 1);
}
