/*
 * Text helpers on 1-based positions that clamp their indexes and counts instead of failing, so the
 * drivers can cut a short or malformed reply without checking its length first.
 */
#include "scale/ScaleText.h"

#include <algorithm>

namespace pdvconf {

std::string Copy(std::string_view text, long long index, long long count) {
  if (index < 1) index = 1;
  const auto length = static_cast<long long>(text.size());
  if (count <= 0 || index > length) return {};
  // This counts the bytes from Index to the end. For example, Copy("ABCDE", 4, 10) has 2 available
  // and gives "DE".
  const long long available = length - index + 1;
  return std::string(
      text.substr(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(std::min(count, available))));
}

int Pos(std::string_view sub, std::string_view text) {
  if (sub.empty()) return 0;
  const auto at = text.find(sub);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string NormalizeDecimalSeparators(std::string_view text) {
  std::string normal(text);
  std::replace(normal.begin(), normal.end(), ',', '.');
  return normal;
}

}  // namespace pdvconf
