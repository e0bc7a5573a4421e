#pragma once
// A database connection. Tables and queries do not hold it: they name its
// database name ("DLLSISTEMA"), and the connection registered under that name
// serves them. It connects when the first dataset naming it opens, runs its
// after-connect handler before that opening goes on, and stays connected.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pdvconf {

namespace fb {
class TAttachment;
class TTransaction;
enum class TTransactionKind;
}  // namespace fb

class TDatabase {
 public:
  explicit TDatabase(const std::string& databaseName = "");
  ~TDatabase();
  TDatabase(const TDatabase&) = delete;
  TDatabase& operator=(const TDatabase&) = delete;

  /// The name datasets use to find this connection.
  const std::string& DatabaseName() const { return FDatabaseName; }
  void SetDatabaseName(const std::string& name);

  /// What Firebird opens: an alias of its databases.conf, a file path (the
  /// embedded engine), or host:alias / host:path on a server.
  const std::string& AliasName() const { return FAliasName; }
  void SetAliasName(const std::string& alias) { FAliasName = alias; }

  /// "NAME=value" lines; "USER NAME" and "PASSWORD" are used.
  std::vector<std::string> Params;
  bool LoginPrompt = false;
  /// How long a post or delete waits for a row that another connection holds
  /// locked before it fails with the engine's lock-conflict error.
  int LockTimeoutSeconds = 5;
  /// Runs each time the connection has just been made.
  std::function<void(TDatabase&)> AfterConnect;

  void Open();
  void Close();
  bool Connected() const { return FAttachment != nullptr; }

  /// The value of a "NAME=value" line of Params, or "".
  std::string ParamValue(const std::string& name) const;

  /// The registered connection of that database name, or nullptr.
  static TDatabase* Find(const std::string& databaseName);

  /// The live attachment; connects first when needed. For the dataset layer.
  fb::TAttachment& Attachment();

  /// An explicit transaction, for writes that must stand or fall together.
  /// While it is open, every read, post, delete and statement of the datasets
  /// on this connection runs in it and commits nothing; Commit makes all of it
  /// visible at once, Rollback (or closing the connection) undoes all of it.
  /// reservedTables are taken for protected write as the transaction starts
  /// (waiting LockTimeoutSeconds at most): until it ends, no other connection
  /// writes them, so what it reads of them stays true until it commits.
  void StartTransaction(const std::vector<std::string>& reservedTables = {});
  void Commit();
  /// Never fails: a connection already lost has nothing left to undo.
  void Rollback() noexcept;
  /// For the dataset layer: the open explicit transaction, or null.
  fb::TTransaction* ActiveTransaction() { return FTransaction.get(); }

  /// For the dataset layer: a new transaction on the connection. A connection
  /// found lost as it starts (the server restarted or went away since the
  /// last statement) holds nothing open, so it is made again once: when the
  /// server is back nobody has to restart the program, and when it is not
  /// the error says that it cannot be reached.
  std::unique_ptr<fb::TTransaction> BeginTransaction(fb::TTransactionKind kind,
                                                     const std::vector<std::string>& reservedTables = {});

  /// For the dataset layer: a write described for the system log (UTF-8).
  /// The log tells only what was committed: inside an explicit transaction
  /// the line waits for Commit, and a rollback forgets it.
  void LogWrite(std::string line);

 private:
  std::string FDatabaseName;
  std::string FAliasName;
  std::unique_ptr<fb::TAttachment> FAttachment;
  std::unique_ptr<fb::TTransaction> FTransaction;  // ends before the attachment
  std::vector<std::string> FUncommittedWrites;     // of FTransaction
};

/// The transaction a dataset's statement runs in: the connection's explicit
/// transaction when one is open, otherwise one of its own, which Commit
/// commits and the end of this object rolls back when it was not.
class TUsedTransaction {
 public:
  TUsedTransaction(TDatabase& database, fb::TTransactionKind kind);
  ~TUsedTransaction();
  TUsedTransaction(const TUsedTransaction&) = delete;
  TUsedTransaction& operator=(const TUsedTransaction&) = delete;
  fb::TTransaction& operator*() { return *FUsed; }
  /// Commits a transaction of its own; the explicit one waits for its owner.
  void Commit();

 private:
  std::unique_ptr<fb::TTransaction> FOwn;
  fb::TTransaction* FUsed = nullptr;
};

}  // namespace pdvconf
