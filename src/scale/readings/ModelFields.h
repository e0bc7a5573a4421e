#pragma once
// The field template of the scale messages (parameter "1.03"): a text laid
// over a message in which the letters P mark the weight's digits and the
// letters V the value's. A field spans from the first to the last occurrence
// of its letter, whatever stands between.

#include <string_view>

namespace pdvconf {

struct TModelField {
  int Start = 0;  ///< first position, counting from 1; 0 when the letter is absent
  int End = 0;    ///< last position; 0 when the letter is absent
  bool Present() const { return Start > 0; }
};

/// The field of Letter in Template.
TModelField FieldOfModel(std::string_view modelTemplate, char letter);

/// The field that a reading converts: the value field ('V') when the template
/// has one, else the weight field ('P', positions 0 when it has none either).
struct TReadField {
  char CampoLido = 'P';
  int Start = 0;
  int End = 0;
};

TReadField ReadFieldOfModel(std::string_view modelTemplate);

}  // namespace pdvconf
