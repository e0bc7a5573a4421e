/*
 * Computes the raw total of a scale message. The weight and value fields are cut out by their
 * 1-based positions and read as whole numbers. The product is divided by 1000, halves going to the
 * even neighbour.
 */
#include "scale/test/TotalBruto.h"

#include "scale/test/CamposModelo.h"
#include "scale/test/IntegerText.h"

namespace pdvconf {

namespace {
// Numerator / 1000 to the nearest integer, halves to the even neighbour.
std::int64_t DivideHalfEven(std::int64_t Numerator, std::int64_t Denominator) {
  std::int64_t quotient = Numerator / Denominator;  // toward zero
  const std::int64_t remainder = Numerator % Denominator;
  const std::int64_t twice = 2 * (remainder < 0 ? -remainder : remainder);
  const std::int64_t step = Numerator < 0 ? -1 : 1;
  // 2500/1000: quotient 2, twice the remainder equals 1000, and 2 is even, so 2. 3500 gives 4.
  // -1500 steps away from zero to -2.
  if (twice > Denominator || (twice == Denominator && quotient % 2 != 0)) quotient += step;
  return quotient;
}
}  // namespace

std::int64_t TotalBruto(std::string_view Mensagem, const TCamposBrutos& Campos) {
  // 1500 g at 1234 cents multiply to 1851000, which divides to a total of 1851.
  const std::int64_t gramas =
      IntegerFromText(CopiaTexto(Mensagem, Campos.InicioPeso, Campos.FimPeso - Campos.InicioPeso + 1));
  const std::int64_t centavos =
      IntegerFromText(CopiaTexto(Mensagem, Campos.InicioValor, Campos.FimValor - Campos.InicioValor + 1));
  // (gramas / 1000) * (centavos / 100) * 100
  return DivideHalfEven(gramas * centavos, 1000);
}

std::string MensagemFalhaTotal(std::string_view Erro, const TCamposBrutos& Campos) {
  return std::string(Erro) + "/" + std::to_string(Campos.InicioPeso) + "/" + std::to_string(Campos.FimPeso) +
         "/" + std::to_string(Campos.InicioValor) + "/" + std::to_string(Campos.FimValor);
}

}  // namespace pdvconf
