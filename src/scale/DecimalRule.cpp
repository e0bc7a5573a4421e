#include "scale/DecimalRule.h"

#include "scale/NumberText.h"
#include "scale/ScaleText.h"
#include "scale/WeightResult.h"

namespace pdvconf {

std::optional<double> ApplyDecimalRule(std::string_view Text, int Divisor) {
  const std::string normal = NormalizeDecimalSeparators(Text);
  if (normal.find('.') != std::string::npos) return RealFromText(normal);
  const auto whole = WholeFromText(normal);
  if (!whole) return std::nullopt;
  return static_cast<double>(*whole) / Divisor;
}

double ErrorLetterCode(std::string_view Text, std::string_view Honoured) {
  if (Text.empty()) return KWeightFailed;
  const char letter = Text.front();
  if (Honoured.find(letter) == std::string_view::npos) return KWeightNone;
  switch (letter) {
    case 'I':
      return KWeightUnstable;
    case 'N':
      return KWeightNegative;
    case 'S':
      return KWeightOverload;
    default:
      return KWeightNone;
  }
}

}  // namespace pdvconf
