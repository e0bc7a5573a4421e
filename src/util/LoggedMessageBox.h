#pragma once
// The message boxes with a line in the system log for each: what the user
// was shown, with the engine's or the system's own text that the message
// carries, so that support can read afterwards what a supervisor saw.

#include "util/MessageBox.h"

namespace pdvconf {

class TLoggedMessageBox : public IMessageBox {
 public:
  explicit TLoggedMessageBox(IMessageBox& shown) : FShown(shown) {}

  void ShowMessage(std::string_view text) override;
  void ShowWarning(std::string_view text) override;
  void ShowError(std::string_view text) override;
  bool AskYesNo(std::string_view text) override;

 private:
  IMessageBox& FShown;
};

}  // namespace pdvconf
