/*
 * Checks how reply bytes are shown and which status line a reading gets. Plain printable bytes
 * appear followed by a space, while control bytes, quotes, backquote and bytes above 126 appear as
 * # and their decimal code. ReadingStatusText truncates the weight to its integer part and picks a
 * message, or none for codes it does not know.
 */
#include "scale/TextoVisivel.h"

#include <gtest/gtest.h>

#include "scale/ReadingStatus.h"
#include "util/Cp1252.h"

using namespace pdvconf;

TEST(TextoVisivel, ShowsPlainBytesSpacedAndOthersAsCodes) {
  EXPECT_EQ(TextoVisivel("\x02"
                         "0150\x03"),
            "#2 0 1 5 0 #3 ");
  EXPECT_EQ(TextoVisivel("a\r\n"), "a #13 #10 ");
  EXPECT_EQ(TextoVisivel("\"'`~ !"), "#34 #39 #96 ~   ! ");
  EXPECT_EQ(TextoVisivel(std::string("\x00\x7f\xe3\xff", 4)), "#0 #127 #227 #255 ");
  EXPECT_EQ(TextoVisivel(""), "");
}

TEST(ReadingStatus, FollowsTheTruncatedCode) {
  // The _cp suffix turns the literal into the code page bytes that the status function returns.
  const std::string timeout(std::string("TimeOut! Coloque o produto sobre a Balança!"_cp));
  struct TCase {
    double Peso;
    std::optional<std::string> Expected;
  } cases[] = {
      {1.5, "Leitura OK !"},
      {0.001, "Leitura OK !"},
      {0, timeout},
      {-0.5, timeout},  // integer part 0
      {-1, "Peso Instavel! Tente Nova Leitura"},
      {-1.5, "Peso Instavel! Tente Nova Leitura"},
      {-2, "Peso Negativo!"},
      {-10, "Sobrepeso !"},
      {-9, std::nullopt},
      {-3, std::nullopt},
      {-1e300, std::nullopt},
  };
  // Truncation decides the case: -0.5 becomes 0 and reads as the time-out, and -1.5 becomes -1 and
  // reads as unstable.
  for (const auto& c : cases) EXPECT_EQ(ReadingStatusText(c.Peso, c.Peso), c.Expected) << c.Peso;
}
