/*
 * Turns the cut text of a reply into a reading, either as a number under the decimal rule or as an
 * error code taken from its first letter.
 */
#include "scale/DecimalRule.h"

#include "scale/NumberText.h"
#include "scale/ScaleText.h"
#include "scale/WeightResult.h"

namespace pdvconf {

// With divisor 1000, "1250" reads 1.25; "1,250" becomes "1.250" and also reads 1.25; "-500" gives
// the negative code. Whole numbers must fit in 32 bits.
std::optional<double> ApplyDecimalRule(std::string_view text, int divisor) {
  const std::string normal = NormalizeDecimalSeparators(text);
  if (normal.find('.') != std::string::npos) {
    const auto real = RealFromText(normal);
    if (!real) return std::nullopt;
    return AsReading(*real);
  }
  const auto whole = WholeFromText(normal);
  if (!whole) return std::nullopt;
  return AsReading(static_cast<double>(*whole) / divisor);
}

double AsReading(double number) {
  return number < 0 ? KWeightNegative : number;
}

// A letter outside Honoured reads as 0 even when it is I, N or S.
double ErrorLetterCode(std::string_view text, std::string_view honoured) {
  if (text.empty()) return KWeightFailed;
  const char letter = text.front();
  if (honoured.find(letter) == std::string_view::npos) return KWeightNone;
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
