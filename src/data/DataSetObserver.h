#pragma once
// How item models, grids, edits and labels follow a dataset without polling.
//
// Changes of the rows come in pairs, as item models need them: the "about to"
// half fires while the dataset still answers with the old rows, the "done"
// half once it answers with the new ones. Rows are display rows (see
// TDataSet::DisplayRowCount), 0-based.

namespace pdvconf {

class TDataSet;

class IDataSetObserver {
 public:
  virtual ~IDataSetObserver() = default;
  /// Before and after the rows change as a whole: open, close, re-read.
  virtual void DataSetAboutToReset(TDataSet&) {}
  virtual void DataSetReset(TDataSet&) {}
  /// A display row appears at row (the row being inserted, or a posted row).
  virtual void RowAboutToBeInserted(TDataSet&, int /*row*/) {}
  virtual void RowInserted(TDataSet&, int /*row*/) {}
  /// A display row goes away from row.
  virtual void RowAboutToBeRemoved(TDataSet&, int /*row*/) {}
  virtual void RowRemoved(TDataSet&, int /*row*/) {}
  /// The values shown at row changed: posted, an edit cancelled, a field set
  /// in the edit or insert buffer.
  virtual void RowUpdated(TDataSet&, int /*row*/) {}
  /// Browse, edit, insert, inactive.
  virtual void StateChanged(TDataSet&) {}
  /// Another row became the current one.
  virtual void RecordChanged(TDataSet&) {}
  /// A field of the current row got a value.
  virtual void FieldChanged(TDataSet&, int /*fieldIndex*/) {}
  /// The dataset goes away; the subscription has already ended.
  virtual void DataSetDestroyed(TDataSet&) {}
};

}  // namespace pdvconf
