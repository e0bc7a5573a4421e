/*
 * Checks conversion between CP1252 bytes and QString: known system texts map to their characters,
 * all 256 byte values survive a round trip one character each, and a character with no CP1252 byte
 * becomes a single replacement, '?' unless another is given.
 */
#include "qtadapters/QtText.h"

#include <gtest/gtest.h>

#include "util/Cp1252.h"

using namespace pdvconf;

TEST(QtText, SystemTextsBecomeTheirCharacters) {
  EXPECT_EQ(Cp1252ToQString("Peso Não Lido "_cp), QString::fromUtf8("Peso Não Lido "));
  EXPECT_EQ(Cp1252ToQString("\x80\x93"), QString::fromUtf8("€“"));
  EXPECT_EQ(QStringToCp1252(QString::fromUtf8("Usuário:")), "Usuário:"_cp);
}

TEST(QtText, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const QString text = Cp1252ToQString(all);
  EXPECT_EQ(text.size(), 256);
  EXPECT_EQ(QStringToCp1252(text), all);
}

TEST(QtText, CharactersWithoutACp1252ByteBecomeOneReplacementEach) {
  EXPECT_EQ(QStringToCp1252(QString::fromUtf8("a中b")), "a?b");
  EXPECT_EQ(QStringToCp1252(QString::fromUtf8("x😀y")), "x?y");  // outside the BMP: one, not two
  EXPECT_EQ(QStringToCp1252(QString::fromUtf8("中"), '_'), "_");
}
