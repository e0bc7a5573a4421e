#include "scale/readings/ReadingLines.h"

#include <optional>

#include "scale/NumberText.h"
#include "scale/ScaleText.h"
#include "scale/TextoVisivel.h"
#include "scale/readings/ArredondaInteiro.h"
#include "scale/readings/NumberPicture.h"
#include "util/Util.h"

namespace pdvconf {

namespace {

// 10 to the power Places: the divisor that places the decimal point. No
// places (or fewer) divide by 1; from ten places on it is beyond the 32-bit
// range, which the line shows as "Erro". Computed, not built as "1" and
// Places zeros: a parameter of a billion places must not cost a gigabyte.
std::optional<std::int32_t> DecimalDivisor(std::int32_t places) {
  std::int32_t divisor = 1;
  for (std::int32_t i = 0; i < places; ++i) {
    if (i == 9) return std::nullopt;
    divisor *= 10;
  }
  return divisor;
}

}  // namespace

std::string ReplyLine(std::string_view resposta) {
  std::string visible = TextoVisivel(resposta);
  if (visible.empty()) visible = "{vazio}";
  return visible;
}

std::string WeightLine(double peso, std::int32_t decimaisPeso, const TRegionalSettings& regional) {
  const double weight = peso > 0 ? peso : 0;
  const std::string picture = "##0." + PadRightTo("0", static_cast<std::uint8_t>(decimaisPeso), "0");
  return FormatPicture(weight, picture, regional);
}

std::string FieldLine(std::string_view visible, const TReadField& field, std::int32_t decimaisPeso,
                      std::int32_t decimaisValor, const TRegionalSettings& regional) {
  const std::string fieldText =
      Copy(visible, field.Start, static_cast<long long>(field.End) - field.Start + 1);
  const bool value = field.CampoLido == 'V';
  const std::int32_t places = value ? decimaisValor : decimaisPeso;
  const std::optional<std::int32_t> divisor = DecimalDivisor(places);
  const std::optional<std::int32_t> digits = WholeFromText(DigitsOnly(value ? fieldText : Trim(fieldText)));
  if (!digits || !divisor) return "Erro";
  const double number = value ? static_cast<double>(ArredondaInteiro(*digits)) : *digits;
  return FormatPicture(number / *divisor, "#,##0." + RepeatText("0", places), regional);
}

}  // namespace pdvconf
