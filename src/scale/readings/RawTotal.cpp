#include "scale/readings/RawTotal.h"

#include "scale/ScaleText.h"
#include "scale/readings/IntegerText.h"

namespace pdvconf {

namespace {
// Numerator / Denominator to the nearest integer, halves to the even neighbour.
std::int64_t DivideHalfEven(std::int64_t Numerator, std::int64_t Denominator) {
  std::int64_t quotient = Numerator / Denominator;  // toward zero
  const std::int64_t remainder = Numerator % Denominator;
  const std::int64_t twice = 2 * (remainder < 0 ? -remainder : remainder);
  const std::int64_t step = Numerator < 0 ? -1 : 1;
  if (twice > Denominator || (twice == Denominator && quotient % 2 != 0)) quotient += step;
  return quotient;
}

// The whole number between the positions First and Last of Message.
std::int64_t FieldNumber(std::string_view Message, int First, int Last) {
  return IntegerFromText(Copy(Message, First, static_cast<long long>(Last) - First + 1));
}
}  // namespace

std::int64_t RawTotal(std::string_view Message, const TRawFields& Fields) {
  const std::int64_t grams = FieldNumber(Message, Fields.InicioPeso, Fields.FimPeso);
  const std::int64_t cents = FieldNumber(Message, Fields.InicioValor, Fields.FimValor);
  // (grams / 1000) * (cents / 100) * 100
  return DivideHalfEven(grams * cents, 1000);
}

std::string TotalFailureMessage(std::string_view Error, const TRawFields& Fields) {
  return std::string(Error) + "/" + std::to_string(Fields.InicioPeso) + "/" + std::to_string(Fields.FimPeso) +
         "/" + std::to_string(Fields.InicioValor) + "/" + std::to_string(Fields.FimValor);
}

}  // namespace pdvconf
