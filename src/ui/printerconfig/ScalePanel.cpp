// The scale settings panel of the third page: seven lists, each keeping one
// setting in the PARAMETROS_DIV2 row whose ORDEM is the list's hint. A user's
// change is stored at once; a stored value is shown by selecting its item,
// which stores nothing back. The scale test window takes its settings from
// what the lists show.

#include <QComboBox>
#include <QLineEdit>

#include "qtadapters/Guard.h"
#include "qtadapters/QtText.h"
#include "serial/system/SerialLines.h"
#include "ui/printerconfig/ParamImpr1.h"
#include "ui_ParamImpr1.h"
#include "util/ParameterRules.h"

namespace pdvconf {

namespace {

constexpr int KValueLength = 100;  // VALOR's characters

/// The item whose text equals text ignoring case; -1 for none.
int FindItemIgnoringCase(const QComboBox& list, const QString& text) {
  for (int i = 0; i < list.count(); ++i)
    if (list.itemText(i).compare(text, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

}  // namespace

void Tparam_impr1::SetUpScalePanel() {
  QComboBox* port = FUi->cmbPortaSerial;
  // A scale on a USB adapter has no COM name: the machine's serial lines
  // follow the nine COM items, which keep their indexes.
  for (const std::string& name : SerialLineNames(ListSerialLines()))
    port->addItem(QString::fromStdString(name));
  // The user's typing is the port: no completion or new items behind it.
  port->setCompleter(nullptr);
  port->setInsertPolicy(QComboBox::NoInsert);
  port->lineEdit()->setMaxLength(KValueLength);
  port->setEditText("COM1");
  for (QComboBox* list : {FUi->cmbBalanca, FUi->cmbBaudRate, FUi->cmbParity, FUi->cmbStopBits})
    list->setCurrentIndex(-1);
  FUi->cmbDataBits->setCurrentIndex(FUi->cmbDataBits->findText("8"));
  FUi->cmbHandShaking->setCurrentIndex(0);

  // Only the user's changes store: a selection made by the program raises none.
  for (QComboBox* list : {FUi->cmbBalanca, FUi->cmbPortaSerial, FUi->cmbBaudRate, FUi->cmbDataBits,
                          FUi->cmbParity, FUi->cmbStopBits, FUi->cmbHandShaking})
    connect(list, &QComboBox::activated, this, Guarded(FMessages, [this, list] { cmbBalancaChange(*list); }));
  connect(port->lineEdit(), &QLineEdit::textEdited, this, Guarded(FMessages, [this] { PortTyped(); }));
}

void Tparam_impr1::PortTyped() {
  FPortTyping = true;
  try {
    cmbBalancaChange(*FUi->cmbPortaSerial);
  } catch (...) {
    FPortTyping = false;
    throw;
  }
  FPortTyping = false;
}

void Tparam_impr1::cmbBalancaChange(QComboBox& sender) {
  const std::string value = ScaleSettingValue(QStringToCp1252(sender.currentText()));
  const std::string ordem = QStringToCp1252(sender.toolTip());
  if (!Table3.Locate("ORDEM", {ordem}, {.CaseInsensitive = true})) return;
  Table3.Edit();
  Table3.FieldByName("VALOR").SetAsString(value);
  Table3.Post();
}

QComboBox* Tparam_impr1::ScaleList(const std::string& ordem) const {
  const std::pair<const char*, QComboBox*> lists[] = {
      {"1.05", FUi->cmbBalanca},    {"1.06", FUi->cmbPortaSerial}, {"1.07", FUi->cmbBaudRate},
      {"1.08", FUi->cmbDataBits},   {"1.09", FUi->cmbParity},      {"1.10", FUi->cmbStopBits},
      {"1.11", FUi->cmbHandShaking}};
  for (const auto& [code, list] : lists)
    if (ordem == code) return list;
  return nullptr;
}

void Tparam_impr1::ShowScaleSetting(const std::string& ordem, const std::string& valor) {
  QComboBox* list = ScaleList(ordem);
  if (!list) return;
  const int item = FindItemIgnoringCase(*list, Cp1252ToQString(valor));
  if (!list->isEditable()) {
    list->setCurrentIndex(item);
    return;
  }
  // The port list: text under the user's fingers is never replaced by a
  // value that matches no item, and the cursor stays where it was.
  QLineEdit& edit = *list->lineEdit();
  const int cursor = edit.cursorPosition();
  QString text = edit.text();
  if (item >= 0) {
    text = list->itemText(item);
  } else if (!FPortTyping) {
    text = valor == "-" ? QString() : Cp1252ToQString(valor);  // "-" stands for nothing
  }
  list->setCurrentIndex(item);
  if (list->currentText() != text) list->setEditText(text);
  if (FPortTyping) edit.setCursorPosition(std::min(cursor, static_cast<int>(text.size())));
}

void Tparam_impr1::Table3AfterOpen(TDataSet& dataSet) {
  dataSet.First();
  for (; !dataSet.Eof(); dataSet.Next())
    ShowScaleSetting(dataSet.FieldByName("ORDEM").AsString(), dataSet.FieldByName("VALOR").AsString());
  dataSet.First();
}

TScalePanelSettings Tparam_impr1::ScalePanelSettings() const {
  const auto text = [](const QComboBox* list) { return QStringToCp1252(list->currentText()); };
  TScalePanelSettings settings;
  settings.ModelIndex = FUi->cmbBalanca->currentIndex();
  settings.Port = text(FUi->cmbPortaSerial);
  settings.BaudIndex = FUi->cmbBaudRate->currentIndex();
  settings.BaudText = text(FUi->cmbBaudRate);
  settings.DataBitsText = text(FUi->cmbDataBits);
  settings.ParityIndex = FUi->cmbParity->currentIndex();
  settings.StopBitsIndex = FUi->cmbStopBits->currentIndex();
  settings.HandshakeIndex = FUi->cmbHandShaking->currentIndex();
  return settings;
}

}  // namespace pdvconf
