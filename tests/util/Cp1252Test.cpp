/*
 * Checks the CP-1252 conversions: the _cp literal yields one byte per character, every one of the
 * 256 bytes survives a trip to UTF-8 and back, and UTF-8 that is cut short, malformed or outside
 * CP-1252 becomes '?'.
 */
#include "util/Cp1252.h"

#include <gtest/gtest.h>

using namespace pdvconf;

TEST(Cp1252, LiteralsBecomeSingleBytes) {
  constexpr std::string_view text = "Peso Não Lido "_cp;
  EXPECT_EQ(text.size(), 14u);
  EXPECT_EQ(static_cast<unsigned char>(text[6]), 227);
  EXPECT_EQ("€“”–"_cp, std::string_view("\x80\x93\x94\x96"));
}

TEST(Cp1252, EveryByteRoundTripsThroughUtf8) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Cp1252, UnmappableAndMalformedUtf8BecomeTheReplacement) {
  EXPECT_EQ(Utf8ToCp1252("a\xE2\x82"), "a??");   // cut short
  EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD"), "?");  // a CJK ideograph
  EXPECT_EQ(Utf8ToCp1252("\xFF"
                         "b"),
            "?b");
}
