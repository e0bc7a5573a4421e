#include "data/DatabaseFile.h"

#include <ibase.h>

#include "data/DatabaseError.h"
#include "data/EngineLockFolder.h"
#include "data/FbClient.h"
#include "data/sql/CreateTablesScript.h"

namespace pdvconf {

namespace {
void Check(const ISC_STATUS* status) {
  if (!(status[0] == 1 && status[1] != 0)) return;
  std::string text;
  char line[1024];
  const ISC_STATUS* cursor = status;
  while (fb_interpret(line, sizeof line, &cursor) > 0) text += (text.empty() ? "" : "\n") + std::string(line);
  throw EDatabaseError(text, static_cast<long>(status[1]));
}

std::string Quoted(const std::string& text) {
  std::string result = "'";
  for (char c : text) result += c == '\'' ? std::string("''") : std::string(1, c);
  return result + "'";
}
}  // namespace

void CreateDatabase(const std::string& database, const std::string& user, const std::string& password) {
  PrepareEngineLockFolder();
  // CREATE DATABASE takes no parameters; the names are quoted as SQL literals.
  const std::string sql = "CREATE DATABASE " + Quoted(database) + " USER " + Quoted(user) + " PASSWORD " +
                          Quoted(password) + " PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252";
  ISC_STATUS_ARRAY status;
  isc_db_handle db = 0;
  isc_tr_handle tr = 0;
  isc_dsql_execute_immediate(status, &db, &tr, 0, sql.c_str(), 3, nullptr);
  Check(status);
  isc_detach_database(status, &db);
  Check(status);
}

void DropDatabase(const std::string& database, const std::string& user, const std::string& password) {
  fb::TAttachment attachment(database, user, password);
  ISC_STATUS_ARRAY status;
  isc_drop_database(status, &attachment.Handle());
  Check(status);
  attachment.Handle() = 0;
}

std::vector<std::string> SplitSqlScript(const std::string& script) {
  std::vector<std::string> statements;
  std::string current;
  auto flush = [&] {
    const auto first = current.find_first_not_of(" \t\r\n");
    if (first != std::string::npos) statements.push_back(current.substr(first));
    current.clear();
  };
  for (std::size_t i = 0; i < script.size(); ++i) {
    const char c = script[i];
    if (c == '\'' || c == '"') {
      const std::size_t end = script.find(c, i + 1);
      const std::size_t stop = end == std::string::npos ? script.size() : end + 1;
      current.append(script, i, stop - i);
      i = stop - 1;
    } else if (c == '-' && i + 1 < script.size() && script[i + 1] == '-') {
      i = std::min(script.find('\n', i), script.size()) - 1;
    } else if (c == ';') {
      flush();
    } else {
      current += c;
    }
  }
  flush();
  return statements;
}

void RunSqlScript(const std::string& database, const std::string& user, const std::string& password,
                  const std::string& script) {
  fb::TAttachment attachment(database, user, password);
  fb::TTransaction transaction(attachment, fb::TTransactionKind::tkWrite);
  for (const auto& statement : SplitSqlScript(script)) {
    try {
      fb::TStatement(transaction, statement).Execute({});
    } catch (const EDatabaseError& error) {
      throw EDatabaseError(std::string(error.what()) + "\n" + statement, error.ErrorCode());
    }
  }
  transaction.Commit();
}

const std::string& CreateTablesScript() {
  static const std::string script = KCreateTablesScript;
  return script;
}

}  // namespace pdvconf
