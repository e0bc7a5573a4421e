#include "dbcontrols/DBGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

#include "data/DataSet.h"
#include "data/DatabaseRefusal.h"
#include "qtadapters/Guard.h"
#include "util/Cp1252.h"
#include "util/MessageBox.h"

namespace pdvconf {

namespace {
constexpr char KEnter = 13;
const char* const KDeleteQuestion = "Excluir o registro?";
}  // namespace

/// Knows the cell editor that is open, so that it can be committed on demand.
class TDBGrid::TEditorTracker : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QPointer<QWidget> Editor;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) FitToColumn(*edit, index);
    const_cast<TEditorTracker*>(this)->Editor = editor;
    return editor;
  }
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
    if (Editor == editor) const_cast<TEditorTracker*>(this)->Editor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
  }

 private:
  // The editor takes no more than its column holds: a text column's width, a
  // whole number's digits (the range is checked when the value is set). What
  // the database would refuse is never typed.
  static void FitToColumn(QLineEdit& edit, const QModelIndex& index) {
    const auto* model = qobject_cast<const TDataSetModel*>(index.model());
    const TField* field = model ? model->ColumnField(index.column()) : nullptr;
    if (!field) return;
    if (field->DataType() == TFieldType::ftString && field->Size() > 0) edit.setMaxLength(field->Size());
    if (field->DataType() == TFieldType::ftInteger)
      edit.setValidator(new QRegularExpressionValidator(QRegularExpression(" *[-+]?[0-9]{0,10} *"), &edit));
  }
};

TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent), FTracker(new TEditorTracker(this)) {
  setItemDelegate(FTracker);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  // A double click belongs to the window; typing or F2 opens the editor.
  setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
  setTabKeyNavigation(false);
  verticalHeader()->setDefaultSectionSize(18);
  verticalHeader()->setFixedWidth(12);
  horizontalHeader()->setHighlightSections(false);
}

TDBGrid::~TDBGrid() {
  // The view must let go of the model before the model dies.
  setModel(nullptr);
}

void TDBGrid::SetDataSet(TDataSet& dataSet, std::vector<TGridColumn> columns, IMessageBox& messages) {
  FMessages = &messages;
  auto model = std::make_unique<TDataSetModel>(dataSet, std::move(columns), messages);
  WatchRowChanges(*model);  // before the view's own slots, which move the current index
  setModel(model.get());
  FModel = std::move(model);
  for (int c = 0; c < static_cast<int>(FModel->Columns().size()); ++c)
    if (const int width = FModel->Columns()[c].Width; width > 0) setColumnWidth(c, width);
  connect(FModel.get(), &TDataSetModel::CurrentRowChanged, this, &TDBGrid::FollowDataSet);
  FollowDataSet(dataSet.CurrentRow());
}

// While the dataset adds, removes or re-reads rows, the view moves its current
// index by itself; that is no move of the user and posts nothing. Connected
// before the view's own slots, so the count is up when the view moves.
void TDBGrid::WatchRowChanges(TDataSetModel& model) {
  const auto begin = [this] {
    if (FModelChanging++ == 0 && currentIndex().isValid()) FColumn = currentIndex().column();
  };
  const auto end = [this] {
    --FModelChanging;
    if (FModelChanging == 0 && FModel && FModel->DataSet()) FollowDataSet(FModel->DataSet()->CurrentRow());
  };
  connect(&model, &QAbstractItemModel::rowsAboutToBeInserted, this, begin);
  connect(&model, &QAbstractItemModel::rowsInserted, this, end);
  connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, this, begin);
  connect(&model, &QAbstractItemModel::rowsRemoved, this, end);
  connect(&model, &QAbstractItemModel::modelAboutToBeReset, this, begin);
  connect(&model, &QAbstractItemModel::modelReset, this, end);
}

bool TDBGrid::Run(const std::function<void()>& handler) {
  bool done = false;
  if (!FMessages) return false;
  RunGuarded(*FMessages, [&] {
    ExplainingDatabaseErrors(handler);
    done = true;
  });
  return done;
}

bool TDBGrid::CommitEditor() {
  QWidget* editor = FTracker->Editor;
  if (!editor) return true;
  FTracker->Editor = nullptr;
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
  return !FModel || !FModel->LastEditRefused();
}

// Every commit of an editor comes here, also the one an editor makes when it
// loses the focus: a click on another row takes the focus first, so its
// editor is committed before the click reaches the grid. A refusal holds for
// the event being handled, so that the click does not move on from the row.
void TDBGrid::commitData(QWidget* editor) {
  if (FModel) FModel->ClearEditRefused();
  QTableView::commitData(editor);
  if (!FModel || !FModel->LastEditRefused()) return;
  FCommitRefused = true;
  QMetaObject::invokeMethod(
      this, [this] { FCommitRefused = false; }, Qt::QueuedConnection);
}

QWidget* TDBGrid::OpenEditor() const {
  return FTracker->Editor;
}

void TDBGrid::FollowDataSet(int row) {
  if (!FModel) return;
  // A re-read of the rows clears the view's current index: the column the
  // user was in is kept, so that typing goes on in the same column.
  const int column = currentIndex().isValid() ? currentIndex().column() : FColumn;
  const QModelIndex target = row >= 0 ? FModel->index(row, column) : QModelIndex();
  if (target == currentIndex()) return;
  FFollowing = true;
  selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
  FFollowing = false;
}

void TDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (current.isValid()) FColumn = current.column();
  if (FFollowing || FModelChanging > 0 || !FModel || !FModel->DataSet() || !current.isValid()) return;
  TDataSet& dataSet = *FModel->DataSet();
  if (!dataSet.Active() || current.row() == dataSet.CurrentRow()) return;
  // Keys and clicks post the row they leave before the grid moves
  // (LeaveRowFor); this is for any other move. When that post is refused,
  // the grid goes back to the row still being edited, once now and once
  // more after the view has finished the move it was making.
  const bool moved = Run([&] { dataSet.SetRecNo(current.row() + 1); });
  if (moved) return;
  FollowDataSet(dataSet.CurrentRow());
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (FModel && FModel->DataSet()) FollowDataSet(FModel->DataSet()->CurrentRow());
      },
      Qt::QueuedConnection);
}

bool TDBGrid::Editing() const {
  if (!FModel || !FModel->DataSet()) return false;
  const TDataSetState state = FModel->DataSet()->State();
  return state == TDataSetState::dsEdit || state == TDataSetState::dsInsert;
}

// Before the user's move to target: what was typed is committed and the row
// being left is posted, and target is found again wherever the re-read that
// follows a post put its row. False, with the grid where it was, when either
// is refused.
bool TDBGrid::LeaveRowFor(QModelIndex& target) {
  if (!FModel || !FModel->DataSet() || !target.isValid()) return true;
  TDataSet& dataSet = *FModel->DataSet();
  if (!dataSet.Active() || target.row() == dataSet.CurrentRow()) return true;
  if (!CommitEditor() || FCommitRefused) return false;
  if (!Editing()) return true;
  const std::string identity = dataSet.RowIdentity(target.row());
  const int row = target.row();
  const int column = target.column();
  if (!Run([&] { dataSet.CheckBrowseMode(); })) {
    FollowDataSet(dataSet.CurrentRow());
    return false;
  }
  const int found = identity.empty() ? row : dataSet.FindRow(identity);
  const int rows = FModel->rowCount();
  target = FModel->index(found >= 0 ? found : std::min(row, rows - 1), column);
  return true;
}

QModelIndex TDBGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  QModelIndex target = QTableView::moveCursor(action, modifiers);
  if (!LeaveRowFor(target)) return currentIndex();
  return target;
}

void TDBGrid::mousePressEvent(QMouseEvent* event) {
  QModelIndex target = indexAt(event->position().toPoint());
  if (target.isValid() && FModel && FModel->DataSet() && target.row() != FModel->DataSet()->CurrentRow()) {
    const QModelIndex clicked = target;
    if (!LeaveRowFor(target)) {
      event->accept();
      return;
    }
    // The re-read moved the clicked row elsewhere: the grid goes to that row,
    // not to whichever row now sits under the mouse.
    if (target != clicked) {
      selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
      event->accept();
      return;
    }
  }
  QTableView::mousePressEvent(event);
}

void TDBGrid::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter) {
    if (!CommitEditor()) return;
    char key = KEnter;
    if (OnKeyPress) Run([&] { OnKeyPress(key); });
    return;  // Enter never opens an editor by itself
  }
  if (event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier)) {
    DeleteCurrentRow();
    return;
  }
  if (event->key() == Qt::Key_Escape && FModel && FModel->DataSet() && FTracker->Editor == nullptr) {
    TDataSet& dataSet = *FModel->DataSet();
    if (dataSet.State() == TDataSetState::dsEdit || dataSet.State() == TDataSetState::dsInsert) {
      // The edit is undone and the rows read again: after a post refused
      // because another workstation changed the row, the next try starts
      // from what the database holds now.
      Run([&] {
        dataSet.Cancel();
        dataSet.Refresh();
      });
      return;
    }
  }
  if (OnKeyPress && !event->text().isEmpty()) {
    const QByteArray latin = event->text().toLatin1();
    char key = latin.isEmpty() ? '\0' : latin[0];
    Run([&] { OnKeyPress(key); });
    if (key == 0) return;
  }
  QTableView::keyPressEvent(event);
}

void TDBGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableView::mouseDoubleClickEvent(event);
  if (!CommitEditor()) return;
  if (OnDblClick) Run([&] { OnDblClick(); });
}

void TDBGrid::DeleteCurrentRow() {
  if (!FModel || !FModel->DataSet() || !FMessages) return;
  TDataSet& dataSet = *FModel->DataSet();
  if (!dataSet.Active() || dataSet.IsEmpty()) return;
  if (!CommitEditor()) return;
  if (!FMessages->AskYesNo(std::string(KDeleteQuestion))) return;
  Run([&] { dataSet.Delete(); });
}

int TDBGrid::ColumnCount() const {
  return FModel ? FModel->columnCount() : 0;
}

int TDBGrid::SelectedIndex() const {
  return std::max(0, currentIndex().column());
}

void TDBGrid::SetSelectedIndex(int index) {
  if (!FModel || !FModel->DataSet()) return;
  const int row = std::max(0, FModel->DataSet()->CurrentRow());
  FFollowing = true;
  selectionModel()->setCurrentIndex(FModel->index(row, index), QItemSelectionModel::ClearAndSelect);
  FFollowing = false;
}

bool TDBGrid::ColumnReadOnly(int index) const {
  return !FModel || index < 0 || index >= ColumnCount() || FModel->Columns()[index].ReadOnly;
}

bool TDBGrid::ColumnVisible(int index) const {
  return !isColumnHidden(index);
}

}  // namespace pdvconf
