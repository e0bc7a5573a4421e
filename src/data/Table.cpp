/*
 * Reads, writes and logs the rows of one database table, addressing each row by its physical row
 * key and record version. InternalOpen selects those two values first, then checks the declared or
 * described columns and the order columns against the statement, and keeps only the rows that pass
 * the filter. InternalPost and InternalDelete match the row key and version in a write
 * transaction, so a row changed or removed since it was read affects no row and raises
 * KRecordChangedByAnotherUser. A post reads the stored row back before commit, and the log lines
 * for each write are sent only after the commit.
 */
#include "data/Table.h"

#include <algorithm>

#include "data/Database.h"
#include "data/FbClient.h"
#include "data/TextCase.h"
#include "util/Cp1252.h"

namespace pdvconf {

namespace {
// Every SELECT here puts the row key at position 0 and the version at position 1, so the table's
// own columns start at this index.
constexpr std::size_t KKeyColumns = 2;  // RDB$DB_KEY, RDB$RECORD_VERSION
}  // namespace

std::string CheckedIdentifier(const std::string& name) {
  // An empty name is rejected. Blanks, quotes and dots fail the check, so "A B" or "X.Y" raise,
  // and an accepted name comes back upper-cased.
  const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '$';
  });
  if (!plain) throw EDatabaseError(std::string("Nome inválido para tabela ou campo: "_cp) + name);
  return UpperCp1252(name);
}

void TTable::SetFilter(const std::string& filter) {
  // Parsed before anything changes: a malformed filter leaves the old one in force.
  std::optional<TFilterExpression> expression;
  // The expression exists only while Filtered is on and the text is non-empty. With Filtered off
  // the text is stored but not parsed, so a bad text raises only when filtering is switched on.
  if (FFiltered && !filter.empty()) expression.emplace(filter);
  FFilter = filter;
  FFilterExpression = std::move(expression);
  if (Active()) Refresh();
}

void TTable::SetFiltered(bool filtered) {
  // SetFilter parses the stored text under the new flag. If parsing or the refresh throws, the
  // flag is restored before the exception is passed on.
  const bool previous = FFiltered;
  FFiltered = filtered;
  try {
    SetFilter(FFilter);
  } catch (...) {
    FFiltered = previous;
    throw;
  }
}

bool TTable::PassesFilter(const std::vector<TFieldDef>& defs, const std::vector<TValue>& values) const {
  if (!FFilterExpression) return true;
  // Column names from the filter are matched against the row's field definitions without regard to
  // case. An unknown name gives nullptr, which is what TLookup expects for an unknown column.
  return FFilterExpression->Matches([&](const std::string& column) -> const TValue* {
    const std::string wanted = UpperCp1252(column);
    for (std::size_t i = 0; i < defs.size(); ++i)
      if (UpperCp1252(defs[i].Name) == wanted) return &values[i];
    return nullptr;
  });
}

std::string TTable::SelectList() const {
  // Uses the same layout as InternalOpen's rows: row key and version first, then the fields in
  // Fields() order, so ReadBack can split the values at KKeyColumns.
  std::string list = "RDB$DB_KEY, RDB$RECORD_VERSION";
  for (const auto& field : Fields()) list += ", " + CheckedIdentifier(field.FieldName());
  return list;
}

TDataSet::TReadResult TTable::InternalOpen() {
  const std::string table = CheckedIdentifier(TableName);
  TUsedTransaction transaction(Database(), fb::TTransactionKind::tkRead);
  // One statement tells the table's columns and reads its rows: the declared
  // columns are checked against what it describes before any row is fetched.
  std::string sql = "SELECT T.RDB$DB_KEY, T.RDB$RECORD_VERSION, T.* FROM " + table + " T";
  // The order follows IndexFieldNames. For example, "LOJA;ECF" adds " ORDER BY LOJA, ECF", and
  // each name is checked as an identifier.
  const auto order = SplitFieldNames(IndexFieldNames);
  for (std::size_t i = 0; i < order.size(); ++i)
    sql += (i == 0 ? " ORDER BY " : ", ") + CheckedIdentifier(order[i]);
  fb::TStatement statement(*transaction, sql);
  const auto& columns = statement.Columns();

  std::vector<TFieldDef> defs = FieldDefs;
  std::vector<std::size_t> source;
  // With no declared layout, every described column after the key pair becomes a field, marked
  // required when the column is not nullable.
  if (defs.empty()) {
    for (std::size_t c = KKeyColumns; c < columns.size(); ++c)
      defs.push_back({columns[c].Name, columns[c].Type, columns[c].Size, !columns[c].Nullable});
  }
  for (const auto& def : defs) {
    const std::string wanted = UpperCp1252(def.Name);
    // Zero means "not found": real columns start at KKeyColumns, so a match never gives index 0.
    // The declared name is upper-cased before comparing, so a field declared "tipo" is compared as
    // TIPO.
    std::size_t found = 0;
    for (std::size_t c = KKeyColumns; c < columns.size() && !found; ++c)
      if (columns[c].Name == wanted) found = c;
    if (!found) throw EDatabaseError(Name + std::string(": campo '"_cp) + def.Name + "' não encontrado"_cp);
    source.push_back(found);
  }
  // Each order column must also be among the kept fields. Otherwise InsertPosition would have no
  // value to keep new rows in that order.
  for (const auto& name : order)
    if (std::none_of(defs.begin(), defs.end(),
                     [&](const TFieldDef& def) { return UpperCp1252(def.Name) == UpperCp1252(name); }))
      throw EDatabaseError(Name + std::string(": campo '"_cp) + name + "' não encontrado"_cp);

  statement.Execute({});
  TReadResult read;
  std::vector<TValue> fetched;
  while (statement.Fetch(fetched)) {
    TRow row;
    // The row key arrives as text and the version as a 64-bit integer. std::get throws
    // std::bad_variant_access if a value holds another type.
    row.DbKey = std::get<std::string>(fetched[0]);
    row.Version = std::get<std::int64_t>(fetched[1]);
    row.Values.reserve(source.size());
    // source holds each field's column index, so Values follows the order of defs whatever the
    // table's own column order is.
    for (std::size_t c : source) row.Values.push_back(std::move(fetched[c]));
    // The filter is applied to each row as it is read, after its values are in field order.
    if (PassesFilter(defs, row.Values)) read.Rows.push_back(std::move(row));
  }
  transaction.Commit();
  read.Fields = std::move(defs);
  return read;
}

