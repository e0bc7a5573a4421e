#include "tool/ScaleToolOutput.h"

#include <langinfo.h>
#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "scale/StatusLeitura.h"
#include "scale/TextoVisivel.h"
#include "scale/WeightResult.h"
#include "util/Cp1252.h"

namespace pdvconf::tool {

namespace {

std::string EnvironmentNumericLocale() {
  for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return "C";
}

bool IsPlainC(const std::string& Name) {
  return Name == "C" || Name == "POSIX" || Name.rfind("C.", 0) == 0;
}

const char* CodeMeaning(double Peso) {
  if (Peso == KPesoNenhum) return "sem peso";
  if (Peso == KPesoInstavel) return "peso instável";
  if (Peso == KPesoNegativo) return "peso negativo";
  if (Peso == KPesoFalhou) return "leitura falhou";
  if (Peso == KPesoSobrepeso) return "sobrepeso";
  return nullptr;
}

std::string WeightText(double Peso, const TScaleRegional& Regional) {
  if (Peso > 0) return FormatWeight(Peso, Regional) + " kg";
  if (const char* meaning = CodeMeaning(Peso))
    return std::to_string(static_cast<int>(Peso)) + " (" + meaning + ")";
  return FormatWeight(Peso, Regional);
}

std::string JsonString(const std::string& Utf8) {
  std::string out = "\"";
  for (const char c : Utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string JsonNumber(double Value) {
  if (!std::isfinite(Value)) return "null";
  char buffer[64];
  // The shortest text that reads back as the same double; no locale involved.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, Value);
  return std::string(buffer, result.ptr);
}

}  // namespace

TScaleRegional RegionalFromEnvironment() {
  TScaleRegional regional;
  const std::string name = EnvironmentNumericLocale();
  if (IsPlainC(name)) return regional;
  locale_t locale = ::newlocale(LC_NUMERIC_MASK, name.c_str(), static_cast<locale_t>(nullptr));
  if (!locale) return regional;
  const std::string decimal = ::nl_langinfo_l(RADIXCHAR, locale);
  const std::string thousands = ::nl_langinfo_l(THOUSEP, locale);
  ::freelocale(locale);
  if (decimal.size() == 1) regional.Decimal = decimal[0];
  regional.Thousands = thousands;
  return regional;
}

std::string FormatWeight(double Peso, const TScaleRegional& Regional) {
  if (!std::isfinite(Peso) || std::fabs(Peso) >= 1e15) return JsonNumber(Peso);
  const long long thousandths = std::llround(std::fabs(Peso) * 1000);
  std::string whole = std::to_string(thousandths / 1000);
  for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3)
    whole.insert(static_cast<std::size_t>(at), Regional.Thousands);
  char fraction[8];
  std::snprintf(fraction, sizeof fraction, "%03lld", thousandths % 1000);
  return (Peso < 0 && thousandths != 0 ? "-" : "") + whole + Regional.Decimal + fraction;
}

std::string ForTerminal(const std::string& Cp1252) {
  return Cp1252ToUtf8(Cp1252);
}

void PrintReadingPlain(std::ostream& Out, const TScaleReading& Reading, const TScaleRegional& Regional) {
  const std::string visible = TextoVisivel(Reading.Resposta);
  Out << "Modelo:   " << ForTerminal(Reading.NomeModelo) << "\n"
      << "Peso:     " << WeightText(Reading.Peso, Regional) << "\n"
      << "Resposta: " << (visible.empty() ? "{vazio}" : visible) << "\n";
  if (const auto status = TextoStatusLeitura(Reading.Peso, Reading.Peso))
    Out << "Status:   " << ForTerminal(*status) << "\n";
}

void PrintReadingJson(std::ostream& Out, const TScaleReading& Reading) {
  const auto status = TextoStatusLeitura(Reading.Peso, Reading.Peso);
  Out << "{\"modelo\": " << JsonString(ForTerminal(Reading.NomeModelo))
      << ", \"peso\": " << JsonNumber(Reading.Peso)
      << ", \"resposta\": " << JsonString(TextoVisivel(Reading.Resposta))
      << ", \"status\": " << JsonString(status ? ForTerminal(*status) : std::string()) << "}\n";
}

void PrintReadingLine(std::ostream& Out, const TScaleReading& Reading, const TScaleRegional& Regional) {
  const std::string visible = TextoVisivel(Reading.Resposta);
  Out << WeightText(Reading.Peso, Regional) << "  " << (visible.empty() ? "{vazio}" : visible);
  if (const auto status = TextoStatusLeitura(Reading.Peso, Reading.Peso)) Out << "  " << ForTerminal(*status);
  Out << "\n";
}

}  // namespace pdvconf::tool
