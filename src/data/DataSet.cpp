/*
 * Keeps a dataset's rows in memory and runs navigation, editing, inserting, posting and deleting
 * over them, leaving reads and writes to the InternalOpen, InternalPost and InternalDelete
 * overrides. Each change of rows, state or position is announced to subscribed observers, about-to
 * notices before the change and done notices after it. Editing and inserting share the single
 * buffer FEditRow, with FModified marking changed columns; navigation, Locate, Append and Refresh
 * first post a pending buffer through CheckBrowseMode.
 */
#include "data/DataSet.h"

#include <algorithm>

#include "data/DataSetObserver.h"
#include "data/Database.h"
#include "data/TextCase.h"
#include "util/Abort.h"
#include "util/Cp1252.h"

namespace pdvconf {

namespace {

// Null matches only null. Two non-texts compare as values; if either is text both compare as text,
// upper-cased when case-insensitive, and a partial key need only start the field: "Silva" matches
// "SIL" with both options. An empty partial key matches any non-null field.
bool LocateMatches(const TValue& field, const TValue& key, TLocateOptions options) {
  if (IsNull(key) || IsNull(field)) return IsNull(key) && IsNull(field);
  const auto* keyText = std::get_if<std::string>(&key);
  if (!keyText && !std::holds_alternative<std::string>(field)) return CompareValues(field, key) == 0;
  std::string fieldText = ValueToString(field);
  std::string wanted = keyText ? *keyText : ValueToString(key);
  if (options.CaseInsensitive) {
    fieldText = UpperCp1252(fieldText);
    wanted = UpperCp1252(wanted);
  }
  if (options.PartialKey) return fieldText.compare(0, wanted.size(), wanted) == 0;
  return fieldText == wanted;
}

// A static null, so DisplayValue can return a reference for rows and fields that do not exist.
const TValue KNull{};

}  // namespace

// Empty and blank-only names are dropped: "ORDEM; PARAMETRO;;" gives ORDEM and PARAMETRO, and an
// empty list gives none.
std::vector<std::string> SplitFieldNames(const std::string& names) {
  std::vector<std::string> result;
  std::size_t start = 0;
  while (start <= names.size()) {
    const auto end = std::min(names.find(';', start), names.size());
    std::string name = names.substr(start, end - start);
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    if (!name.empty()) result.push_back(name);
    start = end + 1;
  }
  return result;
}

TDataSet::~TDataSet() {
  // Every subscription ends before its observer hears of the end, so a handle
  // destroyed later finds nothing to undo.
  const auto subscriptions = std::move(FSubscriptions);
  // A moved-from vector is only guaranteed to be valid, so it is cleared to be sure no link stays
  // in the dataset.
  FSubscriptions.clear();
  for (const auto& link : subscriptions) {
    IDataSetObserver* observer = link->Observer;
    link->Observer = nullptr;
    link->DataSet = nullptr;
    if (observer) observer->DataSetDestroyed(*this);
  }
}

TDatabase& TDataSet::Database() const {
  if (TDatabase* database = TDatabase::Find(DatabaseName)) return *database;
  throw EDatabaseError(Name + std::string(": banco de dados \""_cp) + DatabaseName + "\" não configurado"_cp);
}

void TDataSet::SetFields(const std::vector<TFieldDef>& defs) {
  // The same columns keep their field objects, so references taken before a
  // re-read stay valid.
  const bool same =
      defs.size() == FFields.size() &&
      std::equal(defs.begin(), defs.end(), FFields.begin(), [](const TFieldDef& def, const TField& field) {
        return def.Name == field.FieldName() && def.Type == field.DataType() && def.Size == field.Size();
      });
  if (same) return;
  FFields.clear();
  FFields.reserve(defs.size());
  for (std::size_t i = 0; i < defs.size(); ++i) FFields.emplace_back(*this, static_cast<int>(i), defs[i]);
}

void TDataSet::TakeRead(TReadResult&& read) {
  SetFields(read.Fields);
  FRows = std::move(read.Rows);
  FEditRow = {};
}

void TDataSet::CheckActive() const {
  if (!Active()) throw EDatabaseError(Name + std::string(": operação não permitida com a tabela fechada"_cp));
}

void TDataSet::Open() {
  if (Active()) return;
  if (BeforeOpen) BeforeOpen(*this);
  // Read before any notice, so a failing read notifies no one and leaves the dataset closed;
  // BeforeOpen may also throw to stop the opening.
  TReadResult read = InternalOpen();
  Notify([this](IDataSetObserver& o) { o.DataSetAboutToReset(*this); });
  TakeRead(std::move(read));
  FCurrent = FRows.empty() ? -1 : 0;
  FBof = true;
  FEof = FRows.empty();
  FState = TDataSetState::dsBrowse;
  Notify([this](IDataSetObserver& o) { o.DataSetReset(*this); });
  Notify([this](IDataSetObserver& o) { o.StateChanged(*this); });
  Notify([this](IDataSetObserver& o) { o.RecordChanged(*this); });
  if (AfterOpen) AfterOpen(*this);
}

void TDataSet::Close() {
  if (!Active()) return;
  // A pending edit or insert is dropped here without being posted.
  Notify([this](IDataSetObserver& o) { o.DataSetAboutToReset(*this); });
  FRows.clear();
  FEditRow = {};
  FCurrent = -1;
  FBof = FEof = true;
  FState = TDataSetState::dsInactive;
  Notify([this](IDataSetObserver& o) { o.DataSetReset(*this); });
  Notify([this](IDataSetObserver& o) { o.StateChanged(*this); });
}

void TDataSet::SetState(TDataSetState state) {
  if (FState == state) return;
  FState = state;
  Notify([this](IDataSetObserver& o) { o.StateChanged(*this); });
}

// RecordChanged is sent even when index is already the current row.
void TDataSet::SetCurrent(int index) {
  FCurrent = index;
  Notify([this](IDataSetObserver& o) { o.RecordChanged(*this); });
}

void TDataSet::Notify(const std::function<void(IDataSetObserver&)>& call) {
  // A copy, and a fresh look at each link just before its call: an observer
  // may subscribe or unsubscribe anyone while being notified.
  const auto subscriptions = FSubscriptions;
  for (const auto& link : subscriptions)
    if (IDataSetObserver* observer = link->Observer) call(*observer);
}

TDataSetSubscription TDataSet::Subscribe(IDataSetObserver& observer) {
  // The link is shared by this list and the returned handle, and Unsubscribe finds it by its
  // address.
  auto link = std::make_shared<TDataSetSubscription::TLink>();
  link->DataSet = this;
  link->Observer = &observer;
  FSubscriptions.push_back(link);
  return TDataSetSubscription(std::move(link));
}

void TDataSet::Unsubscribe(const TDataSetSubscription::TLink& link) noexcept {
  std::erase_if(FSubscriptions, [&link](const auto& held) { return held.get() == &link; });
}

int TDataSet::RecNo() const {
  return FCurrent < 0 ? 0 : FCurrent + 1;
}

void TDataSet::SetRecNo(int recNo) {
  CheckActive();
  CheckBrowseMode();
  // A number outside 1..RecordCount leaves the position unchanged, with no notice, though a
  // pending edit has been posted already.
  if (recNo < 1 || recNo > RecordCount()) return;
  FBof = FEof = false;
  SetCurrent(recNo - 1);
}

void TDataSet::First() {
  CheckActive();
  CheckBrowseMode();
  FBof = true;
  FEof = FRows.empty();
  // On an empty dataset the current row is -1 and both Bof and Eof are set.
  SetCurrent(FRows.empty() ? -1 : 0);
}

void TDataSet::Last() {
  CheckActive();
  CheckBrowseMode();
  FEof = true;
  FBof = FRows.empty();
  // With no rows, size - 1 gives -1, as in First.
  SetCurrent(static_cast<int>(FRows.size()) - 1);
}

void TDataSet::Next() {
  CheckActive();
  CheckBrowseMode();
  FBof = false;
  // At the last row the position stays and only Eof is set, with no RecordChanged notice; an empty
  // dataset reaches Eof at once.
  if (FCurrent + 1 < RecordCount()) {
    SetCurrent(FCurrent + 1);
  } else {
    FEof = true;
  }
}

void TDataSet::Prior() {
  CheckActive();
  CheckBrowseMode();
  FEof = false;
  if (FCurrent > 0) {
    SetCurrent(FCurrent - 1);
  } else {
    FBof = true;
  }
}

bool TDataSet::Locate(const std::string& fieldNames, const std::vector<TValue>& values,
                      TLocateOptions options) {
  CheckActive();
  CheckBrowseMode();
  const auto names = SplitFieldNames(fieldNames);
  if (names.size() != values.size())
    throw EDatabaseError(Name + std::string(": número de valores difere do de campos na busca"_cp));
  std::vector<int> columns;
  // An unknown column name throws here, before any row is tried.
  for (const auto& name : names) columns.push_back(FieldByName(name).Index());
  for (std::size_t row = 0; row < FRows.size(); ++row) {
    bool all = true;
    // With no names and no values every row matches, so the first row, if any, becomes current.
    for (std::size_t k = 0; k < columns.size() && all; ++k)
      all = LocateMatches(FRows[row].Values[columns[k]], values[k], options);
    if (all) {
      FBof = FEof = false;
      SetCurrent(static_cast<int>(row));
      return true;
    }
  }
  return false;
}

void TDataSet::RunGuarded(const std::function<void()>& operation, const TErrorEvent& handler) {
  try {
    operation();
  } catch (EDatabaseError& error) {
    // The handler starts from daFail; setting daAbort replaces the error by the silent EAbort,
    // otherwise the same error is rethrown, so in both cases the caller's later steps do not run.
    TDataAction action = TDataAction::daFail;
    if (handler) handler(*this, error, action);
    if (action == TDataAction::daAbort) Abort();
    throw;
  }
}

void TDataSet::Edit() {
  CheckActive();
  if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert) return;
  if (FRows.empty()) {
    Append();
    return;
  }
  if (BeforeEdit) BeforeEdit(*this);
  // Editing is optimistic: nothing is locked or read here, so a row changed
  // elsewhere meanwhile shows when it is posted.
  FEditRow = FRows[FCurrent];
  FModified.assign(FFields.size(), false);
  SetState(TDataSetState::dsEdit);
}