TDataSet::TRow TTable::ReadBack(fb::TTransaction& transaction, const std::string& dbKey) {
  fb::TStatement select(transaction, "SELECT " + SelectList() + " FROM " + CheckedIdentifier(TableName) +
                                         " WHERE RDB$DB_KEY = ?");
  select.Execute({dbKey});
  std::vector<TValue> fetched;
  // A key that finds no row means the row was removed in the meantime, and this is reported like a
  // version conflict.
  if (!select.Fetch(fetched)) throw EDatabaseError(KRecordChangedByAnotherUser);
  TRow row;
  row.DbKey = std::get<std::string>(fetched[0]);
  row.Version = std::get<std::int64_t>(fetched[1]);
  row.Values.assign(std::make_move_iterator(fetched.begin() + KKeyColumns),
                    std::make_move_iterator(fetched.end()));
  return row;
}

TDataSet::TRow TTable::InternalPost(bool inserting) {
  const std::string table = CheckedIdentifier(TableName);
  std::vector<std::string> names;
  std::vector<TValue> values;
  for (const auto& field : Fields()) {
    // An update writes only the modified fields. An insert also writes every non-null value, so
    // columns left null get the table's defaults.
    const bool wanted = FModified[field.Index()] || (inserting && !IsNull(FEditRow.Values[field.Index()]));
    if (!wanted) continue;
    names.push_back(CheckedIdentifier(field.FieldName()));
    values.push_back(FEditRow.Values[field.Index()]);
  }
  if (!inserting && names.empty()) return FEditRow;  // nothing changed, nothing to write

  TUsedTransaction transaction(Database(), fb::TTransactionKind::tkWrite);
  std::string dbKey;
  if (inserting) {
    std::string columns, marks;
    for (std::size_t i = 0; i < names.size(); ++i) {
      columns += (i ? ", " : "") + names[i];
      marks += i ? ", ?" : "?";
    }
    // An insert with no non-null value uses DEFAULT VALUES. Names LOJA and ECF give "(LOJA, ECF)
    // VALUES (?, ?)", and RETURNING yields the new row's key for the read-back.
    const std::string sql = names.empty() ? "INSERT INTO " + table + " DEFAULT VALUES RETURNING RDB$DB_KEY"
                                          : "INSERT INTO " + table + " (" + columns + ") VALUES (" + marks +
                                                ") RETURNING RDB$DB_KEY";
    fb::TStatement insert(*transaction, sql);
    insert.Execute(values);
    std::vector<TValue> returned;
    insert.Fetch(returned);
    dbKey = std::get<std::string>(returned.at(0));
  } else {
    std::string assignments;
    for (std::size_t i = 0; i < names.size(); ++i) assignments += (i ? ", " : "") + names[i] + " = ?";
    fb::TStatement update(*transaction, "UPDATE " + table + " SET " + assignments +
                                            " WHERE RDB$DB_KEY = ? AND RDB$RECORD_VERSION = ?");
    // The key and version go after the SET values, matching the order of the "?" marks. If the
    // version has changed since the read, no row matches, AffectedRows is 0 and the post fails.
    values.push_back(FEditRow.DbKey);
    values.push_back(FEditRow.Version);
    update.Execute(values);
    if (update.AffectedRows() != 1) throw EDatabaseError(KRecordChangedByAnotherUser);
    dbKey = FEditRow.DbKey;
  }
  // Reading back in the same transaction returns the values as stored, including any the server
  // supplied, together with the version the next post must match.
  TRow stored = ReadBack(*transaction, dbKey);
  // The log text is built from FEditRow and the unedited row in FRows before commit. It is written
  // only after a successful commit, so a failed write logs nothing.
  std::string forLog = WriteForLog(inserting);
  transaction.Commit();
  if (!forLog.empty()) Database().LogWrite(std::move(forLog));
  return stored;
}

