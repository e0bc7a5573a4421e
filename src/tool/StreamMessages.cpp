/*
 * Shows messages as text on one stream. Each Show method, and AskYesNo, writes the prefix and the
 * text normalized by MessageLines; AskYesNo then answers no.
 */
#include "tool/StreamMessages.h"

#include <ostream>
#include <string>

#include "util/DisplayText.h"

namespace pdvconf::tool {

std::string MessageLines(std::string_view text) {
  std::string lines;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      lines += '\n';
      // A CR followed by LF counts as one line end, so "a\r\nb\rc" becomes "a\nb\nc".
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      lines += text[i];
    }
  }
  std::string shown = TextForDisplay(lines);
  // An empty result still gets one line feed, so a line end always follows the prefix.
  if (shown.empty() || shown.back() != '\n') shown += '\n';
  return shown;
}

void TStreamMessages::ShowMessage(std::string_view text) {
  FOut << FPrefix << MessageLines(text);
}

void TStreamMessages::ShowWarning(std::string_view text) {
  FOut << FPrefix << MessageLines(text);
}

void TStreamMessages::ShowError(std::string_view text) {
  FOut << FPrefix << MessageLines(text);
}

bool TStreamMessages::AskYesNo(std::string_view text) {
  FOut << FPrefix << MessageLines(text);
  return false;
}

}  // namespace pdvconf::tool
