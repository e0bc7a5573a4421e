#include "tool/ScaleToolOutput.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <system_error>

#include "scale/ReadingStatus.h"
#include "scale/TextoVisivel.h"
#include "scale/WeightResult.h"
#include "serial/blocking/BlockingSerial.h"
#include "serial/system/SerialHint.h"
#include "util/Cp1252.h"
#include "util/Json.h"

namespace pdvconf::tool {

namespace {

const char* CodeMeaning(double Peso) {
  if (Peso == KWeightNone) return "sem peso";
  if (Peso == KWeightUnstable) return "peso instável";
  if (Peso == KWeightNegative) return "peso negativo";
  if (Peso == KWeightFailed) return "leitura falhou";
  if (Peso == KWeightOverload) return "sobrepeso";
  return nullptr;
}

}  // namespace

std::string WeightText(double Peso, const TRegionalSettings& Regional) {
  // The separators are CP1252 characters, as everywhere in the system.
  if (Peso > 0) return ForTerminal(FormatWeight(Peso, Regional)) + " kg";
  if (const char* meaning = CodeMeaning(Peso))
    return std::to_string(static_cast<int>(Peso)) + " (" + meaning + ")";
  return ForTerminal(FormatWeight(Peso, Regional));
}

std::string JsonNumber(double Value) {
  if (!std::isfinite(Value)) return "null";
  char buffer[64];
  // The shortest text that reads back as the same double; no locale involved.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, Value);
  return std::string(buffer, result.ptr);
}

std::string FormatWeight(double Peso, const TRegionalSettings& Regional) {
  if (!std::isfinite(Peso) || std::fabs(Peso) >= 1e15) return JsonNumber(Peso);
  const long long thousandths = std::llround(std::fabs(Peso) * 1000);
  std::string whole = std::to_string(thousandths / 1000);
  for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3)
    whole.insert(static_cast<std::size_t>(at), 1, Regional.ThousandSeparator);
  char fraction[8];
  std::snprintf(fraction, sizeof fraction, "%03lld", thousandths % 1000);
  return (Peso < 0 && thousandths != 0 ? "-" : "") + whole + Regional.DecimalSeparator + fraction;
}

std::string ForTerminal(const std::string& Cp1252) {
  return Cp1252ToUtf8(Cp1252);
}

void PrintReadingPlain(std::ostream& Out, const TScaleReading& Reading, const TRegionalSettings& Regional) {
  const std::string visible = TextoVisivel(Reading.Reply);
  Out << "Modelo:   " << ForTerminal(Reading.ModelName) << "\n"
      << "Peso:     " << WeightText(Reading.Weight, Regional) << "\n"
      << "Resposta: " << (visible.empty() ? "{vazio}" : visible) << "\n";
  if (const auto status = ReadingStatusText(Reading.Weight, Reading.Weight))
    Out << "Status:   " << ForTerminal(*status) << "\n";
}

void PrintReadingJson(std::ostream& Out, const TScaleReading& Reading) {
  const auto status = ReadingStatusText(Reading.Weight, Reading.Weight);
  Out << "{\"modelo\": " << JsonString(ForTerminal(Reading.ModelName))
      << ", \"peso\": " << JsonNumber(Reading.Weight)
      << ", \"resposta\": " << JsonString(TextoVisivel(Reading.Reply))
      << ", \"status\": " << JsonString(status ? ForTerminal(*status) : std::string()) << "}\n";
}

void PrintReadingLine(std::ostream& Out, const TScaleReading& Reading, const TRegionalSettings& Regional) {
  const std::string visible = TextoVisivel(Reading.Reply);
  Out << WeightText(Reading.Weight, Regional) << "  " << (visible.empty() ? "{vazio}" : visible);
  if (const auto status = ReadingStatusText(Reading.Weight, Reading.Weight))
    Out << "  " << ForTerminal(*status);
  Out << "\n";
}

std::string FailureForTerminal(const std::exception& Error) {
  int code = 0;
  if (const auto* serial = dynamic_cast<const ESerialError*>(&Error))
    code = serial->Code;
  else if (const auto* system = dynamic_cast<const std::system_error*>(&Error))
    code = system->code().default_error_condition().category() == std::generic_category()
               ? system->code().value()
               : 0;
  return ForTerminal(WithSerialHint(Error.what(), code));
}

}  // namespace pdvconf::tool
