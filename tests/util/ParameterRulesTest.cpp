#include "util/ParameterRules.h"

#include <gtest/gtest.h>

#include "util/Cp1252.h"

using namespace pdvconf;

namespace {

TRegionalSettings WithSeparator(char decimal) {
  TRegionalSettings settings = TRegionalSettings::Brazilian();
  settings.DecimalSeparator = decimal;
  settings.ThousandSeparator = decimal == ',' ? '.' : ',';
  return settings;
}

struct TTypeCase {
  const char* Tipo;
  const char* Typed;
  const char* UnderComma;
  const char* UnderPoint;
};

class TypeRules : public testing::TestWithParam<TTypeCase> {};

}  // namespace

TEST_P(TypeRules, StoreTheNormalisedValue) {
  const TTypeCase& c = GetParam();
  EXPECT_EQ(ApplyParameterType(c.Tipo, c.Typed, WithSeparator(',')), c.UnderComma);
  EXPECT_EQ(ApplyParameterType(c.Tipo, c.Typed, WithSeparator('.')), c.UnderPoint);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypeRules,
    testing::Values(
        // Numbers: the regional separator, then "." as far as it reads.
        TTypeCase{"N", "1,5", "1,50", "1.00"}, TTypeCase{"N", "1.5", "1,50", "1.50"},
        TTypeCase{"N", "abc", "0,00", "0.00"}, TTypeCase{"N", "", "0,00", "0.00"},
        TTypeCase{"N", "1234,56789", "1234,5679", "1234.00"},
        TTypeCase{"N", "1234.56789", "1234,5679", "1234.5679"}, TTypeCase{"N", " 12,3 ", "12,30", "12.00"},
        TTypeCase{"N", "-0,25", "-0,25", "0.00"}, TTypeCase{"N", "-0.00001", "0,00", "0.00"},
        TTypeCase{"N", "1.00005", "1,0001", "1.0001"}, TTypeCase{"N", "9.99999", "10,00", "10.00"},
        TTypeCase{"N", "1.234,56", "1,234", "1.234"}, TTypeCase{"N", "2e3", "2000,00", "2000.00"},
        TTypeCase{"N", ",5", "0,50", "0.00"}, TTypeCase{"N", "10%", "10,00", "10.00"},
        TTypeCase{"N", "1e999", "0,00", "0.00"},
        // Whole numbers: the leading digits after blanks and a sign.
        TTypeCase{"I", "12.7", "12", "12"}, TTypeCase{"I", "abc", "0", "0"},
        TTypeCase{"I", "  -42x", "-42", "-42"}, TTypeCase{"I", "+7", "7", "7"}, TTypeCase{"I", "", "0", "0"},
        // Any other type, and a type in lower case: as typed.
        TTypeCase{"T", " 1,5 ", " 1,5 ", " 1,5 "}, TTypeCase{"n", "abc", "abc", "abc"},
        TTypeCase{"", "COM12", "COM12", "COM12"}));

TEST(TypeRules, NumbersKeepFourDecimalsAtMostAndNoThousandsSeparator) {
  const auto comma = WithSeparator(',');
  EXPECT_EQ(FormatParameterNumber(1234567.125, comma), "1234567,125");
  EXPECT_EQ(FormatParameterNumber(0.00005, comma), "0,0001");
  EXPECT_EQ(FormatParameterNumber(-2.5, comma), "-2,50");
  EXPECT_EQ(FormatParameterNumber(1e20, comma), "100000000000000000000,00");
}

TEST(AccountRule, AcceptsTheThreeNamesInAnyCaseAndReplacesTheRest) {
  EXPECT_EQ(ApplyAccountRule("2.42", "Mesa"), "Mesa");
  EXPECT_EQ(ApplyAccountRule("2.42", "conta de cliente"), "conta de cliente");
  EXPECT_EQ(ApplyAccountRule("2.42", "CONTA"), "CONTA");
  EXPECT_EQ(ApplyAccountRule("2.42", "Balcão"_cp), "Conta de Cliente");
  EXPECT_EQ(ApplyAccountRule("2.42", " mesa"), "Conta de Cliente");
  EXPECT_EQ(ApplyAccountRule("2.42", ""), "Conta de Cliente");
  EXPECT_EQ(ApplyAccountRule("2.420", "Balcão"_cp), "Balcão"_cp);
  EXPECT_EQ(ApplyAccountRule("2.44", "x"), "x");
}

TEST(ScaleSetting, TrimmedTextOrADash) {
  EXPECT_EQ(ScaleSettingValue(" COM2\t"), "COM2");
  EXPECT_EQ(ScaleSettingValue("s1,5"), "s1,5");
  EXPECT_EQ(ScaleSettingValue(""), "-");
  EXPECT_EQ(ScaleSettingValue(" \r\n"), "-");
}
