// The rules by which the scale test window shows readings and totals.

#include <gtest/gtest.h>

#include <cerrno>
#include <limits>

#include "scale/test/ArredondaInteiro.h"
#include "scale/test/CamposModelo.h"
#include "scale/test/IntegerText.h"
#include "scale/test/NumberPicture.h"
#include "scale/test/PortAccessHint.h"
#include "scale/test/TotalBruto.h"
#include "serial/blocking/BlockingSerial.h"
#include "serial/eventport/EventSerialErrors.h"
#include "util/Cp1252.h"

namespace pdvconf {
namespace {

// Each case sets both separators, so every picture is checked under the comma form and under the
// point form.
TRegionalSettings Separators(char decimal, char thousands) {
  TRegionalSettings settings;
  settings.DecimalSeparator = decimal;
  settings.ThousandSeparator = thousands;
  return settings;
}

TEST(FormatPicture, PicturesUnderBothSeparators) {
  struct TCase {
    double Value;
    const char* Picture;
    const char* Comma;  // decimal ",", thousands "."
    const char* Point;  // decimal ".", thousands ","
  };
  // The number of characters after the point in a picture fixes the decimal places, and "#,##0"
  // groups the digits in threes. Rounding is half away from zero on the shortest decimal form:
  // 1.005 gives 1.01, and 999.995 carries into a new group as 1.000,00. A negative value that
  // rounds to zero loses its minus sign.
  const TCase cases[] = {
      {1.5, "##0.000", "1,500", "1.500"},
      {1.5, "##0.", "2", "2"},  // no places: rounded, no separator
      {2.5, "##0.", "3", "3"},  // halves away from zero
      {0, "##0.000", "0,000", "0.000"},
      {0.0004, "##0.000", "0,000", "0.000"},
      {1234567.891, "#,##0.00", "1.234.567,89", "1,234,567.89"},
      {999.995, "#,##0.00", "1.000,00", "1,000.00"},  // the carry crosses a group
      {1.005, "#,##0.00", "1,01", "1.01"},            // its shortest decimal form is what counts
      {0.05, "#,##0.0", "0,1", "0.1"},
      {12, "#,##0.", "12", "12"},
      {-1.25, "#,##0.0", "-1,3", "-1.3"},
      {-0.0001, "##0.00", "0,00", "0.00"},  // no minus zero
      {1e20, "#,##0.", "100.000.000.000.000.000.000", "100,000,000,000,000,000,000"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(FormatPicture(c.Value, c.Picture, Separators(',', '.')), c.Comma) << c.Value << " " << c.Picture;
    EXPECT_EQ(FormatPicture(c.Value, c.Picture, Separators('.', ',')), c.Point) << c.Value << " " << c.Picture;
  }
  // NaN prints as "NAN" whatever the separators, so default settings are enough here.
  EXPECT_EQ(FormatPicture(std::numeric_limits<double>::quiet_NaN(), "##0.00", {}), "NAN");
}

TEST(ArredondaInteiro, HalvesAwayFromZeroAfterNinePlaces) {
  // Values are first rounded to nine places, so 2.4999999999 counts as 2.5 and then rounds away
  // from zero to 3. 1e30 does not fit and saturates to the int64 maximum.
  const std::pair<double, std::int64_t> cases[] = {
      {2.5, 3},
      {-2.5, -3},
      {2.4999999999, 3},  // counts as 2.5 at nine places
      {2.49, 2},
      {-2.49, -2},
      {-0.5, -1},
      {0.4, 0},
      {7, 7},
      {-2147483648.0, -2147483648LL},
      {1e30, std::numeric_limits<std::int64_t>::max()},
  };
  for (const auto& [x, expected] : cases) EXPECT_EQ(ArredondaInteiro(x), expected) << x;
}

TEST(IntegerFromText, NumbersAndTheConversionErrorThatNamesTheText) {
  EXPECT_EQ(IntegerFromText("20"), 20);
  EXPECT_EQ(IntegerFromText("  -3"), -3);
  EXPECT_EQ(IntegerFromText("$FF"), 255);
  // Each text must be refused with EConvertError, whose message quotes the text exactly as it was
  // given. A trailing space, a decimal point and 2147483648 (one past the int32 maximum) all count
  // as invalid.
  for (const char* bad : {"", "abc", "2 ", "1.5", "2147483648"}) {
    try {
      IntegerFromText(bad);
      ADD_FAILURE() << bad;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.what(), "'" + std::string(bad) + "' não é um valor inteiro válido"_cp);
    }
  }
}

TEST(CamposModelo, AFieldSpansFromTheFirstToTheLastLetter) {
  // Positions count from 1. The field runs from the first P at 3 to the last P at 6, including the
  // dash between them.
  const TCampoModelo peso = CampoDoModelo("--PP-P--VV", 'P');
  EXPECT_EQ(peso.Inicio, 3);
  EXPECT_EQ(peso.Fim, 6);
  EXPECT_FALSE(CampoDoModelo("PPPP", 'V').Presente());
  // CopiaTexto treats an index below 1 as 1, clips a count that runs past the end, and returns
  // empty for a start past the end or a negative count.
  EXPECT_EQ(CopiaTexto("abcdef", 0, 2), "ab");
  EXPECT_EQ(CopiaTexto("abcdef", 5, 10), "ef");
  EXPECT_EQ(CopiaTexto("abcdef", 7, 1), "");
  EXPECT_EQ(CopiaTexto("abcdef", 2, -1), "");
}

TEST(TotalBruto, WeightTimesValueRoundedHalfToEven) {
  // The weight is read from characters 1 to 5 and the value from 6 to 10. 01500 is 1.5 with three
  // places and 00250 is 2.50, so the total is 375, and any characters after 10 play no part.
  const TCamposBrutos campos{1, 5, 6, 10};
  EXPECT_EQ(TotalBruto("0150000250xxxxxxxxxx", campos), 375);  // 1.5 kg at 2.50
  // 0.5 kg at 0.01: a total of exactly 0.5, to 0; 1.5 to 2; 2.5 to 2; 2.6 to 3.
  EXPECT_EQ(TotalBruto("0050000001", campos), 0);
  EXPECT_EQ(TotalBruto("0150000001", campos), 2);
  EXPECT_EQ(TotalBruto("0250000001", campos), 2);
  EXPECT_EQ(TotalBruto("0260000001", campos), 3);
  EXPECT_EQ(TotalBruto("-015000250", campos), -38) << "-0.15 kg at 2.50: -37.5, to the even -38";
  try {
    // "AB500" cannot be read as a whole number, so TotalBruto throws. MensagemFalhaTotal adds the
    // four field bounds after the conversion message, separated by slashes.
    TotalBruto("AB5000025012345", campos);
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_EQ(MensagemFalhaTotal(e.what(), campos), "'AB500' não é um valor inteiro válido/1/5/6/10"_cp);
  }
}

TEST(PortAccessHint, OnlyARefusedLineGetsTheDialoutLine) {
  const ESerialError refused(EACCES, "Permission denied");
  const ESerialError missing(ENOENT, "No such file or directory");
  // EACCES adds the dialout line after the port's own message, and so does the event port's error
  // carrying EACCES. ENOENT returns the port's message alone.
  const EEventSerialExt refusedEvent(1, EACCES, "/dev/ttyS0");
  EXPECT_NE(PortOpenFailureText(refused).find("dialout"), std::string::npos);
  EXPECT_EQ(PortOpenFailureText(refused).rfind(refused.what(), 0), 0u)
      << "the port's own message comes first";
  EXPECT_NE(PortOpenFailureText(refusedEvent).find("dialout"), std::string::npos);
  EXPECT_EQ(PortOpenFailureText(missing), missing.what());
}

}  // namespace
}  // namespace pdvconf
