#pragma once
// Common behaviour of tables and queries: the rows read at opening, a current
// row, edit and insert buffers, the events and error actions, and observers.
//
// Display rows are what a grid shows: the stored rows, and while inserting
// one more, the row being inserted, at InsertRow() (after the stored rows).
//
// Rows are read whole in one short read-only transaction and kept here, so
// browsing holds no transaction open on the server. Each post or delete runs
// in a transaction of its own, committed before anyone reads again.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/DataSetSubscription.h"
#include "data/DatabaseError.h"
#include "data/Field.h"
#include "data/Value.h"

namespace pdvconf {

class IDataSetObserver;
class TDatabase;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

/// What an error handler decides: let the error go on, or abandon silently.
enum class TDataAction { daFail, daAbort };

/// The column names of a list such as "ORDEM;PARAMETRO", blanks trimmed.
std::vector<std::string> SplitFieldNames(const std::string& names);

/// Locate options.
struct TLocateOptions {
  bool CaseInsensitive = false;
  bool PartialKey = false;
};

class TDataSet {
 public:
  using TNotifyEvent = std::function<void(TDataSet&)>;
  using TErrorEvent = std::function<void(TDataSet&, EDatabaseError&, TDataAction&)>;

  explicit TDataSet(std::string name) : Name(std::move(name)) {}
  virtual ~TDataSet();
  TDataSet(const TDataSet&) = delete;
  TDataSet& operator=(const TDataSet&) = delete;

  std::string Name;  // object name, used in the layer's own messages
  std::string DatabaseName;

  // Events, named as the suite's windows know them.
  TNotifyEvent BeforeOpen, AfterOpen, OnNewRecord, BeforeEdit, BeforePost, AfterPost, BeforeDelete,
      AfterDelete;
  TErrorEvent OnEditError, OnPostError, OnDeleteError;

  void Open();
  void Close();
  bool Active() const { return FState != TDataSetState::dsInactive; }
  TDataSetState State() const { return FState; }

  void First();
  void Next();
  void Prior();
  void Last();
  bool Eof() const { return FEof; }
  bool Bof() const { return FBof; }
  bool IsEmpty() const { return FRows.empty(); }
  int RecordCount() const { return static_cast<int>(FRows.size()); }
  /// 1-based number of the current row; 0 when there is none.
  int RecNo() const;
  void SetRecNo(int recNo);

  /// Makes the first row whose columns (names separated by ";") equal the
  /// values the current one; false, and no move, when none does.
  bool Locate(const std::string& fieldNames, const std::vector<TValue>& values, TLocateOptions options = {});

  void Edit();
  void Append();
  void Post();
  void Cancel();
  void Delete();
  /// Reads the rows again, keeping the current row where it still exists.
  void Refresh();
  /// Posts a row being edited or inserted; nothing in browse state.
  void CheckBrowseMode();

  const std::vector<TField>& Fields() const { return FFields; }
  TField& FieldByName(const std::string& name);
  TField* FindField(const std::string& name);

  /// The stored rows, plus the row being inserted while inserting.
  int DisplayRowCount() const;
  /// Where the row being inserted is shown: after the stored rows.
  int InsertRow() const { return RecordCount(); }
  /// The current display row, 0-based (the insert row while inserting); -1
  /// when there is none.
  int CurrentRow() const;
  /// The value shown at a display row: the edit buffer at the current row
  /// while editing, the insert buffer at the insert row while inserting, the
  /// stored row otherwise. A row or field out of range (a stale index) gives
  /// a null value.
  const TValue& DisplayValue(int row, int fieldIndex) const noexcept;

  /// What names a stored row across re-reads (where it lives in the table);
  /// empty for a row out of range and for rows that have none (a query's).
  std::string RowIdentity(int row) const;
  /// The row that identity names now; -1 when it is gone or empty.
  int FindRow(const std::string& identity) const;

  /// Notifies observer of every change until the handle goes away.
  [[nodiscard]] TDataSetSubscription Subscribe(IDataSetObserver& observer);

  // For TField.
  const TValue& CurrentValue(int fieldIndex) const;
  void SetCurrentValue(int fieldIndex, TValue value);

 protected:
  /// One row as read: its values and, for tables, where it lives and which
  /// version of it was read, so that writes reach exactly that row.
  struct TRow {
    std::vector<TValue> Values;
    std::string DbKey;
    std::int64_t Version = 0;
  };

  /// What a read gives: the columns and the rows.
  struct TReadResult {
    std::vector<TFieldDef> Fields;
    std::vector<TRow> Rows;
  };

  /// Reads the columns and rows. It changes nothing of the dataset, so a read
  /// that fails part-way leaves the rows and position as they were.
  virtual TReadResult InternalOpen() = 0;
  /// Writes the edit buffer (FEditRow, changed columns in FModified) and
  /// returns the row as stored.
  virtual TRow InternalPost(bool inserting) = 0;
  virtual void InternalDelete(const TRow& row) = 0;
  /// Where a newly posted row goes among FRows.
  virtual std::size_t InsertPosition(const TRow& row) const {
    (void)row;
    return FRows.size();
  }

  TDatabase& Database() const;

  std::vector<TField> FFields;
  std::vector<TRow> FRows;
  TRow FEditRow;
  std::vector<bool> FModified;

 private:
  friend class TDataSetSubscription;

  void SetFields(const std::vector<TFieldDef>& defs);
  void TakeRead(TReadResult&& read);
  void SetState(TDataSetState state);
  void SetCurrent(int index);
  void LeaveInsert();
  void CancelInsert();
  void Notify(const std::function<void(IDataSetObserver&)>& call);
  void Unsubscribe(const TDataSetSubscription::TLink& link) noexcept;
  void RunGuarded(const std::function<void()>& operation, const TErrorEvent& handler);
  void CheckActive() const;

  TDataSetState FState = TDataSetState::dsInactive;
  int FCurrent = -1;
  bool FEof = true;
  bool FBof = true;
  std::vector<std::shared_ptr<TDataSetSubscription::TLink>> FSubscriptions;
};

}  // namespace pdvconf
