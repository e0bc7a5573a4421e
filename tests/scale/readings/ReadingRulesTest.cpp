// The number rules by which the scale test window shows readings and totals:
// pictures, rounding, whole numbers typed as text, the field template, the
// raw total, and the hint after a port's failure.

#include <grp.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <limits>

#include "scale/readings/ArredondaInteiro.h"
#include "scale/readings/IntegerText.h"
#include "scale/readings/ModelFields.h"
#include "scale/readings/NumberPicture.h"
#include "scale/readings/PortAccessHint.h"
#include "scale/readings/RawTotal.h"
#include "serial/blocking/BlockingSerial.h"
#include "serial/eventport/EventSerialErrors.h"
#include "util/Cp1252.h"

namespace pdvconf {
namespace {

// Both separators are set freely, so each picture can be checked under the comma form and under
// the point form.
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
  // "##0." has no decimal places, so it rounds half away from zero (2.5 gives 3). 999.995 rounds
  // up to 1000.00 and so gains a thousands group. 1.005 is stored in binary just below 1.005, yet
  // it gives 1.01 because its shortest decimal form is what gets rounded.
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
    EXPECT_EQ(FormatPicture(c.Value, c.Picture, Separators(',', '.')), c.Comma)
        << c.Value << " " << c.Picture;
    EXPECT_EQ(FormatPicture(c.Value, c.Picture, Separators('.', ',')), c.Point)
        << c.Value << " " << c.Picture;
  }
  // NaN prints as "NAN" whatever the separators, so default settings are enough here.
  EXPECT_EQ(FormatPicture(std::numeric_limits<double>::quiet_NaN(), "##0.00", {}), "NAN");
}

TEST(ArredondaInteiro, HalvesAwayFromZeroAfterNinePlaces) {
  // The value is first rounded to nine places and then halved away from zero: 2.4999999999 becomes
  // 2.500000000 and then 3. Values beyond the int64 range saturate to its maximum.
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
  // Every refused text must throw EConvertError whose message quotes the text inside the
  // Portuguese sentence. That covers the empty text, a trailing space, a decimal point and one
  // past the int32 maximum.
  for (const char* bad : {"", "abc", "2 ", "1.5", "2147483648"}) {
    try {
      IntegerFromText(bad);
      ADD_FAILURE() << bad;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.what(), "'" + std::string(bad) + "' não é um valor inteiro válido"_cp);
    }
  }
}

TEST(ModelFields, AFieldSpansFromTheFirstToTheLastLetter) {
  // Positions count from 1. P appears at 3, 4 and 6, so the field spans 3 to 6, including the dash
  // at 5.
  const TModelField weight = FieldOfModel("--PP-P--VV", 'P');
  EXPECT_EQ(weight.Start, 3);
  EXPECT_EQ(weight.End, 6);
  EXPECT_FALSE(FieldOfModel("PPPP", 'V').Present());
  // Only upper-case P and V mark fields, so lower-case letters leave the field absent.
  EXPECT_FALSE(FieldOfModel("pppp", 'P').Present()) << "the letters are upper case";
}

TEST(ModelFields, AReadingConvertsTheValueFieldWhenThereIsOneElseTheWeightField) {
  struct TCase {
    const char* Template;
    char CampoLido;
    int Start, End;
  };
  // V is chosen whenever it appears, and it spans from its first to its last letter ("V--PPP--V"
  // gives 1 to 9). A template with neither letter falls back to 'P' with start and end 0.
  const TCase cases[] = {
      {"PPPVVV", 'V', 4, 6}, {"V--PPP--V", 'V', 1, 9}, {"--PPP", 'P', 3, 5},
      {"", 'P', 0, 0},       {"xyz", 'P', 0, 0},
  };
  for (const TCase& c : cases) {
    const TReadField field = ReadFieldOfModel(c.Template);
    EXPECT_EQ(field.CampoLido, c.CampoLido) << c.Template;
    EXPECT_EQ(field.Start, c.Start) << c.Template;
    EXPECT_EQ(field.End, c.End) << c.Template;
  }
}

