/*
 * Exposes a dataset as a flat Qt table: columns map to field indexes resolved by name at each
 * reset, cells are read through DisplayValue, and dataset notifications become the model's insert,
 * remove and reset pairs and dataChanged. setData moves the dataset to the cell's row, checks the
 * value, then puts the row into edit, and records whether it was refused.
 */
#include "dbcontrols/DataSetModel.h"

#include "data/DataSet.h"
#include "data/DatabaseRefusal.h"
#include "qtadapters/Guard.h"
#include "qtadapters/QtText.h"

namespace pdvconf {

TDataSetModel::TDataSetModel(TDataSet& dataSet, std::vector<TGridColumn> columns, IMessageBox& messages,
                             QObject* parent)
    : QAbstractTableModel(parent),
      FDataSet(&dataSet),
      FColumns(std::move(columns)),
      FMessages(messages),
      FSubscription(dataSet.Subscribe(*this)) {
  ResolveFields();
}

TDataSetModel::~TDataSetModel() = default;

void TDataSetModel::ResolveFields() {
  // Every column starts at -1, so a closed dataset or an unknown field name leaves that column
  // empty and not editable.
  FFieldIndexes.assign(FColumns.size(), -1);
  if (!FDataSet || !FDataSet->Active()) return;
  for (std::size_t c = 0; c < FColumns.size(); ++c)
    if (const TField* field = FDataSet->FindField(FColumns[c].FieldName)) FFieldIndexes[c] = field->Index();
}

int TDataSetModel::FieldIndex(int column) const {
  if (column < 0 || column >= static_cast<int>(FFieldIndexes.size())) return -1;
  return FFieldIndexes[column];
}

const TField* TDataSetModel::ColumnField(int column) const {
  const int field = FieldIndex(column);
  if (field < 0 || !FDataSet) return nullptr;
  return &FDataSet->Fields()[static_cast<std::size_t>(field)];
}

int TDataSetModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !FDataSet || !FDataSet->Active()) return 0;
  return FDataSet->DisplayRowCount();
}

int TDataSetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FColumns.size());
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const {
  // The edit role returns the same text as the display role, so an editor opens on the shown text;
  // a null value shows as empty text.
  if (!index.isValid() || !FDataSet || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  const int field = FieldIndex(index.column());
  if (field < 0) return {};
  return Cp1252ToQString(ValueToString(FDataSet->DisplayValue(index.row(), field)));
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return {};
  if (section < 0 || section >= static_cast<int>(FColumns.size())) return {};
  return FColumns[section].Title;
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  if (!FColumns[index.column()].ReadOnly && FieldIndex(index.column()) >= 0) result |= Qt::ItemIsEditable;
  return result;
}

bool TDataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || !FDataSet) return false;
  const int field = FieldIndex(index.column());
  if (field < 0 || FColumns[index.column()].ReadOnly) return false;
  bool stored = false;
  RunGuarded(FMessages, [&] {
    TDataSet& dataSet = *FDataSet;
    // SetRecNo counts from one: model row 0 is record 1.
    if (dataSet.CurrentRow() != index.row()) dataSet.SetRecNo(index.row() + 1);
    const std::string text = QStringToCp1252(value.toString());
    TField& target = dataSet.FieldByName(FColumns[index.column()].FieldName);
    // Committing an editor whose text equals the browsed value, e.g. leaving a cell untouched,
    // reports success without calling Edit, so no row goes into edit mode.
    if (dataSet.State() == TDataSetState::dsBrowse && target.AsString() == text) {
      stored = true;  // nothing typed: the row stays as it is, not in edit
      return;
    }
    // A value the column cannot hold is refused before the row goes into edit.
    if (const std::string problem = FieldValueProblem(target.Def(), text); !problem.empty())
      throw EDatabaseError(problem);
    // A throw from Edit or SetAsString ends the lambda before stored is set, so setData returns
    // false and FLastEditRefused becomes true.
    ExplainingDatabaseErrors([&] {
      dataSet.Edit();
      target.SetAsString(text);
    });
    stored = true;
  });
  FLastEditRefused = !stored;
  return stored;
}

void TDataSetModel::DataSetAboutToReset(TDataSet&) {
  beginResetModel();
}

void TDataSetModel::DataSetReset(TDataSet&) {
  // Fields are resolved again before endResetModel, so the view's reread after the reset already
  // sees the new indexes.
  ResolveFields();
  endResetModel();
  // The current row is sent after the reset so the grid can select it again; without a dataset it
  // sends -1.
  emit CurrentRowChanged(FDataSet ? FDataSet->CurrentRow() : -1);
}

void TDataSetModel::RowAboutToBeInserted(TDataSet&, int row) {
  beginInsertRows({}, row, row);
}

void TDataSetModel::RowInserted(TDataSet&, int) {
  endInsertRows();
}

void TDataSetModel::RowAboutToBeRemoved(TDataSet&, int row) {
  beginRemoveRows({}, row, row);
}

void TDataSetModel::RowRemoved(TDataSet&, int) {
  endRemoveRows();
}

void TDataSetModel::RowUpdated(TDataSet&, int row) {
  RowChanged(row);
}

void TDataSetModel::RecordChanged(TDataSet& dataSet) {
  emit CurrentRowChanged(dataSet.CurrentRow());
}

void TDataSetModel::FieldChanged(TDataSet& dataSet, int) {
  // A field change is reported against the current row, the one whose edit buffer holds it.
  RowChanged(dataSet.CurrentRow());
}

void TDataSetModel::DataSetDestroyed(TDataSet&) {
  // The reset around clearing FDataSet makes the view drop every row, since rowCount then returns
  // 0.
  beginResetModel();
  FDataSet = nullptr;
  FFieldIndexes.assign(FColumns.size(), -1);
  endResetModel();
}

void TDataSetModel::RowChanged(int row) {
  // Rows out of range, e.g. -1 for no current row, and a model without columns emit nothing.
  if (row < 0 || row >= rowCount() || FColumns.empty()) return;
  emit dataChanged(index(row, 0), index(row, static_cast<int>(FColumns.size()) - 1));
}

}  // namespace pdvconf
