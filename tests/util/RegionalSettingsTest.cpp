/*
 * Checks how TRegionalSettings turns date and time parts into text, and how FromEnvironment builds
 * the settings from the process locale. Each test changes the locale only for the life of a
 * TLocaleEnvironment. Cases whose locale is not installed are skipped or passed over, so a bare
 * system still runs the Brazilian and directive checks. The expected strings show that strftime
 * directives in the format fields keep their C-library meaning, and that a date whose time parts
 * are all zero prints as the short date alone.
 */
#include "util/RegionalSettings.h"

#include <gtest/gtest.h>

#include "support/ProcessLocale.h"

using namespace pdvconf;

using test::LocaleInstalled;
using test::TLocaleEnvironment;

TEST(RegionalSettings, DateAndTimeFollowTheSettings) {
  const auto br = TRegionalSettings::Brazilian();
  // Midnight with no other time part gives only the short date; the next lines show that any
  // non-zero time part brings back the full time.
  EXPECT_EQ(FormatDateTime(br, {2009, 3, 7, 0, 0, 0}), "07/03/2009");
  EXPECT_EQ(FormatDateTime(br, {2009, 3, 7, 14, 5, 9}), "07/03/2009 14:05:09");
  EXPECT_EQ(FormatDateTime(br, {2009, 3, 7, 0, 0, 1}), "07/03/2009 00:00:01");
  // The seventh field is not printed, yet because it is non-zero the time still shows as
  // "00:00:00".
  EXPECT_EQ(FormatDateTime(br, {2009, 3, 7, 0, 0, 0, 5}), "07/03/2009 00:00:00");

  // Copying the Brazilian settings and changing only the format strings isolates the formats; %r
  // is the 12-hour clock, so 14:05:09 becomes 02:05:09 PM.
  TRegionalSettings us = br;
  us.ShortDateFormat = "%m/%d/%y";
  us.LongTimeFormat = "%r";
  EXPECT_EQ(FormatDateTime(us, {2009, 3, 7, 14, 5, 9}), "03/07/09 02:05:09 PM");
  us.ShortDateFormat = "%F";
  EXPECT_EQ(FormatShortDate(us, {2009, 12, 31, 0, 0, 0}), "2009-12-31");
}

TEST(RegionalSettings, BrazilianUnderTheCLocale) {
  // The C and POSIX locales, and a name that is not installed, all bring no regional data, so
  // FromEnvironment must give exactly the Brazilian settings.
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

// One row per locale, with the expected short date of 7 March 2009 and the long times at 09:05:07
// and 14:05:07; null times mark a row whose time is not checked.
struct TLocaleForms {
  const char* Locale;
  const char* Date;       // 2009-03-07
  const char* Morning;    // 09:05:07
  const char* Afternoon;  // 14:05:07
};

// Every directive the C library gives has its meaning, the result is CP1252,
// and a form that CP1252 cannot write is the Brazilian one.
TEST(RegionalSettings, TheLocaleFormsAsTheCLibraryWritesThemInCp1252) {
  const TLocaleForms cases[] = {
      {"bg_BG.UTF-8", "7.03.2009", "9:05:07", "14:05:07"},  // %e and %k, unpadded
      {"bg_BG", "7.03.2009", "9:05:07", "14:05:07"},        // the same in CP1251
      {"en_US.UTF-8", "03/07/2009", "09:05:07 AM", "02:05:07 PM"},
      {"en_HK.UTF-8", "Saturday, March 07, 2009", nullptr, nullptr},  // names of the locale
      {"ja_JP.UTF-8", "07/03/2009", "09:05:07", "14:05:07"},          // 年月日, 時分秒: Brazilian
      {"ja_JP.eucjp", "07/03/2009", "09:05:07", "14:05:07"},
      {"el_GR.UTF-8", "07/03/2009", "09:05:07", "14:05:07"},  // %r with Greek AM/PM: Brazilian time
      {"ar_SA.UTF-8", "07/03/2009", "9:05:07", "14:05:07"},   // Arabic names: Brazilian date
      {"th_TH.UTF-8", "07/03/2552", "09:05:07", "14:05:07"},  // %Ey: the year of the Buddhist era
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Locale);
    if (!LocaleInstalled(c.Locale)) continue;
    TLocaleEnvironment environment(c.Locale);
    const auto settings = TRegionalSettings::FromEnvironment();
    EXPECT_EQ(FormatShortDate(settings, {2009, 3, 7, 0, 0, 0}), c.Date);
    // Rows with a null morning time check only the date.
    if (c.Morning == nullptr) continue;  // the form names the time zone
    EXPECT_EQ(FormatLongTime(settings, {2009, 3, 7, 9, 5, 7}), c.Morning);
    EXPECT_EQ(FormatLongTime(settings, {2009, 3, 7, 14, 5, 7}), c.Afternoon);
  }
}

TEST(RegionalSettings, SeparatorsOfALocaleInAnotherCharacterSet) {
  if (!LocaleInstalled("fr_FR")) GTEST_SKIP() << "fr_FR is not installed";
  TLocaleEnvironment environment("fr_FR");  // ISO-8859-1: the thousands separator is a no-break space
  const auto settings = TRegionalSettings::FromEnvironment();
  EXPECT_EQ(settings.DecimalSeparator, ',');
  EXPECT_EQ(settings.ThousandSeparator, '\xA0');
}

TEST(RegionalSettings, EveryDirectiveOfTheCLibrary) {
  TRegionalSettings settings = TRegionalSettings::Brazilian();
  // Each directive is expanded for Saturday 7 March 2009; for example, %j is day 066 (31 + 28 +
  // 7), and %e pads the 7 with a space.
  settings.ShortDateFormat = "%a %A %b %B %C %D %e %F %g %G %h %j %u %U %V %w %W %y %%";
  EXPECT_EQ(FormatShortDate(settings, {2009, 3, 7, 0, 0, 0}),
            "Sat Saturday Mar March 20 03/07/09  7 2009-03-07 09 2009 Mar 066 6 09 10 6 09 09 %");
  // Flags and modifiers are accepted: %-H drops the zero of 9, %_M pads 5 with a space, and %OS
  // and %EY print as %S and %Y would.
  settings.LongTimeFormat = "%k|%l|%I|%p|%P|%R|%T|%r|%-H|%_M|%OS|%EY";
  EXPECT_EQ(FormatLongTime(settings, {2009, 3, 7, 9, 5, 7}),
            " 9| 9|09|AM|am|09:05|09:05:07|09:05:07 AM|9| 5|07|2009");
}
