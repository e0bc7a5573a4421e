#pragma once

#include <QPointer>
#include <QWidget>

#include "util/MessageBox.h"

namespace pdvconf {

/// The message boxes of the program, shown with QMessageBox over `parent`
/// (or over the active window when there is none), titled with the
/// application's name.
class TQtMessageBox : public IMessageBox {
 public:
  explicit TQtMessageBox(QWidget* parent = nullptr);

  void ShowMessage(std::string_view text) override;
  void ShowWarning(std::string_view text) override;
  void ShowError(std::string_view text) override;
  bool AskYesNo(std::string_view text) override;

 private:
  void Show(TMessageKind kind, std::string_view text);

  QPointer<QWidget> FParent;
};

}  // namespace pdvconf
