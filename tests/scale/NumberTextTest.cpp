/*
 * Checks the two text-to-number conversions used on scale replies. The whole-number one takes an
 * optional sign, leading spaces only, decimal digits with leading zeros, and hexadecimal written
 * with a dollar sign or 0x, all within the signed 32-bit range. The real one takes spaces on both
 * sides, a point as decimal mark and an exponent. Both return an empty optional when they refuse
 * the text, so each test checks presence before it reads the value. The last test shows that
 * neither conversion follows the process locale.
 */
#include "scale/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

TEST(WholeFromText, AcceptsTheFormsOfAWholeNumber) {
  // The lowest value is written as -2147483647 - 1 because the literal 2147483648 alone does not
  // fit an int. "01500" stays decimal and gives 1500.
  const std::pair<const char*, std::int32_t> good[] = {{"0", 0},
                                                       {"01500", 1500},
                                                       {"   42", 42},
                                                       {"+7", 7},
                                                       {"-12", -12},
                                                       {"$ff", 255},
                                                       {"0x1A", 26},
                                                       {"-$10", -16},
                                                       {"2147483647", 2147483647},
                                                       {"-2147483648", -2147483647 - 1},
                                                       {"0X7fffffff", 2147483647}};
  for (const auto& [text, value] : good) {
    const auto parsed = pdvconf::WholeFromText(text);
    // ASSERT ends this case before the empty optional could be dereferenced on the next line.
    ASSERT_TRUE(parsed) << text;
    EXPECT_EQ(*parsed, value) << text;
  }
}

TEST(WholeFromText, RefusesEverythingElse) {
  // Spaces are refused after the digits but accepted before them, and a tab is refused in either
  // place. "$100000000" is one hex digit past 32 bits. "1e3" is refused here even though the real
  // conversion accepts it.
  for (const char* text : {"", " ", "-", "$", "0x", "12 ", "1.5", "1,5", "\t5", "12a", "2147483648",
                           "-2147483649", "$100000000", "1e3", "++1", "- 1"})
    EXPECT_FALSE(pdvconf::WholeFromText(text)) << '"' << text << '"';
}

TEST(RealFromText, AcceptsTheFormsOfARealNumber) {
  // "1e-400" underflows to 0 and is accepted, while "1e400" overflows and is in the refusal list
  // below.
  const std::pair<const char*, double> good[] = {
      {"1.25", 1.25},     {" 1.25 ", 1.25}, {"-0.5", -0.5},    {"+3", 3.0},  {"12.", 12.0},  {".5", 0.5},
      {"00123.4", 123.4}, {"1e3", 1000},    {"1.5E-2", 0.015}, {"2e+1", 20}, {"1e-400", 0.0}};
  for (const auto& [text, value] : good) {
    const auto parsed = pdvconf::RealFromText(text);
    ASSERT_TRUE(parsed) << text;
    EXPECT_DOUBLE_EQ(*parsed, value) << text;
  }
}

TEST(RealFromText, RefusesEverythingElse) {
  for (const char* text : {"", "  ", ".", "-", "1.2.3", "1,25", "1e", "1e+", "inf", "nan", "0x1p3", "1 2",
                           "12kg", "1e400", "\t1"})
    EXPECT_FALSE(pdvconf::RealFromText(text)) << '"' << text << '"';
}

// The conversions must give the same weights whatever the process locale says
// about numbers (pt_BR and de_DE write "1,5", C writes "1.5").
TEST(NumberText, DoesNotDependOnTheProcessLocale) {
  // A null name only queries the locale. The returned text can be overwritten by the next
  // setlocale call, so it is copied into restore before the loop changes the locale.
  const char* saved = std::setlocale(LC_ALL, nullptr);
  const std::string restore = saved ? saved : "C";
  int tried = 0;
  for (const char* name : {"pt_BR.UTF-8", "de_DE.UTF-8", "C"}) {
    // Locales that are not installed are skipped. "C" always exists, so tried reaches at least 1.
    if (!std::setlocale(LC_ALL, name)) continue;
    ++tried;
    EXPECT_DOUBLE_EQ(pdvconf::RealFromText("1.25").value_or(NAN), 1.25) << name;
    EXPECT_FALSE(pdvconf::RealFromText("1,25")) << name;
    EXPECT_EQ(pdvconf::WholeFromText("01500").value_or(-1), 1500) << name;
  }
  // Putting the saved locale back lets the tests that follow run under the locale the process
  // started with.
  std::setlocale(LC_ALL, restore.c_str());
  EXPECT_GE(tried, 1);
}
