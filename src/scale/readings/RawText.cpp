/*
 * Accumulates the received bytes and returns each chunk in a form fit to show. The line length and
 * the last CR are kept across calls, so a CR LF split between two chunks still breaks only once.
 */
#include "scale/readings/RawText.h"

namespace pdvconf {

std::string TRawText::Append(std::string_view bytes) {
  FBytes += bytes;
  std::string shown;
  shown.reserve(bytes.size() + bytes.size() / KLongestShownLine + 1);
  const auto breakLine = [&] {
    shown += '\n';
    FLineLength = 0;
  };
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b == '\n') {
      // An LF right after a CR is the second half of CR LF and adds no break.
      if (!FLastWasCr) breakLine();
    } else if (b == '\r') {
      breakLine();
    } else {
      // A long line wraps at KLongestShownLine, and a coded byte counts for its full written
      // width.
      if (FLineLength >= KLongestShownLine) breakLine();
      const std::string piece =
          (b == '\t' || (b >= 32 && b != 127)) ? std::string(1, c) : '#' + std::to_string(b);
      shown += piece;
      FLineLength += piece.size();
    }
    FLastWasCr = b == '\r';
  }
  return shown;
}

}  // namespace pdvconf
