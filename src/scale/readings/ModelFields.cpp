#include "scale/readings/ModelFields.h"

namespace pdvconf {

TModelField FieldOfModel(std::string_view Template, char Letter) {
  const std::size_t first = Template.find(Letter);
  if (first == std::string_view::npos) return {};
  return {static_cast<int>(first) + 1, static_cast<int>(Template.rfind(Letter)) + 1};
}

TReadField ReadFieldOfModel(std::string_view Template) {
  if (const TModelField value = FieldOfModel(Template, 'V'); value.Present())
    return {'V', value.Start, value.End};
  const TModelField weight = FieldOfModel(Template, 'P');
  return {'P', weight.Start, weight.End};
}

}  // namespace pdvconf
