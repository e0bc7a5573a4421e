// How each driver cuts and converts one reply, without the line: the frames
// of the scales' protocols and the codes they give.
#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <string>

#include "scale/Digitron.h"
#include "scale/Filizola.h"
#include "scale/LucasTec.h"
#include "scale/Magna.h"
#include "scale/Toledo.h"
#include "scale/Toledo2180.h"
#include "scale/Urano.h"
#include "util/Cp1252.h"

using namespace pdvconf;

namespace {

// A reply case holds the converter as a function of the raw reply. That way static Convert,
// ConvertLine and the Magna wrapper all fit one table.
struct TReplyCase {
  const char* Name;
  std::function<double(std::string_view)> Convert;
  std::string Reply;
  double Expected;
};

std::string ToledoLong(const std::string& digits, char status) {
  // 21 bytes: STX, a status byte, six digits at 3..8, the status byte at 9, padding.
  std::string frame =
      "\x02"
      "A" +
      digits + std::string(1, status) + "000000000000";
  // With six digits the frame is already 1+1+6+1+12 = 21 bytes, so the cut only shortens longer
  // digit strings.
  return frame.substr(0, 21);
}

// These are plain pointers to the static converters. Magna's converter returns a struct, so its
// lambda keeps only Peso.
const auto Filizola = &TBalancaFilizola::Convert;
const auto Toledo = &TBalancaToledo::Convert;
const auto Urano = &TBalancaUrano::Convert;
const auto Digitron = &TBalancaDigitron::Convert;
const auto MagnaPeso = [](std::string_view r) { return TBalancaMagna::Convert(r).Peso; };
const auto LucasLinha = &TBalancaLucasTec::ConvertLine;
const auto T2180Linha = &TBalancaToledo2180::ConvertLine;

// The codes in this table are -1 for unstable, -2 for negative, -10 for overweight and -9 when no
// number can be read; letters a converter does not take as a code give 0. In the two long Toledo
// frames, the status byte alone moves the decimal point: the digits 001234 read as 1.234 with one
// byte and 12.34 with the other.
const TReplyCase KCases[] = {
    {"FilizolaStxEtx", Filizola,
     "\x02"
     "01500\x03",
     1.5},
    {"FilizolaComma", Filizola, "1,250", 1.25},
    {"FilizolaUnstable", Filizola, "IIIII", -1},
    {"FilizolaNegative", Filizola, "NNNNN", -2},
    {"FilizolaOverweight", Filizola, "SSSSS", -10},
    {"FilizolaLongFrame", Filizola, "012345678901", 12.345},
    {"FilizolaOnlyControls", Filizola, "\x02\x03", -9},
    {"FilizolaOtherLetter", Filizola,
     "\x02"
     "XXXXX\x03",
     0},
    {"FilizolaPaddedLetter", Filizola, "\x02  IIIII\x03", -1},  // letters after Trim
    {"ToledoShortEtx", Toledo,
     "\x02"
     "02500\x03",
     2.5},
    {"ToledoShortCr", Toledo,
     "\x02"
     "02500\r",
     2.5},
    {"ToledoNoStx", Toledo, "02500", 2.5},
    {"ToledoOnlyControls", Toledo, "\x02\x03", -9},
    {"ToledoLetters", Toledo, "\x02 SSSSS\x03", -10},
    {"ToledoLongGrams", Toledo, ToledoLong("001234", '\x30'), 1.234},
    {"ToledoLongTens", Toledo, ToledoLong("001234", '\x38'), 12.34},
    {"UranoExample", Urano, "PESO L: 1,250 kg", 1.25},
    // The cut keeps the blank before the unit, which only the real conversion takes.
    {"UranoWholeKeepsItsBlank", Urano, "PESO L: 01250 kg", 0},
    {"UranoUnstableBlank", Urano, "  PESO L: 1,250 kg", -1},
    {"UranoNegative", Urano, "PESO L:-1,250 kg", -2},
    {"UranoN0Separator", Urano, "PESO N0 0,750 kg", 0.75},
    {"UranoNoUnit", Urano, "PESO L: 1,250", -9},
    {"UranoOverweightLetterIgnored", Urano, "PESO L: SSSSS kg", 0},
    {"DigitronHundredths", Digitron,
     "\x02"
     "001250\r\n",
     12.5},
    {"DigitronPoint", Digitron,
     "\x02"
     "1,250 \r",
     1.25},
    {"DigitronUnstable", Digitron, "\x02IIIIII\r", -1},
    {"DigitronOverweight", Digitron, "\x02SSSSSS\r", -10},
    {"DigitronEmpty", Digitron, "\x02      \r", -9},
    {"MagnaExample", MagnaPeso, "PESO: 1,250 kg\n", 1.25},
    {"MagnaNoLf", MagnaPeso, "PESO: 1,250 kg", -9},
    {"MagnaNegative", MagnaPeso, "PESO: N kg\n", -2},
    {"MagnaOtherLetters", MagnaPeso, "PESO: XXXXX kg\n", 0},
    {"LucasTecNegative", LucasLinha, "0,000 kg L 0,700 kg T 0,600 kg B ", -2},
    {"LucasTecBValue", LucasLinha, "0,500 kg L 0,100 kg T 0,600 kg B ", 0.6},
    {"LucasTecLValue", LucasLinha, "x 0,500 kg L 0,100 kg T 0,600 kg B ", 0.5},
    {"LucasTecWholeGrams", LucasLinha, "x 0 kg L 0 kg T 00600 kg B ", 0.6},
    {"LucasTecNoBMarker", LucasLinha, "0,500 kg L 0,100 kg T 0,600 kg B", 0},
    {"Toledo2180Accent", T2180Linha, "`001234", 123.4},
    {"Toledo2180Short", T2180Linha, "`12", 12},
    {"Toledo2180NoAccent", T2180Linha, "001234", 0},
    {"Toledo2180Letters", T2180Linha, "`IIIIII", 0},
    // A number below zero in any frame is a negative weight: "-1000" in
    // thousandths is no unstable reading, "-9000" no failed one.
    {"ToledoMinusNumber", Toledo, "\x02-1000\x03", -2},
    {"FilizolaMinusNumber", Filizola, "\x02-9000\x03", -2},
    {"FilizolaLongMinusGrams", Filizola, "-12345678901", -2},
    {"DigitronMinusNumber", Digitron, "\x02-01000\r", -2},
    {"MagnaMinusNumber", MagnaPeso, "PESO: -1,0 kg\n", -2},
    {"Toledo2180MinusDigits", T2180Linha, "`-12345", -2},
};

class DriverReply : public ::testing::TestWithParam<TReplyCase> {};

}  // namespace