TEST(RawTotal, WeightTimesValueRoundedHalfToEven) {
  // The fields give the weight at characters 1 to 5 and the value at 6 to 10, both inclusive.
  // "0150000250" holds weight 01500 (1.5 with three places) and value 00250 (2.50), so the total
  // is 1.5 × 250 = 375. Characters past 10 are ignored.
  const TRawFields fields{1, 5, 6, 10};
  EXPECT_EQ(RawTotal("0150000250xxxxxxxxxx", fields), 375);  // 1.5 kg at 2.50
  // 0.5 kg at 0.01: a total of exactly 0.5, to 0; 1.5 to 2; 2.5 to 2; 2.6 to 3.
  EXPECT_EQ(RawTotal("0050000001", fields), 0);
  EXPECT_EQ(RawTotal("0150000001", fields), 2);
  EXPECT_EQ(RawTotal("0250000001", fields), 2);
  EXPECT_EQ(RawTotal("0260000001", fields), 3);
  EXPECT_EQ(RawTotal("-015000250", fields), -38) << "-0.15 kg at 2.50: -37.5, to the even -38";
  try {
    // "AB500" in the weight field is no whole number, so RawTotal throws. TotalFailureMessage then
    // appends the four field bounds, each after a slash.
    RawTotal("AB5000025012345", fields);
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_EQ(TotalFailureMessage(e.what(), fields), "'AB500' não é um valor inteiro válido/1/5/6/10"_cp);
  }
}

TEST(PortFailureText, ARefusedLineNamesTheDialoutGroupAndALostLineSaysSo) {
  // EACCES brings the dialout hint after the port's own message, ENOENT leaves the message
  // unchanged, and EIO adds the sentence about a lost line.
  const ESerialError refused(EACCES, "Permission denied");
  const ESerialError missing(ENOENT, "No such file or directory");
  const EEventSerialExt refusedEvent(1, EACCES, "/dev/ttyS0");
  EXPECT_NE(PortFailureText(refused).find("dialout"), std::string::npos);
  EXPECT_EQ(PortFailureText(refused).rfind(refused.what(), 0), 0u) << "the port's own message comes first";
  EXPECT_NE(PortFailureText(refusedEvent).find("dialout"), std::string::npos);
  EXPECT_EQ(PortFailureText(missing), missing.what());
  const ESerialError lost(EIO, "Input/output error");
  EXPECT_NE(PortFailureText(lost).find("A linha serial foi perdida"), std::string::npos);
}

// Joining dialout helps only on a line of that group (and a user outside it).
TEST(PortFailureText, TheDialoutHintOnlyForALineOfThatGroup) {
  // The test is skipped where there is no dialout group, or where the process already runs with it
  // as its effective group, since a user inside the group is not what the hint addresses.
  const group* dialout = ::getgrnam("dialout");
  if (!dialout || ::getegid() == dialout->gr_gid) GTEST_SKIP() << "no group dialout to be outside of";
  // mkstemp replaces the X's and creates a unique file, whose group the test can then change with
  // chown.
  char name[] = "/tmp/pdvconf-line-XXXXXX";
  const int fd = ::mkstemp(name);
  ASSERT_GE(fd, 0);
  ::close(fd);
  const ESerialError refused(EACCES, "Permission denied");
  // When the file belongs to group dialout, the hint tells the user to join that group.
  ASSERT_EQ(::chown(name, ::geteuid(), dialout->gr_gid), 0);
  EXPECT_NE(PortFailureText(refused, name).find("grupo dialout."), std::string::npos);
  // Back in the user's own group, the text instead says that dialout gives no access, names the
  // path and points to whoever administers the machine.
  ASSERT_EQ(::chown(name, ::geteuid(), ::getegid()), 0);
  EXPECT_EQ(
      PortFailureText(refused, name),
      std::string(refused.what()) + "\n" + std::string("Sem permissão de leitura e escrita em "_cp) + name +
          std::string(", e o grupo dialout não dá acesso a esta linha: peça a permissão a quem administra "
                      "a máquina."_cp));
  ::unlink(name);
}

}  // namespace
}  // namespace pdvconf
