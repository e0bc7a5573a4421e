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

class TField {
 public:
  TField(TDataSet& dataSet, int index, TFieldDef def)
      : FDataSet(&dataSet), FIndex(index), FDef(std::move(def)) {}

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

  /// Setting needs the dataset in edit or insert mode.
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
