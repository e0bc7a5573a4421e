/*
 * Builds the main window and carries it from construction to closing. The constructor sets the
 * font, then the printer table, the parameter tables, the controls, the scale panel and the signal
 * connections. Showing opens the tables and fills the left column from the stored configuration
 * with Tag at 1, so the change signals this raises do not enable the save and cancel buttons.
 * Edits by the user reach MarkChanged, which enables those buttons, and BitBtn3 throws edits away
 * by loading the column again. Closing commits the grid's editor, requires a type and a national
 * code on each printer row of Table1, closes the tables and rewrites the auxiliary file if one
 * exists.
 */
#include "ui/printerconfig/ParamImpr1.h"

#include <QCloseEvent>
#include <QFile>
#include <QPixmap>
#include <QShowEvent>

#include "auxfiles/AuxFileRewrite.h"
#include "auxfiles/InstallationFiles.h"
#include "data/DataModule.h"
#include "data/DatabaseRefusal.h"
#include "dbcontrols/DBLabelLink.h"
#include "qtadapters/Guard.h"
#include "qtadapters/QtText.h"
#include "ui/printerconfig/DadosImprR01.h"
#include "ui/printerconfig/FlagScope.h"
#include "ui/scaletest/ChecaBalanca.h"
#include "ui_ParamImpr1.h"
#include "util/Abort.h"
#include "util/Cp1252.h"
#include "util/FileNames.h"
#include "util/MessageBox.h"
#include "widgets/WholeTextToolTip.h"
#include "workstation/InstallationDatabase.h"
#include "workstation/PrinterTable.h"

