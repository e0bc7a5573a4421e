#pragma once
// A line edit bound to one field of its dataset's current row. It shows the
// field as the current row changes; typing puts the dataset into edit mode
// and sets the field, and the row is posted when code posts it or the
// current row moves. When the dataset refuses (no row can begin, an edit
// error), the edit goes back to what the row holds. A date or number typed
// half-way ("13/0") is no value yet: it stays in the edit as typed and is
// checked when the user leaves the edit, where an invalid one is reported and
// the edit goes back to what the row holds.

#include <QObject>
#include <QPointer>

#include <string>

#include "data/DataSetObserver.h"
#include "data/DataSetSubscription.h"

class QLineEdit;

namespace pdvconf {

class IMessageBox;
class TDataSet;

class TDBEditLink : public QObject, private IDataSetObserver {
  Q_OBJECT

 public:
  TDBEditLink(QLineEdit& edit, TDataSet& dataSet, std::string fieldName, IMessageBox& messages);
  ~TDBEditLink() override;

  /// Shows the field's value again.
  void Refresh();

 private:
  void UserTyped(const QString& text);
  void EditingFinished();
  void Restart() {
    FPending = false;
    Refresh();
  }

  void DataSetReset(TDataSet&) override { Restart(); }
  void StateChanged(TDataSet&) override { Restart(); }
  void RecordChanged(TDataSet&) override { Restart(); }
  // Another field of the row changed: a text being typed here stays.
  void RowUpdated(TDataSet&, int) override {
    if (!FPending) Refresh();
  }
  void FieldChanged(TDataSet&, int) override {
    if (!FPending) Refresh();
  }
  void DataSetDestroyed(TDataSet&) override;

  QPointer<QLineEdit> FEdit;
  TDataSet* FDataSet;
  std::string FFieldName;
  IMessageBox& FMessages;
  bool FTyping = false;
  bool FPending = false;  // the edit holds a typed text that is no value yet
  TDataSetSubscription FSubscription;
};

}  // namespace pdvconf
