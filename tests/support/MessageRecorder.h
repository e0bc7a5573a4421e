#pragma once

#include <functional>
#include <string>
#include <vector>

#include "util/MessageBox.h"

namespace pdvconf {

struct TRecordedMessage {
  TMessageKind Kind = mkPlain;
  std::string Text;
  friend bool operator==(const TRecordedMessage&, const TRecordedMessage&) = default;
};

/// Stands in for the message boxes in tests: every box is recorded and
/// returns at once, as if OK had been pressed. `OnShow` runs for each box, in
/// place of the user looking at it.
class TMessageRecorder : public IMessageBox {
 public:
  void ShowMessage(std::string_view text) override;
  void ShowWarning(std::string_view text) override;
  void ShowError(std::string_view text) override;
  /// Recorded like the others; answers `Answer`.
  bool AskYesNo(std::string_view text) override;

  /// The texts recorded so far, in order, whatever their kind.
  std::vector<std::string> Texts() const;

  std::vector<TRecordedMessage> Messages;
  std::function<void(const TRecordedMessage&)> OnShow;
  bool Answer = true;

 private:
  void Record(TMessageKind kind, std::string_view text);
};

}  // namespace pdvconf
