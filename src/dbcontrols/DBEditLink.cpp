/*
 * Keeps a line edit and one dataset field in step: dataset notifications refresh the edit,
 * textEdited writes each keystroke into the field, and editingFinished retries a text the field
 * could not take while it was typed. FTyping keeps Refresh from overwriting the edit while
 * UserTyped's own write notifies back.
 */
#include "dbcontrols/DBEditLink.h"

#include <QLineEdit>

#include "data/DataSet.h"
#include "qtadapters/Guard.h"
#include "qtadapters/QtText.h"

namespace pdvconf {

TDBEditLink::TDBEditLink(QLineEdit& edit, TDataSet& dataSet, std::string fieldName, IMessageBox& messages)
    : QObject(&edit),
      FEdit(&edit),
      FDataSet(&dataSet),
      FFieldName(std::move(fieldName)),
      FMessages(messages),
      FSubscription(dataSet.Subscribe(*this)) {
  connect(&edit, &QLineEdit::textEdited, this, &TDBEditLink::UserTyped);
  connect(&edit, &QLineEdit::editingFinished, this, &TDBEditLink::EditingFinished);
  Refresh();
}

TDBEditLink::~TDBEditLink() = default;

void TDBEditLink::Refresh() {
  if (!FEdit || FTyping) return;
  QString text;
  if (FDataSet && FDataSet->Active())
    if (const TField* field = FDataSet->FindField(FFieldName)) text = Cp1252ToQString(field->AsString());
  // An unchanged text is left alone to keep cursor and selection; otherwise the cursor is clamped,
  // e.g. 7 in a 4-character text becomes 4.
  if (FEdit->text() == text) return;
  const int cursor = FEdit->cursorPosition();
  FEdit->setText(text);
  FEdit->setCursorPosition(std::min(cursor, static_cast<int>(text.size())));
}

void TDBEditLink::UserTyped(const QString& text) {
  if (!FDataSet) return;
  bool stored = false;
  FTyping = true;
  RunGuarded(FMessages, [&] {
    TDataSet& dataSet = *FDataSet;
    dataSet.Edit();
    TField& field = dataSet.FieldByName(FFieldName);
    try {
      field.SetAsString(QStringToCp1252(text));
      FPending = false;
    } catch (const EDatabaseError&) {
      // For text and memo fields the error goes on to RunGuarded, so stored stays false and the
      // edit returns to the row's value; other types keep the text for EditingFinished.
      if (field.DataType() == TFieldType::ftString || field.DataType() == TFieldType::ftMemo) throw;
      FPending = true;  // checked when the user leaves the edit
    }
    stored = true;
  });
  FTyping = false;
  if (!stored) Refresh();
}

void TDBEditLink::EditingFinished() {
  if (!FPending || !FDataSet || !FEdit) return;
  FPending = false;
  RunGuarded(FMessages,
             [&] { FDataSet->FieldByName(FFieldName).SetAsString(QStringToCp1252(FEdit->text())); });
  Refresh();
}

void TDBEditLink::DataSetDestroyed(TDataSet&) {
  FDataSet = nullptr;
}

}  // namespace pdvconf
