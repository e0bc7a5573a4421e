#pragma once
// What the data module needs of a data-bound grid to move its selection.

namespace pdvconf {

class IDataGrid {
 public:
  virtual ~IDataGrid() = default;
  virtual int ColumnCount() const = 0;
  /// Index of the selected column, from 0.
  virtual int SelectedIndex() const = 0;
  virtual void SetSelectedIndex(int index) = 0;
  virtual bool ColumnReadOnly(int index) const = 0;
  virtual bool ColumnVisible(int index) const = 0;
};

}  // namespace pdvconf
