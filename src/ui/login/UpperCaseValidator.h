#pragma once

#include <QValidator>

namespace pdvconf {

/// Turns whatever is typed or set into an edit into capitals, as it arrives.
class TUpperCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& position) const override;
};

}  // namespace pdvconf