void TDataSet::Append() {
  CheckActive();
  CheckBrowseMode();
  // Taken before the state changes: the insert row is the index just past the stored rows, 3 with
  // three rows.
  const int row = InsertRow();
  Notify([this, row](IDataSetObserver& o) { o.RowAboutToBeInserted(*this, row); });
  FEditRow = TRow{std::vector<TValue>(FFields.size()), {}, 0};
  FModified.assign(FFields.size(), false);
  // Set directly rather than through SetState, so StateChanged is sent only after RowInserted.
  FState = TDataSetState::dsInsert;
  Notify([this, row](IDataSetObserver& o) { o.RowInserted(*this, row); });
  Notify([this](IDataSetObserver& o) { o.StateChanged(*this); });
  Notify([this](IDataSetObserver& o) { o.RecordChanged(*this); });
  try {
    if (OnNewRecord) OnNewRecord(*this);
  } catch (...) {
    // A new row refused by its handler never existed.
    CancelInsert();
    throw;
  }
}

/// Takes the row being inserted away from the display rows; the current row
/// is again the one that was current before the insertion.
void TDataSet::LeaveInsert() {
  const int row = InsertRow();
  Notify([this, row](IDataSetObserver& o) { o.RowAboutToBeRemoved(*this, row); });
  FEditRow = {};
  // Browse state is set before RowRemoved, so DisplayRowCount already excludes the insert row when
  // observers hear of it; FCurrent was never moved by the insert.
  FState = TDataSetState::dsBrowse;
  Notify([this, row](IDataSetObserver& o) { o.RowRemoved(*this, row); });
}

