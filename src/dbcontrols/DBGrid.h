#pragma once
// The data-bound grid of the windows. Its current row is its dataset's
// current row, both ways; leaving a row posts it before the grid moves (a
// refused post keeps the grid on that row, still in edit, with what was
// typed); a post that re-reads the rows keeps the current column and finds
// the row the user went to wherever the re-read put it; moving below the last
// row starts no new row; cell editors take only what their column holds; an
// open cell editor is committed before any command that reads the row
// (CommitEditor); the delete command asks first.

#include <QTableView>

#include <functional>
#include <memory>
#include <vector>

#include "data/DataGrid.h"
#include "dbcontrols/DataSetModel.h"

namespace pdvconf {

class TDBGrid : public QTableView, public IDataGrid {
  Q_OBJECT

 public:
  explicit TDBGrid(QWidget* parent = nullptr);
  ~TDBGrid() override;

  void SetDataSet(TDataSet& dataSet, std::vector<TGridColumn> columns, IMessageBox& messages);
  TDataSetModel* DataModel() const { return FModel.get(); }

  /// Commits a cell editor that is still open, so that a typed value is never
  /// lost; false when there was one and its value was refused.
  bool CommitEditor();
  /// The cell editor that is open; null when none is.
  QWidget* OpenEditor() const;

  /// A key typed in the grid, as its character (Enter is 13). The handler may
  /// set it to 0 to swallow it.
  std::function<void(char& key)> OnKeyPress;
  std::function<void()> OnDblClick;

  // IDataGrid, for the data module's Enter routine.
  int ColumnCount() const override;
  int SelectedIndex() const override;
  void SetSelectedIndex(int index) override;
  bool ColumnReadOnly(int index) const override;
  bool ColumnVisible(int index) const override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void commitData(QWidget* editor) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  class TEditorTracker;

  void FollowDataSet(int row);
  bool LeaveRowFor(QModelIndex& target);
  bool Editing() const;
  void WatchRowChanges(TDataSetModel& model);
  void DeleteCurrentRow();
  bool Run(const std::function<void()>& handler);

  std::unique_ptr<TDataSetModel> FModel;
  TEditorTracker* FTracker;  // owned by the view as its item delegate
  IMessageBox* FMessages = nullptr;
  bool FFollowing = false;      // the grid moves because the dataset moved
  int FModelChanging = 0;       // the model is adding, removing or re-reading rows
  int FColumn = 0;              // the current column, kept while a re-read clears the view's
  bool FCommitRefused = false;  // an editor's value was refused in the event being handled
};

}  // namespace pdvconf
