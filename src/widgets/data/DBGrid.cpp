#include "widgets/data/DBGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QStyledItemDelegate>

#include "data/DataSet.h"
#include "util/Cp1252.h"
#include "util/MessageBox.h"
#include "widgets/Guard.h"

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
    const_cast<TEditorTracker*>(this)->Editor = editor;
    return editor;
  }
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
    if (Editor == editor) const_cast<TEditorTracker*>(this)->Editor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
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
  const auto begin = [this] { ++FModelChanging; };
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
    handler();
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

void TDBGrid::FollowDataSet(int row) {
  if (!FModel) return;
  const int column = std::max(0, currentIndex().column());
  const QModelIndex target = row >= 0 ? FModel->index(row, column) : QModelIndex();
  if (target == currentIndex()) return;
  FFollowing = true;
  selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
  FFollowing = false;
}

void TDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (FFollowing || FModelChanging > 0 || !FModel || !FModel->DataSet() || !current.isValid()) return;
  TDataSet& dataSet = *FModel->DataSet();
  if (!dataSet.Active() || current.row() == dataSet.CurrentRow()) return;
  // The user moved to another row: the row left is posted first. When that
  // post is refused, the grid goes back to the row still being edited.
  const bool moved = Run([&] { dataSet.SetRecNo(current.row() + 1); });
  if (!moved) FollowDataSet(dataSet.CurrentRow());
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
      Run([&] { dataSet.Cancel(); });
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