void TDataSet::CancelInsert() {
  LeaveInsert();
  Notify([this](IDataSetObserver& o) { o.StateChanged(*this); });
  Notify([this](IDataSetObserver& o) { o.RecordChanged(*this); });
}

void TDataSet::Post() {
  CheckActive();
  if (FState != TDataSetState::dsEdit && FState != TDataSetState::dsInsert) return;
  // BeforePost may throw to refuse the post; state and buffer then stay as they were.
  if (BeforePost) BeforePost(*this);
  const bool inserting = FState == TDataSetState::dsInsert;
  TRow stored;
  // A failing write leaves state and buffer unchanged, so the row can be corrected or cancelled.
  RunGuarded([&] { stored = InternalPost(inserting); }, OnPostError);
  if (inserting) {
    // The provisional row leaves the end; the stored row takes its place in
    // the order of the rows.
    LeaveInsert();
    // With three stored rows and the default InsertPosition the row goes to index 3, which becomes
    // current.
    const int position = static_cast<int>(InsertPosition(stored));
    Notify([this, position](IDataSetObserver& o) { o.RowAboutToBeInserted(*this, position); });
    FRows.insert(FRows.begin() + position, std::move(stored));
    FCurrent = position;
    FBof = FEof = false;
    Notify([this, position](IDataSetObserver& o) { o.RowInserted(*this, position); });
    Notify([this](IDataSetObserver& o) { o.StateChanged(*this); });
    Notify([this](IDataSetObserver& o) { o.RecordChanged(*this); });
  } else {
    // An edited row keeps its place; the row as returned by InternalPost replaces it.
    FRows[FCurrent] = std::move(stored);
    FEditRow = {};
    FBof = FEof = false;
    FState = TDataSetState::dsBrowse;
    const int row = FCurrent;
    Notify([this, row](IDataSetObserver& o) { o.RowUpdated(*this, row); });
    Notify([this](IDataSetObserver& o) { o.StateChanged(*this); });
  }
  if (AfterPost) AfterPost(*this);
}

