/*
 * Checks how a typed parameter value is normalised before it is stored: type "N" as a decimal
 * number under the regional separator, "I" as a 64-bit whole number, and any other type as typed.
 * Values too long for the column or out of range are refused with a message. It also checks the
 * account rule of "2.42" and the trimmed-or-dash form of scale settings.
 */
#include "util/ParameterRules.h"

#include <gtest/gtest.h>

#include "util/Cp1252.h"

using namespace pdvconf;

namespace {

constexpr std::size_t KValueLength = 100;  // VALOR's characters

TRegionalSettings WithSeparator(char decimal) {
  TRegionalSettings settings = TRegionalSettings::Brazilian();
  settings.DecimalSeparator = decimal;
  // The thousands separator is the other of ',' and '.', so each case runs under both conventions.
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
  // Each case is checked under both separators with the full column length of 100.
  EXPECT_EQ(ApplyParameterType(c.Tipo, c.Typed, WithSeparator(','), KValueLength), c.UnderComma);
  EXPECT_EQ(ApplyParameterType(c.Tipo, c.Typed, WithSeparator('.'), KValueLength), c.UnderPoint);
}

// Numbers keep at least two and at most four decimals, rounded: "1234,56789" gives 1234,5679 and
// "9.99999" carries to 10,00.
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
        TTypeCase{"N", "1e-999", "0,00", "0.00"}, TTypeCase{"N", "0,00005", "0,0001", "0.00"},
        TTypeCase{"N", "-2,5", "-2,50", "-2.00"}, TTypeCase{"N", "1234567,125", "1234567,125", "1234567.00"},
        // Every digit typed is kept: no binary double in between.
        TTypeCase{"N", "12345678901234567890", "12345678901234567890,00", "12345678901234567890.00"},
        TTypeCase{"N", "0,1", "0,10", "0.00"},
        TTypeCase{"N", "9999999999999999,99995", "10000000000000000,00", "9999999999999999.00"},
        TTypeCase{"N", "1e20", "100000000000000000000,00", "100000000000000000000.00"},
        // Whole numbers: the leading digits after blanks and a sign.
        TTypeCase{"I", "12.7", "12", "12"}, TTypeCase{"I", "abc", "0", "0"},
        TTypeCase{"I", "  -42x", "-42", "-42"}, TTypeCase{"I", "+7", "7", "7"}, TTypeCase{"I", "", "0", "0"},
        TTypeCase{"I", "-0", "0", "0"}, TTypeCase{"I", "007", "7", "7"},
        TTypeCase{"I", "9223372036854775807", "9223372036854775807", "9223372036854775807"},
        TTypeCase{"I", "-9223372036854775808", "-9223372036854775808", "-9223372036854775808"},
        // Any other type, and a type in lower case: as typed.
        TTypeCase{"T", " 1,5 ", " 1,5 ", " 1,5 "}, TTypeCase{"n", "abc", "abc", "abc"},
        TTypeCase{"", "COM12", "COM12", "COM12"}));

// Values over the column length or outside the 64-bit range throw EParameterValue rather than
// being cut.
TEST(TypeRules, AValueItsTypeCannotStoreIsRefusedWithAMessage) {
  const struct {
    const char* Tipo;
    std::string Typed;
    const char* Says;
  } cases[] = {
      {"N", std::string(98, '9'), "comporta no máximo 100 caracteres"},  // 98 digits and ",00"
      {"N", "1e999", "comporta no máximo 100 caracteres"},
      {"N", "1e999999999999999999999", "comporta no máximo 100 caracteres"},
      {"N", "-" + std::string(97, '9'), "comporta no máximo 100 caracteres"},
      {"I", "9223372036854775808", "fora do intervalo"},
      {"I", "-9223372036854775809", "fora do intervalo"},
      {"I", "99999999999999999999 vias", "fora do intervalo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Tipo) + " " + c.Typed.substr(0, 30));
    try {
      ApplyParameterType(c.Tipo, c.Typed, WithSeparator(','), KValueLength);
      ADD_FAILURE() << "stored";
    } catch (const EParameterValue& e) {
      // Messages are in CP-1252, so the expected text is converted before searching.
      EXPECT_NE(std::string(e.what()).find(Utf8ToCp1252(c.Says)), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("Nada foi gravado."), std::string::npos) << e.what();
    }
  }
  // The longest number the column holds is kept whole.
  EXPECT_EQ(ApplyParameterType("N", std::string(97, '9'), WithSeparator(','), KValueLength),
            std::string(97, '9') + ",00");
  // A column of one character cannot hold "42", so even a valid whole number is refused.
  EXPECT_THROW(ApplyParameterType("I", "42", WithSeparator(','), 1), EParameterValue);
}

TEST(AccountRule, AcceptsTheThreeNamesInAnyCaseAndReplacesTheRest) {
  // Only "2.42" has the rule: the names "Mesa", "Conta" and "Conta de Cliente" in any case pass;
  // anything else, even with a leading blank or empty, becomes "Conta de Cliente".
  EXPECT_EQ(ApplyAccountRule("2.42", "Mesa"), "Mesa");
  EXPECT_EQ(ApplyAccountRule("2.42", "conta de cliente"), "conta de cliente");
  EXPECT_EQ(ApplyAccountRule("2.42", "CONTA"), "CONTA");
  EXPECT_EQ(ApplyAccountRule("2.42", "Balcão"_cp), "Conta de Cliente");
  EXPECT_EQ(ApplyAccountRule("2.42", " mesa"), "Conta de Cliente");
  EXPECT_EQ(ApplyAccountRule("2.42", ""), "Conta de Cliente");
  // The parameter number must match exactly: "2.420" and other numbers keep the value as typed.
  EXPECT_EQ(ApplyAccountRule("2.420", "Balcão"_cp), "Balcão"_cp);
  EXPECT_EQ(ApplyAccountRule("2.44", "x"), "x");
}

TEST(ScaleSetting, TrimmedTextOrADash) {
  // Blanks, tabs, CR and LF around the value are trimmed, and a value empty after trimming becomes
  // "-".
  EXPECT_EQ(ScaleSettingValue(" COM2\t"), "COM2");
  EXPECT_EQ(ScaleSettingValue("s1,5"), "s1,5");
  EXPECT_EQ(ScaleSettingValue(""), "-");
  EXPECT_EQ(ScaleSettingValue(" \r\n"), "-");
}
