#pragma once
// How data-bound grids, edits and labels follow a dataset without polling.

namespace pdvconf {

class TDataSet;

class IDataSetObserver {
 public:
  virtual ~IDataSetObserver() = default;
  /// The rows as a whole changed: opened, closed, re-read, a row added or removed.
  virtual void DataSetChanged(TDataSet&) {}
  /// Browse, edit, insert, inactive.
  virtual void StateChanged(TDataSet&) {}
  /// Another row became the current one.
  virtual void RecordChanged(TDataSet&) {}
  /// A field of the current row got a new value.
  virtual void FieldChanged(TDataSet&, int /*fieldIndex*/) {}
};

}  // namespace pdvconf
