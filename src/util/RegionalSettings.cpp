#include "util/RegionalSettings.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string_view>
#include <utility>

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

// The locale named for a category, or empty under C or POSIX, whose
// conventions are not the shops' own.
std::string UsableLocaleName(const char* categoryVariable) {
  const std::string name = LocaleNameFor(categoryVariable);
  return IsPlainCLocale(name) ? std::string() : name;
}

// Text in a locale's character set as CP1252, or nothing when some character
// has no place in CP1252.
std::optional<std::string> LocaleTextToCp1252(std::string_view text, const char* codeset) {
  bool ascii = true;
  for (const char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return std::string(text);
  const iconv_t converter = ::iconv_open("CP1252", codeset);
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string in(text);
  std::string out(in.size() * 4 + 4, '\0');
  char* inPtr = in.data();
  char* outPtr = out.data();
  std::size_t inLeft = in.size();
  std::size_t outLeft = out.size();
  const std::size_t done = ::iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
  ::iconv_close(converter);
  if (done == static_cast<std::size_t>(-1) || inLeft != 0) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

// A locale for one category, with the character set that its texts are
// written in; closed when it goes.
class TCategoryLocale {
 public:
  TCategoryLocale(int mask, const std::string& name)
      : FLocale(name.empty() ? nullptr : ::newlocale(mask | LC_CTYPE_MASK, name.c_str(), nullptr)) {}
  ~TCategoryLocale() {
    if (FLocale != nullptr) ::freelocale(FLocale);
  }
  TCategoryLocale(const TCategoryLocale&) = delete;
  TCategoryLocale& operator=(const TCategoryLocale&) = delete;

  bool Opened() const { return FLocale != nullptr; }
  locale_t Get() const { return FLocale != nullptr ? FLocale : CLocale(); }
  const char* Codeset() const { return ::nl_langinfo_l(CODESET, Get()); }
  std::string Info(nl_item item) const { return ::nl_langinfo_l(item, Get()); }

 private:
  static locale_t CLocale() {
    static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
  }
  locale_t FLocale;
};

// A separator of the locale as one CP1252 character, or the fallback when the
// locale has none that fits in one.
char SeparatorFrom(const TCategoryLocale& locale, nl_item item, char fallback) {
  const auto text = LocaleTextToCp1252(locale.Info(item), locale.Codeset());
  return (text && text->size() == 1 && (*text)[0] != '\0') ? (*text)[0] : fallback;
}

// Day of the week (0 = Sunday) and of the year (0-based) of a civil date.
void FillWeekAndYearDay(std::tm& tm, int year, int month, int day) {
  static constexpr int KDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int m = std::clamp(month, 1, 12);
  tm.tm_yday = KDaysBefore[m - 1] + day - 1 + (leap && m > 2 ? 1 : 0);
  // Sakamoto's rule.
  static constexpr int KMonthOffset[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  const int y = m < 3 ? year - 1 : year;
  tm.tm_wday = ((y + y / 4 - y / 100 + y / 400 + KMonthOffset[m - 1] + day) % 7 + 7) % 7;
}

// The pattern written by the C library for the value, in the locale's
// character set.
std::string LocaleFormat(const std::string& pattern, const TDateTime& v, const TCategoryLocale& locale) {
  if (pattern.empty()) return {};
  std::tm tm{};
  tm.tm_year = v.Year - 1900;
  tm.tm_mon = std::clamp(v.Month, 1, 12) - 1;
  tm.tm_mday = v.Day;
  tm.tm_hour = v.Hour;
  tm.tm_min = v.Minute;
  tm.tm_sec = v.Second;
  tm.tm_isdst = 0;
  FillWeekAndYearDay(tm, v.Year, v.Month, v.Day);
  // A marker byte tells an empty result from a buffer too small.
  const std::string marked = pattern + "\x01";
  for (std::size_t size = 128; size <= 65536; size *= 4) {
    std::string out(size, '\0');
    const std::size_t length = ::strftime_l(out.data(), out.size(), marked.c_str(), &tm, locale.Get());
    if (length > 0) {
      out.resize(length - 1);
      return out;
    }
  }
  return {};
}

// Whether every date and time the pattern can write under the locale fits in
// CP1252: tried on every month, every day of the week and every hour.
bool WritableInCp1252(const std::string& pattern, const TCategoryLocale& locale) {
  for (int month = 1; month <= 12; ++month)
    for (int hour = 0; hour < 24; ++hour) {
      const TDateTime sample{2009, month, 1 + (month + hour) % 28, hour, 5, 7};
      if (!LocaleTextToCp1252(LocaleFormat(pattern, sample, locale), locale.Codeset())) return false;
    }
  return true;
}

// The locale's form without the blanks the C library pads day and hour
// numbers with (%e, %k, %l: " 7.03.2009", " 9:05:07"), which a text of the
// system never starts with.
std::string WithoutBlankPadding(const std::string& pattern) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    out += pattern[i];
    if (pattern[i] != '%' || i + 1 == pattern.size()) continue;
    const char next = pattern[i + 1];
    if (next == 'e' || next == 'k' || next == 'l') {
      out += '-';
    } else if (next == '%') {
      out += next;
      ++i;
    }
  }
  return out;
}

std::string Format(const std::string& pattern, const TDateTime& value, const std::string& localeName) {
  const TCategoryLocale locale(LC_TIME_MASK, localeName);
  const std::string text = LocaleFormat(pattern, value, locale);
  if (auto cp1252 = LocaleTextToCp1252(text, locale.Codeset())) return *cp1252;
  std::string replaced;  // a pattern set by hand with characters CP1252 lacks
  for (const char c : text) replaced += static_cast<unsigned char>(c) < 0x80 ? c : '?';
  return replaced;
}
}  // namespace

TRegionalSettings TRegionalSettings::Brazilian() {
  return {};
}

TRegionalSettings TRegionalSettings::FromEnvironment() {
  TRegionalSettings settings = Brazilian();
  const TCategoryLocale numeric(LC_NUMERIC_MASK, UsableLocaleName("LC_NUMERIC"));
  if (numeric.Opened()) {
    settings.DecimalSeparator = SeparatorFrom(numeric, RADIXCHAR, settings.DecimalSeparator);
    settings.ThousandSeparator = SeparatorFrom(numeric, THOUSEP, settings.ThousandSeparator);
  }
  const std::string timeName = UsableLocaleName("LC_TIME");
  const TCategoryLocale time(LC_TIME_MASK, timeName);
  if (time.Opened()) {
    bool localeForm = false;
    for (auto [item, pattern] :
         {std::pair{D_FMT, &settings.ShortDateFormat}, std::pair{T_FMT, &settings.LongTimeFormat}}) {
      const std::string form = time.Info(item);
      if (form.empty() || !WritableInCp1252(form, time)) continue;
      *pattern = WithoutBlankPadding(form);
      localeForm = true;
    }
    if (localeForm) settings.TimeLocale = timeName;
  }
  return settings;
}

std::string FormatShortDate(const TRegionalSettings& settings, const TDateTime& value) {
  return Format(settings.ShortDateFormat, value, settings.TimeLocale);
}

std::string FormatLongTime(const TRegionalSettings& settings, const TDateTime& value) {
  return Format(settings.LongTimeFormat, value, settings.TimeLocale);
}

std::string FormatDateTime(const TRegionalSettings& settings, const TDateTime& value) {
  std::string text = FormatShortDate(settings, value);
  if (!value.IsMidnight()) {
    text += ' ';
    text += FormatLongTime(settings, value);
  }
  return text;
}

}  // namespace pdvconf
