#pragma once
#include <string>
#include <vector>

#include "util/MessageBox.h"

namespace pdvconf::test {

/// Keeps every message instead of showing it.
class TRecordingMessageBox : public IMessageBox {
 public:
  void ShowMessage(const std::string& text) override { Messages.push_back(text); }
  void ShowWarning(const std::string& text) override { Warnings.push_back(text); }
  std::vector<std::string> Messages;
  std::vector<std::string> Warnings;
};

}  // namespace pdvconf::test
