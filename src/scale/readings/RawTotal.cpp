#include "scale/readings/RawTotal.h"

#include "scale/ScaleText.h"
#include "scale/readings/IntegerText.h"

namespace pdvconf {

namespace {
// Numerator / Denominator to the nearest integer, halves to the even neighbour.
std::int64_t DivideHalfEven(std::int64_t numerator, std::int64_t denominator) {
  std::int64_t quotient = numerator / denominator;  // toward zero
  const std::int64_t remainder = numerator % denominator;
  const std::int64_t twice = 2 * (remainder < 0 ? -remainder : remainder);
  const std::int64_t step = numerator < 0 ? -1 : 1;
  if (twice > denominator || (twice == denominator && quotient % 2 != 0)) quotient += step;
  return quotient;
}

// The whole number between the positions First and Last of Message.
std::int64_t FieldNumber(std::string_view message, int first, int last) {
  return IntegerFromText(Copy(message, first, static_cast<long long>(last) - first + 1));
}
}  // namespace

std::int64_t RawTotal(std::string_view message, const TRawFields& fields) {
  const std::int64_t grams = FieldNumber(message, fields.InicioPeso, fields.FimPeso);
  const std::int64_t cents = FieldNumber(message, fields.InicioValor, fields.FimValor);
  // (grams / 1000) * (cents / 100) * 100
  return DivideHalfEven(grams * cents, 1000);
}

std::string TotalFailureMessage(std::string_view error, const TRawFields& fields) {
  return std::string(error) + "/" + std::to_string(fields.InicioPeso) + "/" + std::to_string(fields.FimPeso) +
         "/" + std::to_string(fields.InicioValor) + "/" + std::to_string(fields.FimValor);
}

}  // namespace pdvconf
