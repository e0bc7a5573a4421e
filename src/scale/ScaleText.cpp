#include "scale/ScaleText.h"

#include <algorithm>

namespace pdvconf {

std::string Copy(std::string_view Text, long long Index, long long Count) {
  if (Index < 1) Index = 1;
  const auto length = static_cast<long long>(Text.size());
  if (Count <= 0 || Index > length) return {};
  const long long available = length - Index + 1;
  return std::string(
      Text.substr(static_cast<std::size_t>(Index - 1), static_cast<std::size_t>(std::min(Count, available))));
}

int Pos(std::string_view Sub, std::string_view Text) {
  if (Sub.empty()) return 0;
  const auto at = Text.find(Sub);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string NormalizeDecimalSeparators(std::string_view Text) {
  std::string normal(Text);
  std::replace(normal.begin(), normal.end(), ',', '.');
  return normal;
}

}  // namespace pdvconf
