#include "ui/printerconfig/DadosImprR01.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

#include "auxfiles/GrandTotalFile.h"
#include "data/DataSet.h"
#include "dbcontrols/DBEditLink.h"
#include "qtadapters/Guard.h"
#include "qtadapters/QtText.h"
#include "ui_DadosImprR01.h"
#include "util/Cp1252.h"
#include "util/MessageBox.h"
#include "widgets/WholeTextToolTip.h"

namespace pdvconf {

namespace {
constexpr int KFontPixelSize = 11;  // the 8-point form font at 96 dpi
constexpr char KEnter = 13;
const QColor KPaleYellow(255, 255, 193);
}  // namespace

TDados_Impr_r01::TDados_Impr_r01(TDataSet& table1, IMessageBox& messages, std::filesystem::path folder,
                                 QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      FUi(std::make_unique<Ui::Dados_Impr_r01>()),
      FTable1(table1),
      FMessages(messages),
      FFolder(std::move(folder)) {
  // The font first: the controls made next inherit it, with no second pass.
  QFont formFont = font();
  formFont.setPixelSize(KFontPixelSize);
  setFont(formFont);
  FUi->setupUi(this);
  setFixedSize(358, 348);

  const std::pair<QLineEdit*, const char*> bound[] = {
      {FUi->DBEdit7, "COD_NACIONAL"}, {FUi->DBEdit1, "tipo"},      {FUi->DBEdit6, "MARCA"},
      {FUi->DBEdit2, "MODELO_ECF"},   {FUi->DBEdit3, "VERSAO_SB"}, {FUi->DBEdit4, "DATA_SB"},
      {FUi->DBEdit5, "HORA_SB"}};
  for (const auto& [edit, field] : bound) {
    // The column's size limits the typing, so a post never finds it too long.
    if (const TField* column = table1.FindField(field); column && column->Size() > 0)
      edit->setMaxLength(column->Size());
    new TDBEditLink(*edit, table1, field, messages);
    edit->installEventFilter(this);
  }
  FUi->gt->installEventFilter(this);
  for (QLineEdit* edit : {FUi->DBEdit7, FUi->DBEdit1, FUi->DBEdit6, FUi->DBEdit2, FUi->DBEdit3}) {
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, KPaleYellow);
    edit->setPalette(palette);
  }
  for (QLineEdit* edit : {FUi->DBEdit6, FUi->DBEdit2, FUi->DBEdit3, FUi->DBEdit4, FUi->DBEdit5})
    edit->setReadOnly(true);
  connect(FUi->BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  // Under a wider desktop font a label may not fit its place: its text shows whole on hovering.
  for (QLabel* label : findChildren<QLabel*>()) ToolTipWhenCut(*label);
}

TDados_Impr_r01::~TDados_Impr_r01() = default;

std::string TDados_Impr_r01::Serie() const {
  const TField* serie = FTable1.Active() ? FTable1.FindField("SERIE") : nullptr;
  return serie ? serie->AsString() : std::string();
}

void TDados_Impr_r01::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) RunGuarded(FMessages, [this] { FormShow(); });
}

void TDados_Impr_r01::FormShow() {
  FClosed = false;
  // A serial that cannot name a file has no grand total yet: nothing to show,
  // and nothing to report before the user has typed one.
  if (!CanNameGrandTotalFile(Serie())) return;
  if (const auto total = ReadGrandTotal(Serie(), FFolder)) FUi->gt->setText(Cp1252ToQString(*total));
}

void TDados_Impr_r01::done(int result) {
  if (!FClosed && !MayClose()) return;
  FClosed = true;
  QDialog::done(result);
}

bool TDados_Impr_r01::MayClose() {
  try {
    FormClose();
    return true;
  } catch (const std::exception& error) {
    // A grand total that could not be written would be lost with the dialog:
    // it stays open with the total as typed, and the old file as it was.
    const bool typed = !FUi->gt->text().isEmpty();
    std::string text = "O totalizador geral não foi gravado.\n"_cp + std::string(error.what());
    if (typed)
      text += "\nCorrija o problema e feche de novo, ou apague o totalizador para fechar sem gravá-lo."_cp;
    FMessages.ShowError(text);
    return !typed;
  }
}

void TDados_Impr_r01::FormClose() {
  const std::string total = QStringToCp1252(FUi->gt->text());
  if (total.empty() && !CanNameGrandTotalFile(Serie())) return;  // no file, and nothing to put in one
  WriteGrandTotal(Serie(), total, FFolder);
}

bool TDados_Impr_r01::DBEdit1KeyPress(char& key) {
  if (key != KEnter) return false;
  focusNextChild();
  key = 0;
  return true;
}

void TDados_Impr_r01::DBEdit5DblClick(QObject& sender) {
  if (auto* edit = qobject_cast<QLineEdit*>(&sender)) edit->setReadOnly(false);
}

bool TDados_Impr_r01::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      char typed = KEnter;
      return DBEdit1KeyPress(typed);
    }
  } else if (event->type() == QEvent::MouseButtonDblClick) {
    for (QLineEdit* edit : {FUi->DBEdit6, FUi->DBEdit2, FUi->DBEdit3, FUi->DBEdit4, FUi->DBEdit5})
      if (watched == edit) DBEdit5DblClick(*edit);
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace pdvconf
