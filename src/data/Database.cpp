/*
 * Keeps a process-wide map from the upper-cased database name to its connection, so datasets find
 * a connection by name with case ignored. Open attaches with the USER NAME and PASSWORD params,
 * rewords an engine "in use" error, and runs AfterConnect, dropping the attachment when that
 * throws. At most one explicit write transaction is open at a time, and log lines written during
 * it wait in FUncommittedWrites until Commit. TUsedTransaction borrows that transaction or begins
 * one of its own.
 */
#include "data/Database.h"

#include <algorithm>
#include <map>
#include <utility>

#include "data/DatabaseError.h"
#include "data/FbClient.h"
#include "util/Cp1252.h"
#include "util/SystemLog.h"

namespace pdvconf {

namespace {
// A function-local static, so the map exists on first use, even for a TDatabase built during
// static initialisation.
std::map<std::string, TDatabase*>& Registry() {
  static std::map<std::string, TDatabase*> databases;
  return databases;
}

// Byte-wise case folding, so "dllsistema" and "DLLSISTEMA" name the same connection.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

/// Firebird's answer when another program holds an embedded database file
/// names the lock or the file, not the situation; say it plainly.
[[noreturn]] void RethrowConnectError(const EDatabaseError& error, const std::string& alias) {
  const std::string text = error.what();
  // Matched on the engine's text, as a held file shows either as "already opened" or as an I/O
  // error naming "lock".
  const bool inUse =
      text.find("already opened") != std::string::npos ||
      (text.find("I/O error") != std::string::npos && text.find("\"lock\"") != std::string::npos);
  if (inUse)
    throw EDatabaseError(std::string("O banco de dados \""_cp) + alias +
                             std::string("\" está em uso por outro programa.\n"_cp) + text,
                         error.ErrorCode());
  // Any other error goes on with the same text and code.
  throw error;
}
}  // namespace

TDatabase::TDatabase(const std::string& databaseName) {
  SetDatabaseName(databaseName);
}

TDatabase::~TDatabase() {
  auto& registry = Registry();
  auto it = registry.find(Upper(FDatabaseName));
  // Erased only while the entry is still this object, since a later connection with the same name
  // may have taken it over.
  if (it != registry.end() && it->second == this) registry.erase(it);
}

void TDatabase::SetDatabaseName(const std::string& name) {
  auto& registry = Registry();
  auto it = registry.find(Upper(FDatabaseName));
  if (it != registry.end() && it->second == this) registry.erase(it);
  FDatabaseName = name;
  // An empty name registers nothing, and a name another connection holds is taken over by this
  // one.
  if (!name.empty()) registry[Upper(name)] = this;
}

TDatabase* TDatabase::Find(const std::string& databaseName) {
  auto& registry = Registry();
  auto it = registry.find(Upper(databaseName));
  return it == registry.end() ? nullptr : it->second;
}

std::string TDatabase::ParamValue(const std::string& name) const {
  for (const auto& line : Params) {
    const auto equals = line.find('=');
    // The first line whose name before '=' matches, case ignored, wins, and lines without '=' are
    // skipped: "user name=x" answers ParamValue("USER NAME") with "x".
    if (equals != std::string::npos && Upper(line.substr(0, equals)) == Upper(name))
      return line.substr(equals + 1);
  }
  return {};
}

void TDatabase::Open() {
  if (Connected()) return;
  try {
    FAttachment =
        std::make_unique<fb::TAttachment>(FAliasName, ParamValue("USER NAME"), ParamValue("PASSWORD"));
  } catch (const EDatabaseError& error) {
    RethrowConnectError(error, FAliasName);
  }
  if (!AfterConnect) return;
  try {
    AfterConnect(*this);
  } catch (...) {
    // A connection whose set-up failed is not kept: the next opening tries
    // the whole connection, set-up included, again.
    FAttachment.reset();
    throw;
  }
}

void TDatabase::Close() {
  // The explicit transaction ends before the detach, and its pending log lines are forgotten.
  Rollback();
  FAttachment.reset();
}

fb::TAttachment& TDatabase::Attachment() {
  Open();
  // Open either leaves an attachment or throws, so the dereference always has one.
  return *FAttachment;
}

void TDatabase::StartTransaction(const std::vector<std::string>& reservedTables) {
  if (FTransaction) throw EDatabaseError(FDatabaseName + ": uma transação já está aberta"_cp);
  FTransaction = BeginTransaction(fb::TTransactionKind::tkWrite, reservedTables);
}

std::unique_ptr<fb::TTransaction> TDatabase::BeginTransaction(
    fb::TTransactionKind kind, const std::vector<std::string>& reservedTables) {
  try {
    return std::make_unique<fb::TTransaction>(Attachment(), kind, LockTimeoutSeconds, reservedTables);
  } catch (const EDatabaseError& error) {
    // The retry is only for a lost connection with no explicit transaction open, because dropping
    // the attachment would detach from under FTransaction, which must end first.
    if (FTransaction || !fb::IsConnectionLost(error.ErrorCode())) throw;
  }
  // Dropping the dead attachment makes Attachment() connect again, AfterConnect included. A second
  // failure propagates.
  FAttachment.reset();
  return std::make_unique<fb::TTransaction>(Attachment(), kind, LockTimeoutSeconds, reservedTables);
}

void TDatabase::Commit() {
  if (!FTransaction) throw EDatabaseError(FDatabaseName + ": nenhuma transação aberta"_cp);
  // A commit that fails leaves nothing committed: the transaction is rolled
  // back as it goes, and the connection is free for the next one.
  auto transaction = std::move(FTransaction);
  // The lines are taken before committing, so a failed commit drops them too and they never reach
  // the log.
  auto writes = std::exchange(FUncommittedWrites, {});
  transaction->Commit();
  for (const auto& line : writes) LogInfo(line);
}

void TDatabase::Rollback() noexcept {
  FTransaction.reset();  // the transaction rolls back as it ends
  FUncommittedWrites.clear();
}

void TDatabase::LogWrite(std::string line) {
  if (FTransaction)
    FUncommittedWrites.push_back(std::move(line));
  else
    LogInfo(line);
}

TUsedTransaction::TUsedTransaction(TDatabase& database, fb::TTransactionKind kind) {
  // Borrowed: this object neither commits nor rolls back the explicit transaction.
  if (fb::TTransaction* open = database.ActiveTransaction()) {
    FUsed = open;
    return;
  }
  FOwn = database.BeginTransaction(kind);
  FUsed = FOwn.get();
}

TUsedTransaction::~TUsedTransaction() = default;

void TUsedTransaction::Commit() {
  if (FOwn) FOwn->Commit();
}

}  // namespace pdvconf