TEST_P(DriverReply, GivesTheWeightOrCode) {
  const auto& c = GetParam();
  EXPECT_DOUBLE_EQ(c.Convert(c.Reply), c.Expected);
}

// The name lambda makes each case's Name its test name, so a failure points straight at the table
// row.
INSTANTIATE_TEST_SUITE_P(Protocols, DriverReply, ::testing::ValuesIn(KCases),
                         [](const auto& param) { return std::string(param.param.Name); });

// ExtraiPeso takes the number just before the marker only when other text comes before that
// number. A number at the very start, a different marker or no digits all give 0.
TEST(DriverReply, LucasTecExtractsOnlyNumbersWithTextBeforeThem) {
  EXPECT_DOUBLE_EQ(TBalancaLucasTec::ExtraiPeso("a 1,5 KG l", "kg L"), 1.5);  // marker in any case
  EXPECT_DOUBLE_EQ(TBalancaLucasTec::ExtraiPeso("1,5 kg L", "kg L"), 0);
  EXPECT_DOUBLE_EQ(TBalancaLucasTec::ExtraiPeso("a 1,5 kg L", "kg T"), 0);
  EXPECT_DOUBLE_EQ(TBalancaLucasTec::ExtraiPeso("a abc kg L", "kg L"), 0);
}

// Magna's converter also gives the text the driver keeps as its answer: the frame up to the line
// feed, or fixed texts for a negative or unread weight.
TEST(DriverReply, MagnaWritesItsOwnTexts) {
  EXPECT_EQ(TBalancaMagna::Convert("PESO: 1,250 kg\nrest").Resposta, "PESO: 1,250 kg");
  EXPECT_EQ(TBalancaMagna::Convert("PESO: N kg\n").Resposta, "Peso Negativo ");
  const auto lost = TBalancaMagna::Convert("PESO: 1,250 kg");
  EXPECT_EQ(lost.Resposta, "Peso Não Lido "_cp);
  // Fourteen bytes confirm that the accented letter is one CP1252 byte, not two UTF-8 bytes.
  EXPECT_EQ(lost.Resposta.size(), 14u);
  EXPECT_EQ(TBalancaMagna::Convert("PESO: XX kg\n").Resposta, "PESO: XX kg");
}

// Every table case is rerun under locales that use a comma as the decimal separator and under C,
// so no weight may depend on the process locale.
TEST(DriverReply, SameWeightsUnderEveryLocale) {
  // A null name only queries the locale. The name is copied to a string at once because later
  // setlocale calls may overwrite the returned buffer.
  const char* saved = std::setlocale(LC_ALL, nullptr);
  const std::string restore = saved ? saved : "C";
  for (const char* name : {"pt_BR.UTF-8", "de_DE.UTF-8", "C"}) {
    // Locales not installed on the machine are skipped instead of failing the test.
    if (!std::setlocale(LC_ALL, name)) continue;
    for (const auto& c : KCases) EXPECT_DOUBLE_EQ(c.Convert(c.Reply), c.Expected) << name << " " << c.Name;
  }
  // Restoring the saved locale keeps later tests in the process unaffected by the last locale
  // tried.
  std::setlocale(LC_ALL, restore.c_str());
}
