#pragma once
// A column of a dataset, read and written on the dataset's current row.

#include <cstdint>
#include <string>

#include "data/Value.h"

namespace pdvconf {

class TDataSet;

/// A declared column: a table object opens only when each exists.
struct TFieldDef {
  std::string Name;
  TFieldType Type = TFieldType::ftString;
  int Size = 0;  // characters of a text column
  bool Required = false;
};

/// What keeps value from being stored in a column of def, in Portuguese and
/// naming the column as label (its name when label is empty): a text longer
/// than the column, a text that is no number in a numeric column, a whole
/// number beyond the 32 bits of the suite's INTEGER columns. Empty when it fits.
std::string FieldValueProblem(const TFieldDef& def, const TValue& value, const std::string& label = {});

/// The value as a column of def holds it once stored through a field: a text
/// typed into a number or date column converted. Throws EDatabaseError with
/// the text FieldValueProblem gives when it does not fit.
TValue FieldValueFor(const TFieldDef& def, TValue value, const std::string& label = {});

class TField {
 public:
  TField(TDataSet& dataSet, int index, TFieldDef def)
      : FDataSet(&dataSet), FIndex(index), FDef(std::move(def)) {}

  const TFieldDef& Def() const { return FDef; }
  const std::string& FieldName() const { return FDef.Name; }
  TFieldType DataType() const { return FDef.Type; }
  int Size() const { return FDef.Size; }
  int Index() const { return FIndex; }

  const TValue& Value() const;
  bool IsNull() const;
  std::string AsString() const;
  std::int64_t AsInteger() const;
  double AsFloat() const;
  TDateTime AsDateTime() const;

  /// Setting needs the dataset in edit or insert mode. A value the column
  /// cannot hold (FieldValueProblem) is refused with EDatabaseError before
  /// it reaches the row: the database never sees it.
  void SetValue(TValue value);
  void SetAsString(const std::string& text);
  void SetAsInteger(std::int64_t value) { SetValue(value); }
  void SetAsFloat(double value) { SetValue(value); }
  void SetAsDateTime(const TDateTime& value) { SetValue(value); }
  void Clear() { SetValue(std::monostate{}); }

 private:
  TDataSet* FDataSet;
  int FIndex;
  TFieldDef FDef;
};

}  // namespace pdvconf
