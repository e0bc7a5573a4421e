#pragma once
// A line edit bound to one field of its dataset's current row. It shows the
// field as the current row changes; typing puts the dataset into edit mode
// and sets the field, and the row is posted when code posts it or the
// current row moves. When the dataset refuses (no row can begin, an edit
// error), the edit goes back to what the row holds.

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

  void DataSetReset(TDataSet&) override { Refresh(); }
  void StateChanged(TDataSet&) override { Refresh(); }
  void RecordChanged(TDataSet&) override { Refresh(); }
  void RowUpdated(TDataSet&, int) override { Refresh(); }
  void FieldChanged(TDataSet&, int) override { Refresh(); }
  void DataSetDestroyed(TDataSet&) override;

  QPointer<QLineEdit> FEdit;
  TDataSet* FDataSet;
  std::string FFieldName;
  IMessageBox& FMessages;
  bool FTyping = false;
  TDataSetSubscription FSubscription;
};

}  // namespace pdvconf
