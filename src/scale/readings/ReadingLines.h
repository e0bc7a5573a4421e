#pragma once
// The lines that one reading of the scale adds to the three columns of the
// scale test window: the reply as it was read, the number that the field
// template cuts out of it, and the weight that the driver made of it.

#include <cstdint>
#include <string>
#include <string_view>

#include "scale/readings/ModelFields.h"
#include "util/RegionalSettings.h"

namespace pdvconf {

/// The reply in visible form (TextoVisivel); "{vazio}" when nothing came.
std::string ReplyLine(std::string_view resposta);

/// The weight with DecimaisPeso decimal places (the count taken as a byte);
/// a reading without weight (0 or a code) shows as 0.
std::string WeightLine(double peso, std::int32_t decimaisPeso, const TRegionalSettings& regional);

/// The number that Field cuts out of Visible, the reply in visible form: the
/// digits of the field as a whole number, divided by 10 to the power of the
/// field's decimals (DecimaisValor for the value field, DecimaisPeso for the
/// weight field), a value field rounded by ArredondaInteiro first. "Erro"
/// when the field holds no digits, its number or the divisor lies beyond the
/// 32-bit range.
std::string FieldLine(std::string_view visible, const TReadField& field, std::int32_t decimaisPeso,
                      std::int32_t decimaisValor, const TRegionalSettings& regional);

}  // namespace pdvconf
