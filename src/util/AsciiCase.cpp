/*
 * These are the whole-string forms of the header's per-character ASCII upper case.
 */
#include "util/AsciiCase.h"

namespace pdvconf {

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperAscii(c);
  return upper;
}

bool SameTextAscii(std::string_view a, std::string_view b) {
  // Strings of different lengths never match, so the comparison stops early.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}

}  // namespace pdvconf
