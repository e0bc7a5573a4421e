#include "util/RegionalSettings.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "util/Cp1252.h"

namespace pdvconf {

namespace {
// The locale name in force for a category, as the C library would choose it.
std::string LocaleNameFor(const char* categoryVariable) {
  for (const char* variable : {"LC_ALL", categoryVariable, "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

bool IsPlainCLocale(const std::string& name) {
  return name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

// A locale object for one category, or nullptr when the name is C/POSIX or
// the locale is not installed.
locale_t OpenLocale(int mask, const char* categoryVariable) {
  const std::string name = LocaleNameFor(categoryVariable);
  if (IsPlainCLocale(name)) return nullptr;
  return ::newlocale(mask, name.c_str(), nullptr);
}

// A separator of the locale as one CP1252 character, or the fallback when the
// locale has none that fits in one.
char SeparatorFrom(const char* utf8, char fallback) {
  const std::string text = Utf8ToCp1252(utf8 == nullptr ? "" : utf8, '\0');
  return (text.size() == 1 && text[0] != '\0') ? text[0] : fallback;
}

void AppendNumber(std::string& out, int value, int width) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
  out += buffer;
}

std::string Format(std::string_view pattern, const TDateTime& v) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%' || i + 1 == pattern.size()) {
      out += pattern[i];
      continue;
    }
    switch (pattern[++i]) {
      case 'd':
        AppendNumber(out, v.Day, 2);
        break;
      case 'e':
        AppendNumber(out, v.Day, 1);
        break;
      case 'm':
        AppendNumber(out, v.Month, 2);
        break;
      case 'Y':
        AppendNumber(out, v.Year, 4);
        break;
      case 'y':
        AppendNumber(out, ((v.Year % 100) + 100) % 100, 2);
        break;
      case 'H':
        AppendNumber(out, v.Hour, 2);
        break;
      case 'I':
        AppendNumber(out, (v.Hour + 11) % 12 + 1, 2);
        break;
      case 'M':
        AppendNumber(out, v.Minute, 2);
        break;
      case 'S':
        AppendNumber(out, v.Second, 2);
        break;
      case 'p':
        out += v.Hour < 12 ? "AM" : "PM";
        break;
      case 'D':
        out += Format("%m/%d/%y", v);
        break;
      case 'F':
        out += Format("%Y-%m-%d", v);
        break;
      case 'T':
        out += Format("%H:%M:%S", v);
        break;
      case 'r':
        out += Format("%I:%M:%S %p", v);
        break;
      case '%':
        out += '%';
        break;
      default:
        break;  // a conversion a date pattern has no use for is left out
    }
  }
  return out;
}
}  // namespace

TRegionalSettings TRegionalSettings::Brazilian() {
  return {};
}

TRegionalSettings TRegionalSettings::FromEnvironment() {
  TRegionalSettings settings = Brazilian();
  if (locale_t numeric = OpenLocale(LC_NUMERIC_MASK, "LC_NUMERIC")) {
    settings.DecimalSeparator = SeparatorFrom(::nl_langinfo_l(RADIXCHAR, numeric), settings.DecimalSeparator);
    settings.ThousandSeparator = SeparatorFrom(::nl_langinfo_l(THOUSEP, numeric), settings.ThousandSeparator);
    ::freelocale(numeric);
  }
  if (locale_t time = OpenLocale(LC_TIME_MASK, "LC_TIME")) {
    const std::string date = ::nl_langinfo_l(D_FMT, time);
    const std::string clock = ::nl_langinfo_l(T_FMT, time);
    if (!date.empty()) settings.ShortDateFormat = date;
    if (!clock.empty()) settings.LongTimeFormat = clock;
    ::freelocale(time);
  }
  return settings;
}

std::string FormatShortDate(const TRegionalSettings& settings, const TDateTime& value) {
  return Format(settings.ShortDateFormat, value);
}

std::string FormatLongTime(const TRegionalSettings& settings, const TDateTime& value) {
  return Format(settings.LongTimeFormat, value);
}

std::string FormatDateTime(const TRegionalSettings& settings, const TDateTime& value) {
  std::string text = FormatShortDate(settings, value);
  if (!value.IsMidnight()) text += " " + FormatLongTime(settings, value);
  return text;
}

}  // namespace pdvconf
