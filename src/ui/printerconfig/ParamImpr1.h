#pragma once
// The main window: this workstation's fiscal printer configuration on the
// left (kept in the auxiliary file and in CUPOM_IMPRESSORAS), and a notebook
// with every printer of the installation, the general parameters and the
// scale's parameters. It is the program's main window: closing it ends the
// program, once every printer has a type and a national code.

#include <QWidget>

class QComboBox;

#include <functional>

#include <filesystem>
#include <memory>
#include <string>

#include "auxfiles/AuxFile.h"
#include "data/Table.h"
#include "scale/ScalePanelSettings.h"
#include "util/RegionalSettings.h"
#include "workstation/Workstation.h"

namespace Ui {
class param_impr1;
}

namespace pdvconf {

class IMessageBox;
class TDados;
class TDados_Impr_r01;
class TDBLabelLink;

class Tparam_impr1 : public QWidget {
  Q_OBJECT

 public:
  Tparam_impr1(TDados& dados, IMessageBox& messages, QWidget* parent = nullptr);
  ~Tparam_impr1() override;

  /// Start-up's reading of the database alias from "SYS_INFO.INI" in folder
  /// into the data module's connection. Uses nothing of a window.
  static void ReadDatabaseAlias(TDados& dados, const std::filesystem::path& folder = ".");

  /// The folder that stands for the working directory ("." in the program).
  void SetWorkingFolder(std::filesystem::path folder) { FWorkingFolder = std::move(folder); }
  const std::filesystem::path& WorkingFolder() const { return FWorkingFolder; }
  void SetRegionalSettings(const TRegionalSettings& settings) { FSettings = settings; }

  Ui::param_impr1& Form() { return *FUi; }
  TDados& DataModule() { return FDados; }
  IMessageBox& Messages() { return FMessages; }

  TTable Table1{"Table1"};
  TTable Table2{"Table2"};
  TTable Table3{"Table3"};

  // The three flags of the window.
  int Tag = 0;           // 1 while the left column is being filled
  int CheckBox2Tag = 0;  // 1 while the window itself sets CheckBox2
  int Table1Tag = 0;     // 1 only while the save writes the printer row

  // Event handlers, named after their control and event.
  void FormCreate();
  void FormShow();
  /// Whether the window may close (every printer has a type and a national code).
  bool FormClose();
  void DBEdit14Change();
  void RadioButton1Click();
  void ComboBox1Change();
  void CheckBox2Click();
  void DBGrid1KeyPress(char& key);
  void DBGrid1DblClick();
  void BitBtn2Click();
  void BitBtn3Click();
  void Button1Click();
  void Table1NewRecord(TDataSet& dataSet);
  void Table1BeforePost(TDataSet& dataSet);
  void Table1AfterPost(TDataSet& dataSet);

  // The parameter pages and the scale panel.
  void Table2NewRecord(TDataSet& dataSet);
  void Table2BeforeDelete(TDataSet& dataSet);
  void Table2BeforePost(TDataSet& dataSet);
  void Table3BeforePost(TDataSet& dataSet);
  void Table2AfterPost(TDataSet& dataSet);
  void Table3AfterPost(TDataSet& dataSet);
  void Table3AfterOpen(TDataSet& dataSet);
  void DBGrid2KeyPress(char& key);
  void DBGrid3KeyPress(char& key);
  /// The change of any of the seven scale lists (the sender): stores its setting.
  void cmbBalancaChange(QComboBox& sender);
  /// Selects valor in the list whose setting ordem is, without storing it back.
  void ShowScaleSetting(const std::string& ordem, const std::string& valor);

  /// Called with the R01 dialog before it runs modally, so that a test can act
  /// inside it; unset in the program.
  std::function<void(TDados_Impr_r01&)> OnR01DialogShown;

  void MarkChanged();
  /// What the scale panel's lists show now, for the scale test window.
  TScalePanelSettings ScalePanelSettings() const;
  /// Fills the left column from the auxiliary file.
  void LoadAuxFile();

  /// The left column as the auxiliary file stores it.
  TStationFields StationFields() const;
  /// The left column with the fiscal-memory check box, as the save takes it.
  TWorkstationConfig LeftColumn() const;
  /// This workstation's configuration on the window's connection, printer
  /// list, folder and regional settings.
  TWorkstation Workstation();
  void ShowStationFields(const TStationFields& fields);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void SetUpTable1();
  void SetUpParameterTables();
  void SetUpScalePanel();
  void SetUpControls();
  void ConnectHandlers();
  void LoadBackground();
  void ShowFiscalMemorySetting();
  void SaveFailed(const TSaveResult& result);
  QWidget* Control(TConfigField field) const;
  std::string Text(const QWidget* control) const;
  static void RefreshIgnoringErrors(TDataSet& dataSet);
  QComboBox* ScaleList(const std::string& ordem) const;
  void PortTyped();

  TDados& FDados;
  IMessageBox& FMessages;
  std::unique_ptr<Ui::param_impr1> FUi;
  std::filesystem::path FWorkingFolder = ".";
  TRegionalSettings FSettings = TRegionalSettings::FromEnvironment();
  bool FClosing = false;
  bool FPortTyping = false;  // the port list's text is the user's typing
};

}  // namespace pdvconf
