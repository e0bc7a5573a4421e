/*
 * Renders the raw reply bytes one by one: printable bytes stay as they are, others become a
 * decimal code, and each piece is followed by a space so that codes and digits stay apart.
 */
#include "scale/TextoVisivel.h"

namespace pdvconf {

std::string TextoVisivel(std::string_view text) {
  std::string visible;
  visible.reserve(text.size() * 3);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // The three quote marks are coded like control bytes, so a double quote gives "#34 ".
    const bool plain = byte >= 32 && byte <= 126 && byte != '"' && byte != '\'' && byte != '`';
    if (plain) {
      visible += c;
    } else {
      visible += '#';
      visible += std::to_string(byte);
    }
    visible += ' ';
  }
  return visible;
}

}  // namespace pdvconf