void TDataSet::Cancel() {
  if (FState == TDataSetState::dsInsert) {
    CancelInsert();
  } else if (FState == TDataSetState::dsEdit) {
    FEditRow = {};
    FState = TDataSetState::dsBrowse;
    const int row = FCurrent;
    // RowUpdated lets views redraw the row from its stored values now that the buffer is gone.
    Notify([this, row](IDataSetObserver& o) { o.RowUpdated(*this, row); });
    Notify([this](IDataSetObserver& o) { o.StateChanged(*this); });
  }
}

void TDataSet::CheckBrowseMode() {
  // A failing post propagates to the caller too, so a navigation step that needed it does not
  // happen.
  if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert) Post();
}

void TDataSet::Delete() {
  CheckActive();
  if (FState == TDataSetState::dsInsert) {
    Cancel();
    return;
  }
  if (FRows.empty()) throw EDatabaseError(Name + std::string(": não há registro para apagar"_cp));
  CheckBrowseMode();
  if (BeforeDelete) BeforeDelete(*this);
  RunGuarded([this] { InternalDelete(FRows[FCurrent]); }, OnDeleteError);
  const int row = FCurrent;
  Notify([this, row](IDataSetObserver& o) { o.RowAboutToBeRemoved(*this, row); });
  FRows.erase(FRows.begin() + row);
  // The next row takes the deleted one's place, or the previous one when the last was deleted:
  // deleting index 2 of three rows leaves FCurrent at 1, and deleting the only row leaves -1 with
  // Eof set.
  FCurrent = std::min(row, RecordCount() - 1);
  FEof = FRows.empty();
  Notify([this, row](IDataSetObserver& o) { o.RowRemoved(*this, row); });
  Notify([this](IDataSetObserver& o) { o.RecordChanged(*this); });
  if (AfterDelete) AfterDelete(*this);
}

