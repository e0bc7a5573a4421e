/*
 * Turns the line-by-line statement text into the text sent to the server and its parameter list,
 * then runs it. Parse rewrites each ":NAME" into "?" and records the parameters in order. Params,
 * ParamByName and ParamValues call it first, so an edit to SQL is picked up on next use, and
 * values set under a name survive a reparse. InternalOpen reads all rows in a read transaction,
 * and ExecSQL runs a statement in a write transaction and keeps the affected-row count. Posting or
 * deleting a query's rows raises EDatabaseError.
 */
#include "data/Query.h"

#include <cctype>

#include "data/Database.h"
#include "data/FbClient.h"
#include "data/TextCase.h"
#include "util/Cp1252.h"

namespace pdvconf {

// Every line ends with "\n", so a "--" comment on one line stops where that line ends; an empty
// list gives an empty text.
std::string TStringList::Text() const {
  std::string text;
  for (const auto& line : FLines) text += line + "\n";
  return text;
}

void TQuery::Parse() {
  const std::string text = SQL.Text();
  // The parse is reused while the text is unchanged. Because the check also needs a non-empty
  // statement, an empty text is parsed again on each call.
  if (text == FParsedText && !FStatementText.empty()) return;
  std::vector<TParam> params;
  std::string statement;
  // Parameters are ":NAME" or "?" outside quotes and comments.
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    // A quote without its closing partner runs to the end of the text, so a ":" or "?" inside it
    // never becomes a parameter. A doubled quote such as 'it''s' is read as two adjacent quoted
    // runs and is copied unchanged.
    if (c == '\'' || c == '"') {
      const std::size_t end = text.find(c, i + 1);
      const std::size_t stop = end == std::string::npos ? text.size() : end + 1;
      statement.append(text, i, stop - i);
      i = stop;
    } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
      const std::size_t end = text.find('\n', i);
      const std::size_t stop = end == std::string::npos ? text.size() : end;
      statement.append(text, i, stop - i);
      i = stop;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const std::size_t end = text.find("*/", i + 2);
      const std::size_t stop = end == std::string::npos ? text.size() : end + 2;
      statement.append(text, i, stop - i);
      i = stop;
    } else if (c == ':' && i + 1 < text.size() &&
               (std::isalpha(static_cast<unsigned char>(text[i + 1])) || text[i + 1] == '_')) {
      std::size_t end = i + 1;
      while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
        ++end;
      params.push_back({text.substr(i + 1, end - i - 1), {}});
      statement += '?';
      i = end;
    } else {
      if (c == '?') params.push_back({"", {}});
      statement += c;
      ++i;
    }
  }
  // Values already given to parameters of the same name stay.
  for (auto& param : params)
    for (const auto& old : FParams)
      if (!param.Name.empty() && UpperCp1252(old.Name) == UpperCp1252(param.Name)) param.Value = old.Value;
  // Old values are matched by name without regard to case. A "?" parameter has no name and starts
  // cleared whenever the text changes.
  FParams = std::move(params);
  FStatementText = statement;
  FParsedText = text;
}

std::vector<TParam>& TQuery::Params() {
  Parse();
  return FParams;
}

TParam& TQuery::ParamByName(const std::string& name) {
  const std::string wanted = UpperCp1252(name);
  TParam* first = nullptr;
  for (auto& param : Params())
    if (UpperCp1252(param.Name) == wanted && !first) first = &param;
  if (!first) throw EDatabaseError(Name + std::string(": parâmetro '"_cp) + name + "' não encontrado"_cp);
  // A name used several times in the statement takes the same value everywhere.
  return *first;
}

std::vector<TValue> TQuery::ParamValues() {
  Parse();
  std::vector<TValue> values;
  for (const auto& param : FParams) {
    // For a named parameter, the inner loop stops at the first entry of that name, which may be
    // the parameter itself. So :KEY written twice sends the first entry's value twice.
    const TValue* value = &param.Value;
    if (!param.Name.empty())
      for (const auto& same : FParams)
        if (UpperCp1252(same.Name) == UpperCp1252(param.Name)) {
          value = &same.Value;
          break;
        }
    values.push_back(*value);
  }
  return values;
}

TDataSet::TReadResult TQuery::InternalOpen() {
  const auto values = ParamValues();
  // The field definitions come from the statement's described columns, and none is marked
  // required. The transaction is committed only after every row is fetched.
  TUsedTransaction transaction(Database(), fb::TTransactionKind::tkRead);
  fb::TStatement statement(*transaction, FStatementText);
  TReadResult read;
  for (const auto& column : statement.Columns())
    read.Fields.push_back({column.Name, column.Type, column.Size, false});
  statement.Execute(values);
  std::vector<TValue> fetched;
  while (statement.Fetch(fetched)) read.Rows.push_back(TRow{fetched, {}, 0});
  transaction.Commit();
  return read;
}

void TQuery::ExecSQL() {
  const auto values = ParamValues();
  TUsedTransaction transaction(Database(), fb::TTransactionKind::tkWrite);
  fb::TStatement statement(*transaction, FStatementText);
  statement.Execute(values);
  // The count is read before Commit, while the statement is still on the open transaction.
  FRowsAffected = statement.AffectedRows();
  transaction.Commit();
}

TDataSet::TRow TQuery::InternalPost(bool) {
  throw EDatabaseError(Name + std::string(": o resultado de uma consulta não pode ser alterado"_cp));
}

void TQuery::InternalDelete(const TRow&) {
  throw EDatabaseError(Name + std::string(": o resultado de uma consulta não pode ser alterado"_cp));
}

}  // namespace pdvconf
