/*
 * Wraps WholeFromText so that a text that is no whole number raises EConvertError, with the text
 * quoted inside a CP1252 message.
 */
#include "scale/readings/IntegerText.h"

#include "scale/NumberText.h"
#include "util/Cp1252.h"

namespace pdvconf {

std::int32_t IntegerFromText(std::string_view text) {
  if (const auto value = WholeFromText(text)) return *value;
  throw EConvertError("'" + std::string(text) + "' não é um valor inteiro válido"_cp);
}

}  // namespace pdvconf
