#pragma once
// The message boxes of the core, for the support tool: each message is a
// line (or a few) on a stream, standard error in the program.

#include <iosfwd>
#include <string>
#include <string_view>

#include "util/MessageBox.h"

namespace pdvconf::tool {

class TStreamMessages : public IMessageBox {
 public:
  /// Each message goes to out in UTF-8, after prefix ("pdvconf-tool impressora: ").
  TStreamMessages(std::ostream& out, std::string_view prefix) : FOut(out), FPrefix(prefix) {}

  void ShowMessage(std::string_view text) override;
  void ShowWarning(std::string_view text) override;
  void ShowError(std::string_view text) override;
  /// Nobody is there to answer: no.
  bool AskYesNo(std::string_view text) override;

 private:
  std::ostream& FOut;
  std::string FPrefix;
};

/// A CP1252 message as lines for a terminal: UTF-8, every line end (CR LF,
/// CR or LF) a line feed, a line feed at the end.
std::string MessageLines(std::string_view text);

}  // namespace pdvconf::tool
