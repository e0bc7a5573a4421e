#pragma once
// The message boxes of the system, as the core sees them: the windows
// implement this with the toolkit's boxes, tests with a recorder.

#include <string>

namespace pdvconf {

class IMessageBox {
 public:
  virtual ~IMessageBox() = default;
  /// A plain modal box with one OK button. The text is CP1252.
  virtual void ShowMessage(const std::string& text) = 0;
  /// A warning box with one OK button.
  virtual void ShowWarning(const std::string& text) = 0;
};

}  // namespace pdvconf
