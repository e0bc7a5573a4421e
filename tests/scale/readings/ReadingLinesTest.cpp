// What one reading adds to the columns of the scale test window: the reply,
// the number cut out by the field template, and the weight.

#include <gtest/gtest.h>

#include <limits>

#include "scale/readings/ModelFields.h"
#include "scale/readings/ReadingLines.h"

namespace pdvconf {
namespace {

TRegionalSettings Separators(char decimal) {
  TRegionalSettings settings;
  settings.DecimalSeparator = decimal;
  settings.ThousandSeparator = decimal == ',' ? '.' : ',';
  return settings;
}

TEST(FieldLine, TheFieldTemplateCutsTheNumberOutOfTheVisibleReply) {
  struct TCase {
    const char* Template;
    std::int32_t DecimaisPeso, DecimaisValor;
    const char* Reply;
    char Decimal;
    const char* Line;
  };
  const TCase cases[] = {
      // Twelve P: "0 1 5 0 0 " holds the digits 01500, three decimals.
      {"PPPPPPPPPPPP", 3, 2, "01500", ',', "1,500"},
      {"PPPPPPPPPPPP", 3, 2, "01500", '.', "1.500"},
      {"PPPPPPPPPPPP", 0, 2, "01500", ',', "1.500"},  // 1500 with a thousands separator
      // A value field: V wins, its decimals are those of "1.045".
      // "9 1 2 3 4 5 6 7 ": the V from 3 to 16 hold 1234567 cents.
      {"PPVVVVVVVVVVVVVV", 3, 2, "91234567", '.', "12,345.67"},
      {"PPVVVVVVVVVVVVVV", 3, 2, "91234567", ',', "12.345,67"},
      {"PPPP", 3, 2, "AB", ',', "Erro"},                               // no digits
      {"PPPPPPPPPPPPPPPPPPPPPPPP", 3, 2, "99999999999", ',', "Erro"},  // beyond the integer range
      {"PPPPPPPPPPPP", 12, 2, "01500", ',', "Erro"},                   // a divisor beyond the integer range
      {"", 3, 2, "7", ',', "0,007"},                                   // no template: the first character
      // Around the edges of the divisor and of the field.
      {"PPPPPPPPPPPP", 9, 2, "01500", ',', "0,000001500"},
      {"PPPPPPPPPPPP", 10, 2, "01500", ',', "Erro"},
      {"PPPPPPPPPPPP", std::numeric_limits<std::int32_t>::max(), 2, "01500", ',', "Erro"},
      {"PPPPPPPPPPPP", -3, 2, "01500", ',', "1.500"},  // no places: divided by 1
      {"PPPPPPPPPPPPPPPPPPPP", 0, 2, "2147483647", ',', "2.147.483.647"},
      {"PPPPPPPPPPPPPPPPPPPP", 0, 2, "2147483648", ',', "Erro"},
      {"--PPPPPP", 1, 2, "-12345", ',', "12,3"},         // positions count the visible reply: "1 2 3 "
      {"------------PPPP", 0, 2, "12345", ',', "Erro"},  // beyond the reply: nothing to convert
      {"PVVVVP", 0, 2, "123456", ',', "0,23"},           // V wins, even inside the weight field: " 2 3"
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Template) + " / " + c.Reply + " / " + std::to_string(c.DecimaisPeso));
    const std::string visible = ReplyLine(c.Reply);
    EXPECT_EQ(FieldLine(visible, ReadFieldOfModel(c.Template), c.DecimaisPeso, c.DecimaisValor,
                        Separators(c.Decimal)),
              c.Line);
  }
}

TEST(WeightLine, TheWeightWithTheWeightDecimals) {
  struct TCase {
    double Peso;
    std::int32_t DecimaisPeso;
    const char* Line;
  };
  const TCase cases[] = {
      {1.5, 3, "1,500"},  {1.5, 0, "2"},            // rounded, no separator
      {1.5, 1, "1,5"},    {1234.5, 3, "1234,500"},  // no thousands separator in this picture
      {0, 3, "0,000"},    {-1, 3, "0,000"},         // a code shows no weight
      {-9, 0, "0"},       {1.5, 256, "2"},          // the count is taken as a byte
      {1.5, 258, "1,50"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(WeightLine(c.Peso, c.DecimaisPeso, Separators(',')), c.Line) << c.Peso << " " << c.DecimaisPeso;
  EXPECT_EQ(WeightLine(1.5, 3, Separators('.')), "1.500");
}

TEST(ReplyLine, ControlCharactersAsCodesAndNothingAsVazio) {
  EXPECT_EQ(ReplyLine(std::string("\x02"
                                  "01\r\x00\xff\"",
                                  7)),
            "#2 0 1 #13 #0 #255 #34 ");
  EXPECT_EQ(ReplyLine(""), "{vazio}");
}

}  // namespace
}  // namespace pdvconf