namespace pdvconf {

namespace {

constexpr int KFontPixelSize = 11;  // the 8-point form font at 96 dpi
constexpr std::string_view KBackgroundPicture = "fundo3.bmp";

constexpr std::string_view KNoTypeWarning =
    "Clique sobre a impressora na tabela (dbgrid) e pressione <ENTER> para definir o tipo dela."_cp;
constexpr std::string_view KNoNationalCodeWarning =
    "Clique sobre a impressora na tabela (dbgrid) e pressione <ENTER> para definir o código nacional dela."_cp;

/// Selects the item whose text equals `text` ignoring case; none matching
/// leaves the list without a selection.
void SelectIgnoringCase(QComboBox& list, const std::string& text) {
  // The text is converted from CP-1252 and compared in Unicode, so case is ignored for accented
  // letters too; the first matching item wins.
  const QString wanted = Cp1252ToQString(text);
  for (int i = 0; i < list.count(); ++i) {
    if (list.itemText(i).compare(wanted, Qt::CaseInsensitive) == 0) {
      list.setCurrentIndex(i);
      return;
    }
  }
  // Index -1 clears the list, so a stored value with no item shows as blank instead of keeping the
  // previous selection.
  list.setCurrentIndex(-1);
}
}  // namespace

Tparam_impr1::Tparam_impr1(TDados& dados, IMessageBox& messages, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      FDados(dados),
      FMessages(messages),
      FUi(std::make_unique<Ui::param_impr1>()) {
  // The form font before the controls exist: they take it as they are made,
  // instead of each being told of a font change afterwards.
  QFont formFont = font();
  formFont.setPixelSize(KFontPixelSize);
  setFont(formFont);
  // setupUi must come first, because every later step works on the controls it creates. Handlers
  // are connected only after the controls have their first state, so setting that state calls no
  // handler.
  FUi->setupUi(this);
  SetUpTable1();
  SetUpParameterTables();
  SetUpControls();
  SetUpScalePanel();
  ConnectHandlers();
  FormCreate();
}

Tparam_impr1::~Tparam_impr1() = default;

void Tparam_impr1::ReadDatabaseAlias(TDados& dados, const std::filesystem::path& folder) {
  UseInstallationDatabase(dados, folder);
}

void Tparam_impr1::SetUpTable1() {
  SetUpPrinterTable(Table1);
  // Table1 refuses new rows unless Table1Tag is 1, sets the printer key before each post and is
  // re-read after each post.
  Table1.OnNewRecord = [this](TDataSet& d) { Table1NewRecord(d); };
  Table1.BeforePost = [this](TDataSet& d) { Table1BeforePost(d); };
  Table1.AfterPost = [this](TDataSet& d) { Table1AfterPost(d); };
}

void Tparam_impr1::SetUpControls() {
  setFixedSize(938, 418);
  // The TEF list's first item is one blank, what a workstation without a TEF
  // module stores; the form file cannot keep a text of blanks only.
  FUi->ComboBox1->setItemText(0, QStringLiteral(" "));
  // Image1 is the background picture, so it is lowered beneath every other control.
  FUi->Image1->lower();
  FUi->DBGrid1->SetDataSet(Table1,
                           // The serial number is the longest value: it takes the room the
                           // short codes do not use, and a longer one shows in a tooltip.
                           {{"SERIE_INT", "NR.CONF", false, 60},
                            {"MODELO", "MODELO COMP.", false, 104},
                            {"PORTA", "PORTA", false, 54},
                            {"SERIE", "SERIE", false, 220},
                            {"VIAS", "VIAS", false, 40},
                            {"LOJA", "LOJA", false, 44},
                            {"ECF", "ECF", false, 40},
                            {"BAIXADA", "BX", false, 30}},
                           FMessages);
  ShowCutCellsInToolTips(*FUi->DBGrid1);
  const std::pair<QLabel*, const char*> bound[] = {{FUi->DBTexttipo, "tipo"},
                                                   {FUi->DBTextMARCA, "MARCA"},
                                                   {FUi->DBTextMODELO_ECF, "MODELO_ECF"},
                                                   {FUi->DBTextVERSAO_SB, "VERSAO_SB"},
                                                   {FUi->DBTextDATA_SB, "DATA_SB"},
                                                   {FUi->DBTextHORA_SB, "HORA_SB"},
                                                   {FUi->DBTextCOD_NACIONAL, "COD_NACIONAL"}};
  for (const auto& [label, field] : bound) new TDBLabelLink(*label, Table1, field);
}

void Tparam_impr1::ConnectHandlers() {
  // One handler serves all six edits and the model list, because any of these changes means only
  // that the column differs from what is stored.
  const auto changed = Guarded(FMessages, [this] { DBEdit14Change(); });
  for (QLineEdit* edit : {FUi->serie, FUi->porta, FUi->vias, FUi->nro_serie, FUi->nro_ordem, FUi->nro_ECF})
    connect(edit, &QLineEdit::textChanged, this, changed);
  connect(FUi->combo, &QComboBox::currentIndexChanged, this, changed);
  for (QRadioButton* button : {FUi->RadioButton1, FUi->RadioButton2, FUi->RadioButton3})
    connect(button, &QRadioButton::clicked, this, Guarded(FMessages, [this] { RadioButton1Click(); }));
  connect(FUi->ComboBox1, &QComboBox::currentIndexChanged, this,
          Guarded(FMessages, [this] { ComboBox1Change(); }));
  connect(FUi->CheckBox2, &QCheckBox::toggled, this, Guarded(FMessages, [this] { CheckBox2Click(); }));
  connect(FUi->BitBtn2, &QPushButton::clicked, this, Guarded(FMessages, [this] { BitBtn2Click(); }));
  connect(FUi->BitBtn3, &QPushButton::clicked, this, Guarded(FMessages, [this] { BitBtn3Click(); }));
  // The close button goes through closeEvent, so the checks in FormClose can still refuse the
  // close.
  connect(FUi->BitBtn1, &QPushButton::clicked, this, &QWidget::close);
  connect(FUi->Button1, &QPushButton::clicked, this, Guarded(FMessages, [this] { Button1Click(); }));
  // The grid's key press and double click are plain callbacks, not Qt signals.
  FUi->DBGrid1->OnKeyPress = [this](char& key) { DBGrid1KeyPress(key); };
  FUi->DBGrid1->OnDblClick = [this] { DBGrid1DblClick(); };
}

void Tparam_impr1::FormCreate() {
  FUi->PageControl1->setCurrentIndex(0);
}

void Tparam_impr1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A spontaneous show comes from the window system, for example on restoring the window, and is
  // skipped: running FormShow again would reload the left column over unsaved edits.
  if (!event->spontaneous())
    RunGuarded(FMessages, [this] { ExplainingDatabaseErrors([this] { FormShow(); }); });
}

void Tparam_impr1::FormShow() {
  LoadBackground();
  Table1.Open();
  Table2.Open();
  Table3.Open();
  FDados.Agente.Open();
  ShowFiscalMemorySetting();
  // LoadAuxFile comes last, because the TWorkstation it reads through is built over Table1 and
  // FDados, which are open by then.
  LoadAuxFile();
}

void Tparam_impr1::LoadBackground() {
  // The picture is decoration: a missing or unreadable one leaves the face colour.
  const auto path = ResolveFileName(FWorkingFolder, KBackgroundPicture);
  QPixmap picture;
  if (picture.load(QString::fromStdString(path.string()))) FUi->Image1->setPixmap(picture);
}

void Tparam_impr1::ShowFiscalMemorySetting() {
  FUi->CheckBox2->setChecked(Workstation().ReadLeituraMemoriaFiscal());
}

void Tparam_impr1::LoadAuxFile() {
  // The scope puts Tag back to 0 even if reading throws, so later edits by the user still enable
  // the buttons.
  TFlagScope loading(Tag);
  ShowStationFields(Workstation().ReadStation(StationFields()));
}

TStationFields Tparam_impr1::StationFields() const {
  TStationFields fields;
  fields.Serie = Text(FUi->serie);
  fields.Porta = Text(FUi->porta);
  fields.Modelo = Text(FUi->combo);
  fields.Vias = Text(FUi->vias);
  // With neither of the first two buttons checked, the module is services, so an unchecked group
  // still gives a module.
  fields.Module = FUi->RadioButton1->isChecked()   ? bmRetail
                  : FUi->RadioButton2->isChecked() ? bmFuelStation
                                                   : bmServices;
  fields.NroSerie = Text(FUi->nro_serie);
  fields.NroOrdem = Text(FUi->nro_ordem);
  fields.NroECF = Text(FUi->nro_ECF);
  fields.ModuloTEF = Text(FUi->ComboBox1);
  return fields;
}

TWorkstationConfig Tparam_impr1::LeftColumn() const {
  return {StationFields(), FUi->CheckBox2->isChecked()};
}

TWorkstation Tparam_impr1::Workstation() {
  return TWorkstation(FDados, Table1, FWorkingFolder, FSettings);
}

void Tparam_impr1::ShowStationFields(const TStationFields& fields) {
  FUi->serie->setText(Cp1252ToQString(fields.Serie));
  FUi->porta->setText(Cp1252ToQString(fields.Porta));
  SelectIgnoringCase(*FUi->combo, fields.Modelo);
  FUi->vias->setText(Cp1252ToQString(fields.Vias));
  // Any module other than retail or fuel station checks the third button, matching how
  // StationFields reads the group back.
  QRadioButton* modulo = fields.Module == bmRetail        ? FUi->RadioButton1
                         : fields.Module == bmFuelStation ? FUi->RadioButton2
                                                          : FUi->RadioButton3;
  modulo->setChecked(true);
  FUi->nro_serie->setText(Cp1252ToQString(fields.NroSerie));
  FUi->nro_ordem->setText(Cp1252ToQString(fields.NroOrdem));
  FUi->nro_ECF->setText(Cp1252ToQString(fields.NroECF));
  SelectIgnoringCase(*FUi->ComboBox1, fields.ModuloTEF);
}

std::string Tparam_impr1::Text(const QWidget* control) const {
  // A control that is neither a line edit nor a combo box gives an empty text.
  if (const auto* edit = qobject_cast<const QLineEdit*>(control)) return QStringToCp1252(edit->text());
  if (const auto* list = qobject_cast<const QComboBox*>(control)) return QStringToCp1252(list->currentText());
  return {};
}

void Tparam_impr1::MarkChanged() {
  // Nothing is done while the window fills the column itself (Tag 1), or when the save button is
  // already enabled.
  if (Tag == 1 || FUi->BitBtn2->isEnabled()) return;
  FUi->BitBtn2->setEnabled(true);
  FUi->BitBtn3->setEnabled(true);
}

void Tparam_impr1::DBEdit14Change() {
  MarkChanged();
}

void Tparam_impr1::RadioButton1Click() {
  MarkChanged();
}

void Tparam_impr1::ComboBox1Change() {
  MarkChanged();
}

void Tparam_impr1::CheckBox2Click() {
  // CheckBox2Tag is 1 while BitBtn3 shows the stored setting. Tag is 0 at that moment, so
  // MarkChanged alone would enable the buttons again.
  if (CheckBox2Tag == 1) return;
  MarkChanged();
}

void Tparam_impr1::DBGrid1KeyPress(char& key) {
  // Only Enter (13) opens the dialog. The unique_ptr destroys the dialog when exec returns, even
  // though this window is its parent.
  if (key != 13) return;
  auto dialog = std::make_unique<TDados_Impr_r01>(Table1, FMessages, FWorkingFolder, this);
  if (OnR01DialogShown) OnR01DialogShown(*dialog);
  dialog->exec();
}

void Tparam_impr1::Button1Click() {
  // The test window gets what the panel's lists show at the click, which may differ from the rows
  // stored in Table3.
  Tcheca_balanca checa_balanca(ScalePanelSettings(), FDados, FMessages, this);
  checa_balanca.SetRegionalSettings(FSettings);
  checa_balanca.exec();
}

void Tparam_impr1::DBGrid1DblClick() {
  // An inactive or empty table has no current row to copy from.
  if (!Table1.Active() || Table1.IsEmpty()) return;
  const auto field = [this](const char* name) {
    return Cp1252ToQString(Table1.FieldByName(name).AsString());
  };
  // The grid's row is copied to the left column. SERIE goes to nro_serie, SERIE_INT to serie, LOJA
  // to nro_ordem and ECF to nro_ECF; only MODELO has to match a list item.
  SelectIgnoringCase(*FUi->combo, Table1.FieldByName("MODELO").AsString());
  FUi->porta->setText(field("PORTA"));
  FUi->nro_serie->setText(field("SERIE"));
  FUi->serie->setText(field("SERIE_INT"));
  FUi->vias->setText(field("VIAS"));
  FUi->nro_ordem->setText(field("LOJA"));
  FUi->nro_ECF->setText(field("ECF"));
}

void Tparam_impr1::BitBtn3Click() {
  // Cancel touches only the left column and the check box: a cell being edited in the grid is
  // committed, not discarded.
  FUi->DBGrid1->CommitEditor();
  FUi->BitBtn2->setEnabled(false);
  FUi->BitBtn3->setEnabled(false);
  {
    // The scope ends before LoadAuxFile, which guards its own changes with Tag.
    TFlagScope settingBox(CheckBox2Tag);
    ShowFiscalMemorySetting();
  }
  LoadAuxFile();
}

void Tparam_impr1::Table1NewRecord(TDataSet&) {
  // New printers come into being only through the save.
  if (Table1Tag != 1) Abort();
}

void Tparam_impr1::Table1BeforePost(TDataSet& dataSet) {
  // The key is set on every post, for a new row and for an edited one.
  SetPrinterKey(dataSet);
}

void Tparam_impr1::Table1AfterPost(TDataSet& dataSet) {
  // Each post is followed by a re-read, so the grid shows the row as stored.
  dataSet.Refresh();
}

void Tparam_impr1::closeEvent(QCloseEvent* event) {
  bool mayClose = false;
  // If FormClose throws, the assignment never happens and mayClose stays false, so the window
  // stays open.
  RunGuarded(FMessages, [&] { mayClose = ExplainingDatabaseErrors([this] { return FormClose(); }); });
  if (mayClose) {
    event->accept();
  } else {
    event->ignore();
  }
}

bool Tparam_impr1::FormClose() {
  // An edit that cannot be committed keeps the window open with the edit still in its cell.
  if (!FUi->DBGrid1->CommitEditor()) return false;
  if (Table1.Active()) {
    // Rows are checked from the first; the first row missing a type or a national code stops the
    // check, with the type checked before the national code. The current row is left on that
    // printer, which the warning asks the user to open with Enter.
    Table1.First();
    for (; !Table1.Eof(); Table1.Next()) {
      if (Table1.FieldByName("tipo").AsString().empty()) {
        FMessages.ShowWarning(KNoTypeWarning);
        return false;
      }
      if (Table1.FieldByName("COD_NACIONAL").AsString().empty()) {
        FMessages.ShowWarning(KNoNationalCodeWarning);
        return false;
      }
    }
  }
  // The tables are closed only after all rows pass, so a refused close leaves them open for
  // further editing.
  FDados.Agente.Close();
  Table1.Close();
  Table2.Close();
  Table3.Close();
  // Nothing was ever saved on this workstation: there is no file to bring up
  // to date, and none is made up from nothing.
  if (!std::filesystem::exists(AuxFilePath(FWorkingFolder))) return true;
  // The rewrite replaces the file only once the new one is complete, so a
  // failure here (the database gone, a full disk) leaves the old file intact:
  // it is shown, and the program still ends.
  RunGuarded(FMessages, [this] { RewriteAuxFile(FDados, FSettings, FWorkingFolder); });
  // This is true even when the rewrite failed: the failure has been shown, and the window closes.
  return true;
}

}  // namespace pdvconf
