#include "util/RegionalSettings.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <cstdlib>

using namespace pdvconf;

namespace {
// Sets the locale variables for one test and restores them afterwards.
class TLocaleEnvironment {
 public:
  explicit TLocaleEnvironment(const char* lang) {
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LC_TIME", "LANG"}) {
      const char* value = std::getenv(name);
      FSaved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(name);
    }
    ::setenv("LANG", lang, 1);
  }
  ~TLocaleEnvironment() {
    for (const auto& [name, value] : FSaved)
      value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> FSaved;
};

bool LocaleInstalled(const char* name) {
  locale_t locale = ::newlocale(LC_ALL_MASK, name, nullptr);
  if (locale) ::freelocale(locale);
  return locale != nullptr;
}
}  // namespace

TEST(RegionalSettings, DateAndTimeFollowTheSettings) {
  const auto br = TRegionalSettings::Brazilian();
  EXPECT_EQ(FormatDateTime(br, {2009, 3, 7, 0, 0, 0}), "07/03/2009");
  EXPECT_EQ(FormatDateTime(br, {2009, 3, 7, 14, 5, 9}), "07/03/2009 14:05:09");
  EXPECT_EQ(FormatDateTime(br, {2009, 3, 7, 0, 0, 1}), "07/03/2009 00:00:01");
  EXPECT_EQ(FormatDateTime(br, {2009, 3, 7, 0, 0, 0, 5}), "07/03/2009 00:00:00");

  TRegionalSettings us = br;
  us.ShortDateFormat = "%m/%d/%y";
  us.LongTimeFormat = "%r";
  EXPECT_EQ(FormatDateTime(us, {2009, 3, 7, 14, 5, 9}), "03/07/09 02:05:09 PM");
  us.ShortDateFormat = "%F";
  EXPECT_EQ(FormatShortDate(us, {2009, 12, 31, 0, 0, 0}), "2009-12-31");
}

TEST(RegionalSettings, BrazilianUnderTheCLocale) {
  for (const char* name : {"C", "POSIX", "C.UTF-8", "xx_NOWHERE.UTF-8"}) {
    TLocaleEnvironment environment(name);
    EXPECT_EQ(TRegionalSettings::FromEnvironment(), TRegionalSettings::Brazilian()) << name;
  }
}

TEST(RegionalSettings, TakenFromAnInstalledLocale) {
  if (!LocaleInstalled("de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  TLocaleEnvironment environment("de_DE.UTF-8");
  const auto settings = TRegionalSettings::FromEnvironment();
  EXPECT_EQ(settings.DecimalSeparator, ',');
  EXPECT_EQ(settings.ThousandSeparator, '.');
  EXPECT_EQ(FormatShortDate(settings, {2009, 3, 7, 0, 0, 0}), "07.03.2009");
}
