/*
 * Shows one field of the dataset's current row in a label; every dataset notification calls
 * Refresh, which rebuilds the text and sets a tool tip when the text is cut off.
 */
#include "dbcontrols/DBLabelLink.h"

#include <QLabel>

#include "data/DataSet.h"
#include "qtadapters/QtText.h"
#include "widgets/WholeTextToolTip.h"

namespace pdvconf {

TDBLabelLink::TDBLabelLink(QLabel& label, TDataSet& dataSet, std::string fieldName)
    : QObject(&label),
      FLabel(&label),
      FDataSet(&dataSet),
      FFieldName(std::move(fieldName)),
      FSubscription(dataSet.Subscribe(*this)) {
  Refresh();
}

TDBLabelLink::~TDBLabelLink() = default;

void TDBLabelLink::Refresh() {
  if (!FLabel) return;
  QString text;
  // A closed or destroyed dataset, or a missing field, leaves the label empty.
  if (FDataSet && FDataSet->Active())
    if (const TField* field = FDataSet->FindField(FFieldName)) text = Cp1252ToQString(field->AsString());
  FLabel->setText(text);
  ToolTipWhenCut(*FLabel);
}

}  // namespace pdvconf
