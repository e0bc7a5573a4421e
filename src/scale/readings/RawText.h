#pragma once
// What the scale test window receives in raw mode: the bytes as they arrived,
// which the message length and the total are taken from, and the same bytes
// as the column shows them.

#include <cstddef>
#include <string>
#include <string_view>

namespace pdvconf {

class TRawText {
 public:
  /// Longest line shown: a scale that never sends a line end still gets a
  /// break this often, since a line without end would be laid out again,
  /// whole, at every character that arrives.
  static constexpr std::size_t KLongestShownLine = 512;

  /// Adds Bytes; returns what the column must add to show them: a line end
  /// breaks the line (CR LF once, even when split between two arrivals), a
  /// tab and bytes from 32 on but 127 stand as themselves, every other
  /// control byte as "#" and its code, so that nothing the line sends is
  /// invisible or able to upset the column.
  std::string Append(std::string_view bytes);

  /// Everything received, byte for byte.
  const std::string& Bytes() const { return FBytes; }

 private:
  std::string FBytes;
  bool FLastWasCr = false;
  std::size_t FLineLength = 0;
};

}  // namespace pdvconf
