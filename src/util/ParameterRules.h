#pragma once
// How a value of the parameter tables (PARAMETROS_DIV, PARAMETROS_DIV2) is
// normalised before it is stored. The suite's other programs read these
// values back as text, so numbers are kept in one fixed shape: the regional
// decimal separator, no thousands separator, two to four decimals.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "util/RegionalSettings.h"

namespace pdvconf {

/// A typed value that its type cannot store: a number too long for the
/// column, a whole number beyond 64 bits. The text is the user's message, in
/// Portuguese (CP1252); nothing is to be stored.
class EParameterValue : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// An "N" value as stored: read whole with the regional decimal separator
/// (blanks around it allowed); failing that, read with "." as the separator
/// as far as it forms a number; 0 when it does not begin with one. Written in
/// the pattern "###0.00##" (at least one integer digit, no thousands
/// separator, the regional decimal separator, two to four decimals rounded
/// half away from zero), exactly as typed up to the rounding. Throws
/// EParameterValue when that takes more than maxLength characters.
std::string ParameterNumber(std::string_view text, const TRegionalSettings& settings, std::size_t maxLength);

/// An "I" value as stored: the whole number the text begins with (after
/// blanks and an optional sign) in plain decimal digits; 0 when no digit
/// follows. Throws EParameterValue beyond the 64-bit range or maxLength.
std::string ParameterInteger(std::string_view text, std::size_t maxLength);

/// VALOR as stored under TIPO: "N" a formatted number, "I" the whole number
/// the text begins with, any other type the text as typed. maxLength is the
/// column's size.
std::string ApplyParameterType(std::string_view tipo, std::string_view valor,
                               const TRegionalSettings& settings, std::size_t maxLength);

/// The rule of the account parameter (ORDEM "2.42" of PARAMETROS_DIV): a value
/// that is none of "CONTA", "MESA", "CONTA DE CLIENTE" in any case becomes
/// "Conta de Cliente"; an accepted one is kept as typed. Other ORDEM: as given.
std::string ApplyAccountRule(std::string_view ordem, std::string_view valor);

/// A scale setting as stored: the text without blanks and control characters
/// at both ends, or "-" when nothing is left.
std::string ScaleSettingValue(std::string_view text);

}  // namespace pdvconf
