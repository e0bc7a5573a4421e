/*
 * Converts CP1252 bytes to UTF-8 through Cp1252ToCodePoint, and UTF-8 back to bytes by decoding
 * each sequence and mapping it with CodePointToCp1252.
 */
#include "util/Cp1252.h"

namespace pdvconf {

char32_t Cp1252ToCodePoint(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return KCp1252High[byte - 0x80];
  return byte;
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (char c : text) {
    const char32_t cp = Cp1252ToCodePoint(static_cast<unsigned char>(c));
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      // Byte 227 ('ã') gives 0xC3 0xA3.
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      // The table's largest code point, 0x2122, still fits in three bytes.
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view utf8, char replacement) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    std::size_t extra = lead < 0x80             ? 0
                        : (lead & 0xE0) == 0xC0 ? 1
                        : (lead & 0xF0) == 0xE0 ? 2
                        : (lead & 0xF8) == 0xF0 ? 3
                                                : 4;
    // A sequence that runs past the end costs only its lead byte; for a single byte the test never
    // holds.
    if (extra == 4 || i + extra >= utf8.size() + (extra == 0 ? 1 : 0)) {
      out += replacement;
      ++i;
      continue;
    }
    // The lead keeps 5, 4 or 3 payload bits for 1, 2 or 3 continuation bytes.
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    bool malformed = false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) malformed = true;
      cp = (cp << 6) | (next & 0x3F);
    }
    // Only the lead is skipped, so the bytes after it are read again as sequences of their own.
    if (malformed) {
      out += replacement;
      ++i;
      continue;
    }
    i += extra + 1;
    const int byte = CodePointToCp1252(cp);
    out += byte < 0 ? replacement : static_cast<char>(static_cast<unsigned char>(byte));
  }
  return out;
}

}  // namespace pdvconf
