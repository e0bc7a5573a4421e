#pragma once
// A Qt table model over a dataset. It copies no rows: every cell is read on
// demand from the rows the dataset already holds (the edit buffer for the row
// being edited), and the dataset's notifications become the model's signals.
// Editing a cell edits the dataset's row in place; the row is posted when the
// current row moves or when code posts it, as the suite's grids do.

#include <QAbstractTableModel>

#include <string>
#include <vector>

#include "data/DataSetObserver.h"
#include "data/DataSetSubscription.h"

namespace pdvconf {

class IMessageBox;
class TDataSet;
class TField;

/// One column of a data-bound grid: the field it shows and its title.
struct TGridColumn {
  std::string FieldName;
  QString Title;
  bool ReadOnly = false;
  int Width = 0;  // pixels; 0 leaves the grid's default
};

class TDataSetModel : public QAbstractTableModel, private IDataSetObserver {
  Q_OBJECT

 public:
  TDataSetModel(TDataSet& dataSet, std::vector<TGridColumn> columns, IMessageBox& messages,
                QObject* parent = nullptr);
  ~TDataSetModel() override;

  /// The dataset shown; null once it has gone away.
  TDataSet* DataSet() const { return FDataSet; }
  const std::vector<TGridColumn>& Columns() const { return FColumns; }
  /// The dataset's field index of a column; -1 while the dataset is closed
  /// or lacks the field.
  int FieldIndex(int column) const;
  /// The field a column shows; null while the dataset is closed or lacks it.
  const TField* ColumnField(int column) const;
  /// Whether the last edit of a cell was refused (its error was shown).
  bool LastEditRefused() const { return FLastEditRefused; }
  void ClearEditRefused() { FLastEditRefused = false; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  /// Moves the dataset to the cell's row, puts it into edit mode and sets the
  /// field. False, with the error shown, when the dataset refuses.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 signals:
  /// The dataset's current row changed (-1: none).
  void CurrentRowChanged(int row);

 private:
  void DataSetAboutToReset(TDataSet&) override;
  void DataSetReset(TDataSet&) override;
  void RowAboutToBeInserted(TDataSet&, int row) override;
  void RowInserted(TDataSet&, int row) override;
  void RowAboutToBeRemoved(TDataSet&, int row) override;
  void RowRemoved(TDataSet&, int row) override;
  void RowUpdated(TDataSet&, int row) override;
  void RecordChanged(TDataSet&) override;
  void FieldChanged(TDataSet&, int fieldIndex) override;
  void DataSetDestroyed(TDataSet&) override;

  void ResolveFields();
  void RowChanged(int row);

  TDataSet* FDataSet;  // null once the dataset is gone
  std::vector<TGridColumn> FColumns;
  std::vector<int> FFieldIndexes;
  IMessageBox& FMessages;
  bool FLastEditRefused = false;
  TDataSetSubscription FSubscription;
};

}  // namespace pdvconf
