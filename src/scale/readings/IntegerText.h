#pragma once
// Whole numbers typed by people (parameters, list texts, fields of a scale
// message), converted the one way the scale test window uses: a failure is a
// conversion error whose text names the offending text.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pdvconf {

class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Leading blanks, an optional sign, decimal digits (or hexadecimal after
/// "$" or "0x") in the 32-bit signed range; anything else raises
/// EConvertError "'texto' não é um valor inteiro válido" (CP1252).
std::int32_t IntegerFromText(std::string_view text);

}  // namespace pdvconf
