#pragma once
// The main window: this workstation's fiscal printer configuration on the
// left (kept in the auxiliary file and in CUPOM_IMPRESSORAS), and a notebook
// with every printer of the installation, the general parameters and the
// scale's parameters. It is the program's main window: closing it ends the
// program, once every printer has a type and a national code.

#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>

#include "auxfiles/AuxFile.h"
#include "data/Table.h"
#include "scale/ScalePanelSettings.h"
#include "util/RegionalSettings.h"

namespace Ui {
class param_impr1;
}

namespace pdvconf {

class IMessageBox;
class TDados;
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

  void MarkChanged();
  /// What the scale panel's lists show now, for the scale test window.
  TScalePanelSettings ScalePanelSettings() const;
  /// Fills the left column from the auxiliary file.
  void LoadAuxFile();

  /// The left column as the auxiliary file stores it.
  TStationFields StationFields() const;
  void ShowStationFields(const TStationFields& fields);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void SetUpTable1();
  void SetUpControls();
  void ConnectHandlers();
  void LoadBackground();
  void ShowFiscalMemorySetting();
  bool ValidateLeftColumn();
  bool ConfigNumberTaken();
  void WritePrinterRow();
  void StoreFiscalMemorySetting();
  std::string Text(const QWidget* control) const;

  TDados& FDados;
  IMessageBox& FMessages;
  std::unique_ptr<Ui::param_impr1> FUi;
  std::filesystem::path FWorkingFolder = ".";
  TRegionalSettings FSettings = TRegionalSettings::FromEnvironment();
  bool FClosing = false;
};

}  // namespace pdvconf
