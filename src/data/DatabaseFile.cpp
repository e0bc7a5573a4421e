/*
 * Whole-database work over the Firebird client. A database is created by one CREATE DATABASE
 * statement built from quoted literals and dropped through a fresh attachment. A script is run by
 * splitting it into statements and executing them in one write transaction, which commits only
 * after the last statement has succeeded.
 */
#include "data/DatabaseFile.h"

#include "data/DatabaseError.h"
#include "data/FbClient.h"
#include "data/sql/CreateTablesScript.h"

namespace pdvconf {

namespace {
std::string Quoted(const std::string& text) {
  std::string result = "'";
  // Doubling each single quote keeps the text one SQL literal, so O'Brien becomes 'O''Brien'.
  for (char c : text) result += c == '\'' ? std::string("''") : std::string(1, c);
  return result + "'";
}
}  // namespace

void CreateDatabase(const std::string& database, const std::string& user, const std::string& password) {
  // CREATE DATABASE takes no parameters; the names are quoted as SQL literals.
  const std::string sql = "CREATE DATABASE " + Quoted(database) + " USER " + Quoted(user) + " PASSWORD " +
                          Quoted(password) + " PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252";
  fb::ExecuteImmediate(sql);
}

void DropDatabase(const std::string& database, const std::string& user, const std::string& password) {
  fb::TAttachment(database, user, password).DropDatabase();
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
    // A quoted run is copied whole, so a ';' or '--' inside it splits nothing. An unclosed quote
    // runs to the end of the script.
    if (c == '\'' || c == '"') {
      const std::size_t end = script.find(c, i + 1);
      const std::size_t stop = end == std::string::npos ? script.size() : end + 1;
      current.append(script, i, stop - i);
      i = stop - 1;
    } else if (c == '-' && i + 1 < script.size() && script[i + 1] == '-') {
      // Moves to just before the line feed, which the next pass then copies. A comment on the last
      // line ends the script.
      i = std::min(script.find('\n', i), script.size()) - 1;
    } else if (c == ';') {
      flush();
    } else {
      current += c;
    }
  }
  // Text after the last ';' is a statement too, and flush drops pieces that are only blanks.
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
      // The failing statement is appended to the engine's text. The transaction then rolls back as
      // it ends, so nothing of the script is kept.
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
