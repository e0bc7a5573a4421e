#include "util/ParameterRules.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "util/LeadingInteger.h"
#include "util/Util.h"

namespace pdvconf {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

/// The longest number at the start of text (after blanks): sign, digits, the
/// separator and digits, an exponent when complete. Returns it in the C form
/// that from_chars reads, and where it ends.
struct TNumberPrefix {
  std::string Plain;
  std::size_t End = 0;
};

std::optional<TNumberPrefix> NumberPrefix(std::string_view text, char separator) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  TNumberPrefix number;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    if (text[at] == '-') number.Plain += '-';
    ++at;
  }
  int digits = 0;
  for (; at < text.size() && IsDigit(text[at]); ++at, ++digits) number.Plain += text[at];
  if (at < text.size() && text[at] == separator) {
    std::size_t after = at + 1;
    std::string decimals;
    for (; after < text.size() && IsDigit(text[after]); ++after) decimals += text[after];
    if (!decimals.empty() || digits > 0) {
      number.Plain += '.' + decimals;
      digits += static_cast<int>(decimals.size());
      at = after;
    }
  }
  if (digits == 0) return std::nullopt;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    std::size_t after = at + 1;
    std::string exponent = "e";
    if (after < text.size() && (text[after] == '+' || text[after] == '-')) exponent += text[after++];
    const std::size_t first = after;
    for (; after < text.size() && IsDigit(text[after]); ++after) exponent += text[after];
    if (after > first) {
      number.Plain += exponent;
      at = after;
    }
  }
  number.End = at;
  return number;
}

std::optional<double> ToDouble(const std::string& plain) {
  double value = 0;
  const char* first = plain.data();
  if (*first == '-') ++first;  // from_chars takes no sign of its own but '-'
  const auto [end, error] = std::from_chars(first, plain.data() + plain.size(), value);
  if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value))
    return std::nullopt;
  return plain[0] == '-' ? -value : value;
}

/// The whole text as a number with separator, blanks around it allowed.
std::optional<double> WholeNumber(std::string_view text, char separator) {
  const auto number = NumberPrefix(text, separator);
  if (!number) return std::nullopt;
  std::size_t rest = number->End;
  while (rest < text.size() && text[rest] == ' ') ++rest;
  if (rest != text.size()) return std::nullopt;
  return ToDouble(number->Plain);
}

/// Adds one to the decimal digits of text (no sign, one '.'), carrying left.
void RoundUp(std::string& text) {
  for (std::size_t i = text.size(); i-- > 0;) {
    if (text[i] == '.') continue;
    if (text[i] < '9') {
      ++text[i];
      return;
    }
    text[i] = '0';
  }
  text.insert(text.begin(), '1');
}

}  // namespace

double ReadParameterNumber(std::string_view text, const TRegionalSettings& settings) {
  if (const auto value = WholeNumber(text, settings.DecimalSeparator)) return *value;
  if (const auto number = NumberPrefix(text, '.'))
    if (const auto value = ToDouble(number->Plain)) return *value;
  return 0;
}

std::string FormatParameterNumber(double value, const TRegionalSettings& settings) {
  if (!std::isfinite(value)) value = 0;
  // The shortest decimal text that reads back as value: rounding works on the
  // digits the user sees, so 1.00005 rounds up as typed.
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
  std::string digits(buffer, result.ptr);
  if (digits.find('.') == std::string::npos) digits += '.';
  const std::size_t point = digits.find('.');
  digits.append(5, '0');  // four decimals and the digit that rounds them
  std::string rounded = digits.substr(0, point + 5);
  if (digits[point + 5] >= '5') RoundUp(rounded);
  // Two to four decimals: trailing zeros beyond the second go.
  const std::size_t roundedPoint = rounded.find('.');
  while (rounded.size() > roundedPoint + 3 && rounded.back() == '0') rounded.pop_back();
  const bool zero = rounded.find_first_not_of("0.") == std::string::npos;
  rounded[roundedPoint] = settings.DecimalSeparator;
  return (value < 0 && !zero ? "-" : "") + rounded;
}

std::string ApplyParameterType(std::string_view tipo, std::string_view valor,
                               const TRegionalSettings& settings) {
  if (tipo == "N") return FormatParameterNumber(ReadParameterNumber(valor, settings), settings);
  if (tipo == "I") return std::to_string(LeadingInteger(valor));
  return std::string(valor);
}

std::string ApplyAccountRule(std::string_view ordem, std::string_view valor) {
  if (ordem != "2.42") return std::string(valor);
  std::string upper(valor);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (upper == "CONTA" || upper == "MESA" || upper == "CONTA DE CLIENTE") return std::string(valor);
  return "Conta de Cliente";
}

std::string ScaleSettingValue(std::string_view text) {
  std::string value = Trim(text);
  return value.empty() ? "-" : value;
}

}  // namespace pdvconf
