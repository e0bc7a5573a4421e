/*
 * Declares a label binding that stays subscribed to its dataset while it lives and redraws on
 * every notification. FDataSet is cleared when the dataset announces its destruction and FLabel
 * when the label is deleted, and Refresh checks both.
 */
#pragma once
// A label that shows one field of its dataset's current row.

#include <QObject>
#include <QPointer>

#include <string>

#include "data/DataSetObserver.h"
#include "data/DataSetSubscription.h"

class QLabel;

namespace pdvconf {

class TDataSet;

class TDBLabelLink : public QObject, private IDataSetObserver {
  Q_OBJECT

 public:
  TDBLabelLink(QLabel& label, TDataSet& dataSet, std::string fieldName);
  ~TDBLabelLink() override;

  void Refresh();

 private:
  void DataSetReset(TDataSet&) override { Refresh(); }
  void StateChanged(TDataSet&) override { Refresh(); }
  void RecordChanged(TDataSet&) override { Refresh(); }
  void RowUpdated(TDataSet&, int) override { Refresh(); }
  void FieldChanged(TDataSet&, int) override { Refresh(); }
  void DataSetDestroyed(TDataSet&) override { FDataSet = nullptr; }

  // QPointer becomes null once the label is deleted.
  QPointer<QLabel> FLabel;
  TDataSet* FDataSet;
  std::string FFieldName;
  TDataSetSubscription FSubscription;
};

}  // namespace pdvconf
