#pragma once
// The R01 dialog: a printer's fiscal record (national code, type, brand,
// model, basic software) edited in place on the main window's current
// printer row, and its grand total, kept in a file of its own named after the
// printer's serial number. Closing does not post: the main window's table
// posts the row when its current row moves, at the save or at closing.

#include <QDialog>

#include <filesystem>
#include <memory>

namespace Ui {
class Dados_Impr_r01;
}

namespace pdvconf {

class IMessageBox;
class TDataSet;

class TDados_Impr_r01 : public QDialog {
  Q_OBJECT

 public:
  /// table1 is the main window's printer table, whose current row is edited;
  /// folder stands for the working directory, where the grand-total files live.
  TDados_Impr_r01(TDataSet& table1, IMessageBox& messages, std::filesystem::path folder,
                  QWidget* parent = nullptr);
  ~TDados_Impr_r01() override;

  Ui::Dados_Impr_r01& Form() { return *FUi; }

  void FormShow();
  /// Writes the grand total; throws when it cannot be written.
  void FormClose();
  /// Enter in an edit: on to the next control, as Tab, and swallowed.
  bool DBEdit1KeyPress(char& key);
  /// A double click on one of the five "(*auto)" edits makes it editable.
  void DBEdit5DblClick(QObject& sender);

  /// Ends the dialog with result; every way of closing comes through here. A
  /// typed grand total that cannot be written keeps the dialog open.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::string Serie() const;
  /// FormClose, reporting a failure; false when closing now would lose a typed total.
  bool MayClose();

  std::unique_ptr<Ui::Dados_Impr_r01> FUi;
  TDataSet& FTable1;
  IMessageBox& FMessages;
  std::filesystem::path FFolder;
  bool FClosed = false;
};

}  // namespace pdvconf
