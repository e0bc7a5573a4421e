#include "ui/login/UpperCaseValidator.h"

#include <algorithm>

namespace pdvconf {

QValidator::State TUpperCaseValidator::validate(QString& input, int& position) const {
  input = input.toUpper();
  // A few letters grow in capitals ("ß" is "SS"): keep the cursor within the text.
  position = std::min(position, static_cast<int>(input.size()));
  return Acceptable;
}

}  // namespace pdvconf
