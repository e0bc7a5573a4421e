#pragma once
// The one place where the dataset layer talks to libfbclient. Internal to the
// data library: the rest of the system sees connections, tables and queries.
// Every handle here cleans itself up; a transaction rolls back unless committed.

#include <memory>
#include <string>
#include <vector>

#include "data/Value.h"

namespace pdvconf::fb {

struct TColumnInfo {
  std::string Name;  // alias of the column as the statement returns it
  TFieldType Type = TFieldType::ftString;
  int Size = 0;  // characters, for text columns
  bool Nullable = true;
};

class TAttachment {
 public:
  TAttachment(const std::string& database, const std::string& user, const std::string& password);
  ~TAttachment();
  TAttachment(const TAttachment&) = delete;
  TAttachment& operator=(const TAttachment&) = delete;
  unsigned int& Handle() { return FHandle; }
  /// Removes the database and its file; the attachment ends with it.
  void DropDatabase();

 private:
  unsigned int FHandle = 0;
};

/// Runs a statement that needs no attachment, such as CREATE DATABASE, and
/// lets go of the attachment it makes.
void ExecuteImmediate(const std::string& sql);

/// Whether a Firebird error code says that the connection to the server is
/// gone (the network, the server, or an administrator ended it).
bool IsConnectionLost(long errorCode);

enum class TTransactionKind {
  tkRead,   // read committed, read only: holds nothing back on the server
  tkWrite,  // read committed, waits a few seconds for a locked row, then fails
};

/// How long a write transaction waits for a row locked by someone else.
inline constexpr int KDefaultLockTimeoutSeconds = 5;

class TTransaction {
 public:
  /// A write transaction that names reservedTables takes them for protected
  /// write as it starts: other writers of those tables wait until it ends,
  /// readers do not. It waits for them at most lockTimeoutSeconds, then fails
  /// with the engine's lock time-out.
  TTransaction(TAttachment& attachment, TTransactionKind kind,
               int lockTimeoutSeconds = KDefaultLockTimeoutSeconds,
               const std::vector<std::string>& reservedTables = {});
  ~TTransaction();
  TTransaction(const TTransaction&) = delete;
  TTransaction& operator=(const TTransaction&) = delete;
  void Commit();
  unsigned int& Handle() { return FHandle; }
  TAttachment& Attachment() { return FAttachment; }

 private:
  TAttachment& FAttachment;
  unsigned int FHandle = 0;
};

/// One prepared statement with its input parameters (positional, "?") and
/// output columns.
class TStatement {
 public:
  TStatement(TTransaction& transaction, const std::string& sql);
  ~TStatement();
  TStatement(const TStatement&) = delete;
  TStatement& operator=(const TStatement&) = delete;

  const std::vector<TColumnInfo>& Columns() const;
  std::size_t ParamCount() const;
  /// Runs the statement with these parameter values (one per "?").
  void Execute(const std::vector<TValue>& params);
  /// Next row of a selecting statement into row (one value per column);
  /// false at the end.
  bool Fetch(std::vector<TValue>& row);
  /// Rows changed by the last executed UPDATE, DELETE or INSERT.
  long AffectedRows();

 private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

}  // namespace pdvconf::fb
