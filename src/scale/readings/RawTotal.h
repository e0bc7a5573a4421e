#pragma once
// The total of one raw scale message in the scale test window: the weight in
// grams and the unit value in cents cut out of the message, multiplied.

#include <cstdint>
#include <string>
#include <string_view>

namespace pdvconf {

struct TRawFields {
  int InicioPeso = 0, FimPeso = 0;
  int InicioValor = 0, FimValor = 0;
};

/// Peso (the weight field's whole number / 1000) times Valor (the value
/// field's whole number / 100) times 100, rounded half to even, in decimal.
/// Computed on the whole numbers, so no binary fraction moves a half. Raises
/// EConvertError when a field holds no whole number.
std::int64_t RawTotal(std::string_view message, const TRawFields& fields);

/// The failure message: the conversion error, then "/" and the four positions.
std::string TotalFailureMessage(std::string_view error, const TRawFields& fields);

}  // namespace pdvconf
