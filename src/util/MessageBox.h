#pragma once
// The message boxes of the system, as the core sees them. The windows show them with QMessageBox
// (TQtMessageBox); tests put a TMessageRecorder in their place.

#include <string_view>

namespace pdvconf {

enum TMessageKind {
  mkPlain,     // the plain modal box with one OK button
  mkWarning,   // the warning box with one OK button
  mkError,     // the error display of a failed event handler
  mkQuestion,  // a confirmation with "Sim" and "Não"
};

/// Modal message boxes with one OK button (and the grids' confirmation); texts are CP1252. Each call returns
/// when the user has dismissed the box.
class IMessageBox {
 public:
  virtual ~IMessageBox() = default;
  virtual void ShowMessage(std::string_view text) = 0;
  virtual void ShowWarning(std::string_view text) = 0;
  virtual void ShowError(std::string_view text) = 0;
  /// Asks for a confirmation; true when the user said yes.
  virtual bool AskYesNo(std::string_view text) = 0;
};

}  // namespace pdvconf
