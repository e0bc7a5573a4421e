/*
 * Finds a letter's field in the message template by its first and last occurrence, and picks the
 * field a reading converts, taking V ahead of P.
 */
#include "scale/readings/ModelFields.h"

namespace pdvconf {

TModelField FieldOfModel(std::string_view modelTemplate, char letter) {
  const std::size_t first = modelTemplate.find(letter);
  if (first == std::string_view::npos) return {};
  // "xxPPP.PPxVV" gives P from 3 to 8; the '.' between counts as part of the field.
  return {static_cast<int>(first) + 1, static_cast<int>(modelTemplate.rfind(letter)) + 1};
}

TReadField ReadFieldOfModel(std::string_view modelTemplate) {
  if (const TModelField value = FieldOfModel(modelTemplate, 'V'); value.Present())
    return {'V', value.Start, value.End};
  const TModelField weight = FieldOfModel(modelTemplate, 'P');
  return {'P', weight.Start, weight.End};
}

}  // namespace pdvconf
