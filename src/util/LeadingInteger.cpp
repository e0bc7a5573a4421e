/*
 * Before each digit, checks whether value * 10 + digit would pass the 64-bit maximum; if it would,
 * clamps and stops, so a huge negative text gives minus that maximum.
 */
#include "util/LeadingInteger.h"

#include <limits>

namespace pdvconf {

std::int64_t LeadingInteger(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  constexpr std::int64_t KLimit = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    const int digit = text[at] - '0';
    if (value > (KLimit - digit) / 10) {
      value = KLimit;
      break;
    }
    value = value * 10 + digit;
  }
  return negative ? -value : value;
}

}  // namespace pdvconf
