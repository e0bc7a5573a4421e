// The rules by which the scale test window shows what a scale sends, on any
// input: the parameters "1.04", "1.045" and "1.03" (the weight and value
// decimals and the field template) as the first three lines, then the reply
// or raw message, byte for byte. Every result is checked against what can be
// known without the code under test: a converted field shows exactly the
// digits the field holds, a weight rounds to within half a last place, a
// total is the product rounded, and the raw text shows no control byte.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/support/FuzzInput.h"
#include "scale/ScaleText.h"
#include "scale/readings/ArredondaInteiro.h"
#include "scale/readings/IntegerText.h"
#include "scale/readings/ModelFields.h"
#include "scale/readings/RawText.h"
#include "scale/readings/RawTotal.h"
#include "scale/readings/ReadingLines.h"

namespace {

using namespace pdvconf;

void Check(bool Condition) {
  if (!Condition) std::abort();
}

// The next line of Input (without its LF), Input keeping what follows it.
std::string_view TakeLine(std::string_view& Input) {
  const std::size_t end = Input.find('\n');
  const std::string_view line = Input.substr(0, end);
  Input = end == std::string_view::npos ? std::string_view() : Input.substr(end + 1);
  return line;
}

// A parameter as the window reads it: a conversion error leaves the field 0.
std::int32_t Parameter(std::string_view Text) {
  try {
    const std::int32_t value = IntegerFromText(Text);
    Check(IntegerFromText(std::to_string(value)) == value);
    return value;
  } catch (const EConvertError&) {
    return 0;
  }
}

void CheckTemplate(std::string_view Template, char Letter) {
  const TModelField field = FieldOfModel(Template, Letter);
  if (!field.Present()) {
    Check(Template.find(Letter) == std::string_view::npos);
    return;
  }
  Check(field.Start >= 1 && field.Start <= field.End &&
        static_cast<std::size_t>(field.End) <= Template.size());
  Check(Template.find(Letter) + 1 == static_cast<std::size_t>(field.Start));
  Check(Template.rfind(Letter) + 1 == static_cast<std::size_t>(field.End));
}

// Component mode: the field line shows the number that the field's digits
// make, no more digits than the field has room for, or "Erro".
void CheckFieldLine(std::string_view Visible, const TReadField& Field, std::int32_t DecimaisPeso,
                    std::int32_t DecimaisValor) {
  TRegionalSettings regional;
  regional.DecimalSeparator = '.';
  regional.ThousandSeparator = ',';
  const std::string line = FieldLine(Visible, Field, DecimaisPeso, DecimaisValor, regional);

  const std::string cut = Copy(Visible, Field.Start, static_cast<long long>(Field.End) - Field.Start + 1);
  std::string digits;
  for (const char c : cut)
    if (c >= '0' && c <= '9') digits += c;
  const std::int32_t places = Field.CampoLido == 'V' ? DecimaisValor : DecimaisPeso;
  std::optional<long long> number;
  if (!digits.empty()) {
    const std::size_t first = digits.find_first_not_of('0');
    const std::string significant = first == std::string::npos ? "0" : digits.substr(first);
    if (significant.size() <= 10 && std::stoll(significant) <= std::numeric_limits<std::int32_t>::max())
      number = std::stoll(significant);
  }
  if (!number || places > 9) {
    Check(line == "Erro");
    return;
  }
  long long shown = 0;
  std::size_t decimals = 0;
  bool afterPoint = false;
  for (const char c : line) {
    if (c >= '0' && c <= '9') {
      shown = shown * 10 + (c - '0');
      if (afterPoint) ++decimals;
    } else if (c == '.') {
      Check(!afterPoint);
      afterPoint = true;
    } else {
      Check(c == ',' && !afterPoint);
    }
    Check(shown <= std::numeric_limits<std::int32_t>::max());
  }
  Check(shown == *number);
  Check(decimals == static_cast<std::size_t>(places > 0 ? places : 0));
  // Within what the field allows: no more digits than it has positions.
  const long long width = static_cast<long long>(Field.End) - Field.Start + 1;
  Check(shown == 0 || static_cast<long long>(std::to_string(shown).size()) <= width);
}

// The weight column: the weight rounded to the line's places, within half of
// the last one (or the 15 significant digits that a double holds).
void CheckWeightLine(double Peso, std::int32_t DecimaisPeso) {
  TRegionalSettings regional;
  regional.DecimalSeparator = '.';
  regional.ThousandSeparator = ',';
  const std::string line = WeightLine(Peso, DecimaisPeso, regional);
  const double weight = Peso > 0 ? Peso : 0;
  if (std::isinf(weight)) {
    Check(line == "INF");
    return;
  }
  char* end = nullptr;
  const double shown = std::strtod(line.c_str(), &end);
  Check(end == line.c_str() + line.size());
  const int places = std::min(static_cast<int>(static_cast<std::uint8_t>(DecimaisPeso)), 18);
  Check(std::fabs(shown - weight) <= (0.5 * std::pow(10.0, -places) + weight * 1e-14) * (1 + 1e-9));
}

void CheckArredondaInteiro(double X) {
  const std::int64_t rounded = ArredondaInteiro(X);
  if (!std::isfinite(X) || std::fabs(X) >= 4e18) return;
  Check(std::fabs(static_cast<double>(rounded) - X) <= 0.5 + std::fabs(X) * 1e-15 + 1e-9);
  if (X == std::trunc(X)) Check(static_cast<double>(rounded) == X);
}

// Raw mode: the total is weight times value to the nearest cent, halves to
// the even neighbour, or the conversion fails and names the positions.
void CheckRawTotal(std::string_view Message, const TRawFields& Fields) {
  try {
    const std::int64_t total = RawTotal(Message, Fields);
    const std::int64_t grams = IntegerFromText(
        Copy(Message, Fields.InicioPeso, static_cast<long long>(Fields.FimPeso) - Fields.InicioPeso + 1));
    const std::int64_t cents = IntegerFromText(
        Copy(Message, Fields.InicioValor, static_cast<long long>(Fields.FimValor) - Fields.InicioValor + 1));
    const std::int64_t exact = grams * cents;  // the total times 1000; two 32-bit factors fit
    const std::int64_t off = total * 1000 - exact;
    Check(off >= -500 && off <= 500);
    if (off == 500 || off == -500) Check(total % 2 == 0);
  } catch (const EConvertError& e) {
    const std::string message = TotalFailureMessage(e.what(), Fields);
    const std::string positions = "/" + std::to_string(Fields.InicioPeso) + "/" +
                                  std::to_string(Fields.FimPeso) + "/" + std::to_string(Fields.InicioValor) +
                                  "/" + std::to_string(Fields.FimValor);
    Check(message.size() > positions.size() &&
          message.compare(message.size() - positions.size(), positions.size(), positions) == 0);
  }
}

void CheckRawText(std::string_view Message, std::size_t Split) {
  TRawText text;
  const std::string shown = text.Append(Message.substr(0, Split)) + text.Append(Message.substr(Split));
  Check(text.Bytes() == Message);
  std::size_t line = 0;
  for (const char c : shown) {
    const auto b = static_cast<unsigned char>(c);
    Check(b == '\n' || b == '\t' || (b >= 32 && b != 127));
    line = b == '\n' ? 0 : line + 1;
    Check(line <= TRawText::KLongestShownLine + 3);  // "#31" may end a full line
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input = pdvconf::fuzz::AsText(data, size);
  const std::int32_t decimaisPeso = Parameter(TakeLine(input));
  const std::int32_t decimaisValor = Parameter(TakeLine(input));
  const std::string_view model = TakeLine(input);
  const std::string_view message = input;

  CheckTemplate(model, 'P');
  CheckTemplate(model, 'V');

  // Component mode, with the positions as the window keeps them: in bytes.
  TReadField field = ReadFieldOfModel(model);
  field.Start = static_cast<std::uint8_t>(field.Start);
  field.End = static_cast<std::uint8_t>(field.End);
  CheckFieldLine(ReplyLine(message), field, decimaisPeso, decimaisValor);

  double peso = 0;
  if (message.size() >= sizeof peso) std::memcpy(&peso, message.data(), sizeof peso);
  CheckWeightLine(peso, decimaisPeso);
  CheckArredondaInteiro(peso);

  // Raw mode.
  const TModelField weight = FieldOfModel(model, 'P');
  const TModelField value = FieldOfModel(model, 'V');
  CheckRawTotal(message, {static_cast<std::uint8_t>(weight.Start), static_cast<std::uint8_t>(weight.End),
                          static_cast<std::uint8_t>(value.Start), static_cast<std::uint8_t>(value.End)});
  CheckRawText(message, size > 0 ? data[0] % (message.size() + 1) : 0);
  return 0;
}
