/*
 * Checks the text helpers behind scale replies. Copy and Pos count characters from 1 and treat
 * out-of-range arguments as empty. The decimal rule turns a reply into a weight or a negative
 * code. Error letters map to weight codes, and model names round-trip through their short names.
 */
#include "scale/ScaleText.h"

#include <gtest/gtest.h>

#include "scale/BalancaModelo.h"
#include "scale/DecimalRule.h"
#include "scale/WeightResult.h"
#include "util/AsciiCase.h"

using namespace pdvconf;

TEST(ScaleText, CopyClampsItsRange) {
  // Copy takes Count characters starting at the 1-based Index: from the third character of
  // "abcdef", two characters give "cd".
  EXPECT_EQ(Copy("abcdef", 3, 2), "cd");
  EXPECT_EQ(Copy("abcdef", -2, 1), "a");  // an index below 1 counts as 1
  EXPECT_EQ(Copy("abcdef", 0, 2), "ab");
  EXPECT_EQ(Copy("abcdef", 5, 100), "ef");
  EXPECT_EQ(Copy("abcdef", 7, 1), "");
  EXPECT_EQ(Copy("abcdef", 2, -1), "");
  EXPECT_EQ(Copy("", 1, 1), "");
}

TEST(ScaleText, Pos) {
  EXPECT_EQ(Pos("PESO", "xPESO"), 2);
  // Pos returns the 1-based position of the first match: "g" is the eighth character of "1,250
  // kg". 0 means not found, and an empty needle is never found.
  EXPECT_EQ(Pos("g", "1,250 kg"), 8);
  EXPECT_EQ(Pos("z", "abc"), 0);
  EXPECT_EQ(Pos("", "abc"), 0);
}

// An empty Expected means the rule must refuse the text.
struct TDecimalCase {
  const char* Text;
  int Divisor;
  std::optional<double> Expected;
};

class DecimalRule : public ::testing::TestWithParam<TDecimalCase> {};

TEST_P(DecimalRule, ConvertsOrFails) {
  const auto& c = GetParam();
  const auto value = ApplyDecimalRule(c.Text, c.Divisor);
  // Presence is compared first, so a refusal is never compared as a number.
  ASSERT_EQ(value.has_value(), c.Expected.has_value()) << c.Text;
  if (value) {
    EXPECT_DOUBLE_EQ(*value, *c.Expected) << c.Text;
  }
}

// Text read as a whole number is divided by the divisor: "01500" / 1000 = 1.5, "001250" / 100 =
// 12.5, and "$10" = 16 / 1000 = 0.016. Text with a decimal mark is taken as written: "1,250" gives
// 1.25 and "1,5e1" gives 15.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecimalRule,
    ::testing::Values(TDecimalCase{"01500", 1000, 1.5}, TDecimalCase{"1,250", 1000, 1.25},
                      TDecimalCase{"1.250", 1000, 1.25}, TDecimalCase{"001250", 100, 12.5},
                      TDecimalCase{" 1,250 ", 1000, 1.25},  // the real conversion takes spaces around
                      TDecimalCase{"  01500", 1000, 1.5},   // the whole one only in front
                      TDecimalCase{"01500 ", 1000, std::nullopt},
                      // A number below zero is a negative weight, never a weight or another code.
                      TDecimalCase{"-500", 1000, KWeightNegative},
                      TDecimalCase{"-1000", 1000, KWeightNegative},
                      TDecimalCase{"-9000", 1000, KWeightNegative},
                      TDecimalCase{"-0,5", 1000, KWeightNegative}, TDecimalCase{"$10", 1000, 0.016},
                      TDecimalCase{"1.250,5", 1000, std::nullopt}, TDecimalCase{"", 1000, std::nullopt},
                      TDecimalCase{"IIIII", 1000, std::nullopt}, TDecimalCase{"1,5e1", 1000, 15.0}));

TEST(ErrorLetters, OnlyTheHonouredLettersGiveTheirCode) {
  // The second argument lists the letters that are honoured. S is missing from "IN", so "SSSSS"
  // gives KWeightNone. An empty reply counts as failed, not as none.
  EXPECT_EQ(ErrorLetterCode("IIIII", "INS"), KWeightUnstable);
  EXPECT_EQ(ErrorLetterCode("NNNNN", "INS"), KWeightNegative);
  EXPECT_EQ(ErrorLetterCode("SSSSS", "INS"), KWeightOverload);
  EXPECT_EQ(ErrorLetterCode("SSSSS", "IN"), KWeightNone);
  EXPECT_EQ(ErrorLetterCode("xyz", "INS"), KWeightNone);
  EXPECT_EQ(ErrorLetterCode("i", "INS"), KWeightNone);  // upper case only
  EXPECT_EQ(ErrorLetterCode("", "INS"), KWeightFailed);
}

TEST(BalancaModelo, NamesRoundTrip) {
  // Casting 0 to 7 covers eight consecutive models. The upper-case round trip shows that
  // ModelByName ignores case.
  for (int i = 0; i <= 7; ++i) {
    const auto modelo = static_cast<TBalancaModelo>(i);
    EXPECT_EQ(ModelByName(ModelShortName(modelo)), modelo);
    EXPECT_EQ(ModelByName(UpperAscii(ModelShortName(modelo))), modelo);
  }
  EXPECT_EQ(NomeEnumModelo(balToledo2180), "balToledo2180");
  EXPECT_FALSE(ModelByName("Toledo 2180"));
  EXPECT_FALSE(ModelByName(""));
}
