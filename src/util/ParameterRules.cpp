/*
 * Normalises parameter values by type before they are stored: numbers through the exact-decimal
 * reader and formatter, whole numbers by comparing digit text against the 64-bit limits, plus the
 * account and scale-setting rules. Values that do not fit throw EParameterValue instead of being
 * cut.
 */
#include "util/ParameterRules.h"

#include "util/Cp1252.h"
#include "util/ExactDecimal.h"
#include "util/Util.h"

namespace pdvconf {

namespace {

constexpr int KMinDecimals = 2;
constexpr int KMaxDecimals = 4;
constexpr std::string_view KLargestInteger = "9223372036854775807";
constexpr std::string_view KSmallestInteger = "9223372036854775808";  // after its "-"

[[noreturn]] void RefuseLength(std::size_t maxLength) {
  throw EParameterValue("Número grande demais para o valor do parâmetro, que comporta no máximo "_cp +
                        std::to_string(maxLength) + " caracteres. Nada foi gravado."_cp);
}

}  // namespace

std::string ParameterNumber(std::string_view text, const TRegionalSettings& settings, std::size_t maxLength) {
  auto number = ReadWholeDecimal(text, settings.DecimalSeparator);
  // The fallback reads "1.5" under a "," setting as 1.5 and "12abc" as 12; a text with no leading
  // number becomes zero, written "0,00" with ",".
  if (!number) number = ReadLeadingDecimal(text, '.');
  const auto stored = FormatExactDecimal(number.value_or(TExactDecimal{}), KMinDecimals, KMaxDecimals,
                                         settings.DecimalSeparator, maxLength);
  if (!stored) RefuseLength(maxLength);
  return *stored;
}

std::string ParameterInteger(std::string_view text, std::size_t maxLength) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  while (at < text.size() && text[at] == '0') ++at;
  std::string digits;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) digits += text[at];
  if (digits.empty()) return "0";
  // A negative value may reach one more than the positive maximum.
  const std::string_view limit = negative ? KSmallestInteger : KLargestInteger;
  if (digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit))
    throw EParameterValue("Número inteiro fora do intervalo aceito, de -"_cp + std::string(KSmallestInteger) +
                          " a "_cp + std::string(KLargestInteger) + ". Nada foi gravado."_cp);
  std::string stored = (negative ? "-" : "") + digits;
  // maxLength counts the minus sign too.
  if (stored.size() > maxLength) RefuseLength(maxLength);
  return stored;
}

std::string ApplyParameterType(std::string_view tipo, std::string_view valor,
                               const TRegionalSettings& settings, std::size_t maxLength) {
  if (tipo == "N") return ParameterNumber(valor, settings, maxLength);
  if (tipo == "I") return ParameterInteger(valor, maxLength);
  return std::string(valor);
}

std::string ApplyAccountRule(std::string_view ordem, std::string_view valor) {
  if (ordem != "2.42") return std::string(valor);
  std::string upper(valor);
  // Only ASCII letters are raised, so the comparison ignores only ASCII case.
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (upper == "CONTA" || upper == "MESA" || upper == "CONTA DE CLIENTE") return std::string(valor);
  return "Conta de Cliente";
}

std::string ScaleSettingValue(std::string_view text) {
  std::string value = Trim(text);
  // A value of only blanks is stored as "-" rather than empty.
  return value.empty() ? "-" : value;
}

}  // namespace pdvconf