void TTable::InternalDelete(const TRow& row) {
  TUsedTransaction transaction(Database(), fb::TTransactionKind::tkWrite);
  fb::TStatement erase(*transaction, "DELETE FROM " + CheckedIdentifier(TableName) +
                                         " WHERE RDB$DB_KEY = ? AND RDB$RECORD_VERSION = ?");
  erase.Execute({row.DbKey, row.Version});
  if (erase.AffectedRows() != 1) throw EDatabaseError(KRecordChangedByAnotherUser);
  transaction.Commit();
  // A delete always logs, listing every value of the deleted row.
  Database().LogWrite(DeleteForLog(row));
}

// ---- The system log's lines -------------------------------------------------------------------
// Values are quoted, so that an empty text and a text of blanks can be told
// apart; the row is named by its order columns, the nearest the suite's
// tables have to a key.

namespace {
std::string Quoted(const TValue& value) {
  // Null prints as the bare word nulo, while a text reading nulo prints in quotes, so the two stay
  // distinct. The CP1252 text is converted to UTF-8 for the log.
  if (IsNull(value)) return "nulo";
  // Appended, not "\"" + text: GCC 12's optimiser warns wrongly about that
  // form's copy (-Wrestrict).
  std::string quoted = "\"";
  quoted += Cp1252ToUtf8(ValueToString(value));
  quoted += '"';
  return quoted;
}
}  // namespace

// Names the row by its order columns, in IndexFieldNames order, for example ' (LOJA "1", ECF
// "2")'. With no order column among the fields the result is empty, and the table name stands
// alone.
std::string TTable::RowName(const TRow& row) const {
  std::string name;
  for (const auto& column : SplitFieldNames(IndexFieldNames)) {
    const std::string wanted = UpperCp1252(column);
    for (const auto& field : Fields())
      if (UpperCp1252(field.FieldName()) == wanted)
        name += (name.empty() ? "" : ", ") + Cp1252ToUtf8(field.FieldName()) + " " +
                Quoted(row.Values[field.Index()]);
  }
  return name.empty() ? std::string() : " (" + name + ")";
}

std::string TTable::WriteForLog(bool inserting) const {
  std::string changes;
  for (const auto& field : Fields()) {
    const TValue& value = FEditRow.Values[field.Index()];
    if (inserting) {
      if (IsNull(value)) continue;
      changes += (changes.empty() ? "" : ", ") + Cp1252ToUtf8(field.FieldName()) + " " + Quoted(value);
    } else if (FModified[field.Index()]) {
      // RecNo counts from 1, so RecNo() - 1 picks the row as it was before editing, which supplies
      // the old value.
      const TValue& old = FRows[static_cast<std::size_t>(RecNo() - 1)].Values[field.Index()];
      // A value set again to what it held is written, but changed nothing.
      if (CompareValues(old, value) == 0) continue;
      // An entry reads, for example, 'VIAS "1" → "2"'.
      changes += (changes.empty() ? "" : ", ") + Cp1252ToUtf8(field.FieldName()) + " " + Quoted(old) + " → " +
                 Quoted(value);
    }
  }
  const std::string table = Cp1252ToUtf8(TableName);
  if (!inserting && changes.empty()) return {};
  if (inserting) return table + ": linha incluída: " + changes;
  return table + RowName(FRows[static_cast<std::size_t>(RecNo() - 1)]) + " alterada: " + changes;
}

std::string TTable::DeleteForLog(const TRow& row) const {
  std::string values;
  for (const auto& field : Fields())
    values += (values.empty() ? "" : ", ") + Cp1252ToUtf8(field.FieldName()) + " " +
              Quoted(row.Values[field.Index()]);
  return Cp1252ToUtf8(TableName) + RowName(row) + " apagada: " + values;
}

// upper_bound puts a new row after every row with equal order values: with order values 1, 2, 2,
// 3, a new 2 goes to index 3. The binary search needs FRows already in this order. When no order
// column is among the fields, the row goes at the end.
std::size_t TTable::InsertPosition(const TRow& row) const {
  std::vector<int> orderColumns;
  for (const auto& name : SplitFieldNames(IndexFieldNames)) {
    const std::string wanted = UpperCp1252(name);
    for (const auto& field : Fields())
      if (UpperCp1252(field.FieldName()) == wanted) orderColumns.push_back(field.Index());
  }
  if (orderColumns.empty()) return FRows.size();
  const auto less = [&orderColumns](const TRow& a, const TRow& b) {
    for (int column : orderColumns) {
      const int order = CompareValues(a.Values[column], b.Values[column]);
      if (order != 0) return order < 0;
    }
    return false;
  };
  return static_cast<std::size_t>(std::upper_bound(FRows.begin(), FRows.end(), row, less) - FRows.begin());
}

}  // namespace pdvconf
