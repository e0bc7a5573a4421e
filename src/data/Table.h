#pragma once
// A table of the suite's database, read whole in the order of its index
// fields, optionally filtered, edited row by row. Rows have no primary key:
// each is identified by where it lives and by the version that was read, so
// that a post or delete reaches exactly that row, and fails with a text that
// carries "another user" when someone changed or removed it in the meantime.

#include <optional>
#include <string>
#include <vector>

#include "data/DataSet.h"
#include "data/Filter.h"

namespace pdvconf {

namespace fb {
class TTransaction;
}

class TTable : public TDataSet {
 public:
  explicit TTable(std::string name) : TDataSet(std::move(name)) {}

  std::string TableName;
  /// Column names separated by ";" giving the row order.
  std::string IndexFieldNames;
  /// The declared column list; empty takes every column of the table.
  std::vector<TFieldDef> FieldDefs;

  const std::string& Filter() const { return FFilter; }
  void SetFilter(const std::string& filter);
  bool Filtered() const { return FFiltered; }
  void SetFiltered(bool filtered);

 protected:
  TReadResult InternalOpen() override;
  TRow InternalPost(bool inserting) override;
  void InternalDelete(const TRow& row) override;
  std::size_t InsertPosition(const TRow& row) const override;

 private:
  std::string SelectList() const;
  TRow ReadBack(fb::TTransaction& transaction, const std::string& dbKey);
  std::string RowName(const TRow& row) const;
  /// Empty for an update that changed no value.
  std::string WriteForLog(bool inserting) const;
  std::string DeleteForLog(const TRow& row) const;
  bool PassesFilter(const std::vector<TFieldDef>& defs, const std::vector<TValue>& values) const;

  std::string FFilter;
  bool FFiltered = false;
  std::optional<TFilterExpression> FFilterExpression;
};

/// Checks that a name is a plain SQL identifier (letters, digits, "_", "$"),
/// so that table and column names can be written into statements safely.
std::string CheckedIdentifier(const std::string& name);

}  // namespace pdvconf