void TDataSet::Refresh() {
  CheckActive();
  CheckBrowseMode();
  // Read first: a read that fails leaves the rows, the position and the
  // observers as they were.
  TReadResult read = InternalOpen();
  // The current row is found again by DbKey; rows without one, such as a query's, keep their index
  // clamped to the new count, so index 5 after a re-read of three rows becomes 2.
  const std::string key = FCurrent >= 0 ? FRows[FCurrent].DbKey : std::string();
  const int previous = FCurrent;
  Notify([this](IDataSetObserver& o) { o.DataSetAboutToReset(*this); });
  TakeRead(std::move(read));
  int current = FRows.empty() ? -1 : std::min(previous, RecordCount() - 1);
  if (!key.empty()) {
    auto it = std::find_if(FRows.begin(), FRows.end(), [&key](const TRow& row) { return row.DbKey == key; });
    if (it != FRows.end()) current = static_cast<int>(it - FRows.begin());
  }
  FCurrent = current;
  FEof = FRows.empty();
  Notify([this](IDataSetObserver& o) { o.DataSetReset(*this); });
  Notify([this](IDataSetObserver& o) { o.RecordChanged(*this); });
}

TField* TDataSet::FindField(const std::string& name) {
  // Names are compared upper-cased, so "codigo" finds CODIGO; the first match wins.
  const std::string wanted = UpperCp1252(name);
  for (auto& field : FFields)
    if (UpperCp1252(field.FieldName()) == wanted) return &field;
  return nullptr;
}

TField& TDataSet::FieldByName(const std::string& name) {
  if (TField* field = FindField(name)) return *field;
  throw EDatabaseError(Name + std::string(": campo '"_cp) + name + "' não encontrado"_cp);
}

std::string TDataSet::RowIdentity(int row) const {
  if (row < 0 || row >= RecordCount()) return {};
  return FRows[static_cast<std::size_t>(row)].DbKey;
}

int TDataSet::FindRow(const std::string& identity) const {
  // An empty identity never matches, so rows without a DbKey are never taken for one another.
  if (identity.empty()) return -1;
  const auto it = std::find_if(FRows.begin(), FRows.end(),
                               [&identity](const TRow& row) { return row.DbKey == identity; });
  return it == FRows.end() ? -1 : static_cast<int>(it - FRows.begin());
}

int TDataSet::DisplayRowCount() const {
  return RecordCount() + (FState == TDataSetState::dsInsert ? 1 : 0);
}

int TDataSet::CurrentRow() const {
  return FState == TDataSetState::dsInsert ? InsertRow() : FCurrent;
}

const TValue& TDataSet::DisplayValue(int row, int fieldIndex) const noexcept {
  if (row < 0 || fieldIndex < 0) return KNull;
  // Only the current row while editing, or the insert row while inserting, shows the buffer; every
  // other row shows its stored values.
  const bool buffered = (FState == TDataSetState::dsInsert && row == InsertRow()) ||
                        (FState == TDataSetState::dsEdit && row == FCurrent);
  const std::vector<TValue>* values = nullptr;
  if (buffered) {
    values = &FEditRow.Values;
  } else if (row < RecordCount()) {
    values = &FRows[static_cast<std::size_t>(row)].Values;
  }
  if (!values || static_cast<std::size_t>(fieldIndex) >= values->size()) return KNull;
  return (*values)[static_cast<std::size_t>(fieldIndex)];
}

const TValue& TDataSet::CurrentValue(int fieldIndex) const {
  return DisplayValue(CurrentRow(), fieldIndex);
}

void TDataSet::SetCurrentValue(int fieldIndex, TValue value) {
  if (FState != TDataSetState::dsEdit && FState != TDataSetState::dsInsert)
    throw EDatabaseError(Name + std::string(": a tabela não está em modo de edição ou inclusão"_cp));
  // at() throws for an index out of range before anything is marked changed.
  FEditRow.Values.at(static_cast<std::size_t>(fieldIndex)) = std::move(value);
  FModified[static_cast<std::size_t>(fieldIndex)] = true;
  const int row = CurrentRow();
  // Views redraw the row first, then observers hear which column changed.
  Notify([this, row](IDataSetObserver& o) { o.RowUpdated(*this, row); });
  Notify([this, fieldIndex](IDataSetObserver& o) { o.FieldChanged(*this, fieldIndex); });
}

}  // namespace pdvconf
