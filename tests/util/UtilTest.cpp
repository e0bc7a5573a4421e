/*
 * Tests the text helpers: the scrambling pair, whose scrambled text opens with its key character;
 * the padding, trimming and digit filters; the Portuguese month names; the readers of SYS_INFO.INI
 * and arquivo_AUXILIAR.TXT; and the display conversion from CP1252 to UTF-8. The file readers run
 * against a TTempDir, whose Write creates paths relative to its root. Each case can therefore
 * rewrite the same file and read it again. Scrambling is checked by round trips over all 256 byte
 * values and many random keys, with only a few fixed outputs.
 */
#include "util/Util.h"

#include <gtest/gtest.h>

#include <set>

#include "support/TempDir.h"
#include "util/Cp1252.h"
#include "util/DisplayText.h"
#include "util/InOutError.h"

using namespace pdvconf;
using pdvconf::test::TTempDir;

namespace {
// Holds every byte value from 0 to 255 once, in order, so a round trip covers NUL, the control
// bytes and the high CP1252 range.
std::string AllBytes() {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  return all;
}
}  // namespace

TEST(Scrambling, KnownForms) {
  // Even the empty text gets a key character: "1" here, while Scramble picks a key from 2 to 9, as
  // the checks below show.
  EXPECT_EQ(ScrambleByFirstChar(""), "1");
  EXPECT_EQ(ScrambleByFirstChar("abc"), "3jkl");
  EXPECT_EQ(Unscramble("3jkl"), "abc");
  EXPECT_EQ(Unscramble("CF"), "F");  // a non-digit key counts as 0
  // A key with nothing after it unscrambles to the empty text, and so does an empty input.
  EXPECT_EQ(Unscramble("7"), "");
  EXPECT_EQ(Unscramble(""), "");
  const std::string empty = Scramble("");
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_GE(empty[0], '2');
  EXPECT_LE(empty[0], '9');
}

TEST(Scrambling, EveryByteRoundTripsWithEveryKey) {
  const std::string all = AllBytes();
  EXPECT_EQ(Unscramble(ScrambleByFirstChar(all)), all);
  for (int b = 0; b < 256; ++b) {
    // The first character picks the key: start each text with every byte.
    const std::string text = static_cast<char>(b) + all;
    EXPECT_EQ(Unscramble(ScrambleByFirstChar(text)), text);
  }
  std::set<char> keys;
  // With 400 draws, each of the eight keys from 2 to 9 is all but certain to appear as the first
  // character of the result.
  for (int i = 0; i < 400; ++i) {
    const std::string scrambled = Scramble("Prestação de Serviços"_cp);
    keys.insert(scrambled[0]);
    EXPECT_EQ(Unscramble(scrambled), std::string("Prestação de Serviços"_cp));
  }
  EXPECT_EQ(keys.size(), 8u) << "every key 2..9 should turn up";
  EXPECT_EQ(Unscramble(Scramble(all)), all);
}

TEST(Scrambling, RandomKeyNeverProducesALineEnd) {
  // "õ" (245) moved on by 21 (key 7) would become LF, "ò" (242) by 27 CR.
  const std::string text("Informações òõø"_cp);
  std::set<char> keys;
  for (int i = 0; i < 400; ++i) {
    const std::string scrambled = Scramble(text);
    keys.insert(scrambled[0]);
    // No key may produce CR or LF, because a scrambled value is stored as one line of a text file,
    // as the ConfNumber test writes it.
    EXPECT_EQ(scrambled.find_first_of("\r\n"), std::string::npos) << scrambled[0];
    EXPECT_EQ(Unscramble(scrambled), text);
  }
  // Only a change of key is required here, as opposed to every key in the previous test.
  EXPECT_GT(keys.size(), 1u);
}

struct TTextCase {
  const char* Name;
  std::string Result;
  std::string Expected;
};

// Each case's result is computed when the values are built for instantiation, so the body only
// compares; Name becomes the gtest parameter name.
class TextShaping : public ::testing::TestWithParam<TTextCase> {};

TEST_P(TextShaping, GivesTheExpectedText) {
  EXPECT_EQ(GetParam().Result, GetParam().Expected);
}

// Worked cases: " 7 9" is cut to 3 characters, " 7 ", trimmed to "7" and filled to "700"; "7" with
// pad "ab" to width 4 appends whole pads and overshoots to "7abab"; ZeroPadLeft never cuts a
// longer text; Trim strips control bytes and spaces but keeps 0xA0.
INSTANTIATE_TEST_SUITE_P(Cases, TextShaping,
                         ::testing::Values(TTextCase{"DigitsOnly", DigitsOnly("  12.345,6 kg \t"), "123456"},
                                           TTextCase{"DigitsOnlyNone", DigitsOnly(" kg "), ""},
                                           TTextCase{"PadCuts", PadRightTo("12345", 3, "0"), "123"},
                                           TTextCase{"PadFills", PadRightTo("7", 3, "0"), "700"},
                                           TTextCase{"PadTrimsTheCut", PadRightTo(" 7 9", 3, "0"), "700"},
                                           TTextCase{"PadLongPad", PadRightTo("7", 4, "ab"), "7abab"},
                                           TTextCase{"PadEmptyPad", PadRightTo("7", 3, ""), "7"},
                                           TTextCase{"PadZeroWidth", PadRightTo("7", 0, "0"), ""},
                                           TTextCase{"ZeroPad", ZeroPadLeft(" 7 ", 2), "07"},
                                           TTextCase{"ZeroPadLonger", ZeroPadLeft("-1", 2), "-1"},
                                           TTextCase{"ZeroPadTrimsOnly", ZeroPadLeft(" 12345 ", 2), "12345"},
                                           TTextCase{"RepeatThree", RepeatText("ab", 3), "ababab"},
                                           TTextCase{"RepeatZero", RepeatText("ab", 0), ""},
                                           TTextCase{"RepeatNegative", RepeatText("ab", -2), ""},
                                           TTextCase{"TrimControls", Trim("\x01\t x y \r\n"), "x y"},
                                           TTextCase{"TrimKeepsHighBytes", Trim("\xA0x\xA0"), "\xA0x\xA0"}),
                         [](const ::testing::TestParamInfo<TTextCase>& param) {
                           return std::string(param.param.Name);
                         });

TEST(MonthNames, PortugueseWithTheTwelfthForAnythingElse) {
  EXPECT_EQ(MonthName(1), "janeiro");
  EXPECT_EQ(MonthName(3), std::string("março"_cp));
  EXPECT_EQ(MonthName(11), "novembro");
  // Any number outside 1 to 11, including 0, 13 and a value near the top of unsigned int, shares
  // the twelfth month's name.
  for (unsigned int n : {0u, 12u, 13u, 4000000000u}) EXPECT_EQ(MonthName(n), "dezembro") << n;
}

TEST(SysInfoPath, FourthLineOfEitherSpellingHereOrInTheParent) {
  TTempDir dir;
  const auto bin = dir.Path() / "bin";
  std::filesystem::create_directories(bin);
  EXPECT_EQ(ReadSysInfoPath(bin), "");  // no file anywhere

  // The parent's upper-case file gives its fourth line exactly, with the trailing space, and the
  // fifth line is ignored.
  dir.Write("SYS_INFO.INI", "ALIAS\r\nx\r\ny\r\n/srv/pdv/ \r\nignored\r\n");
  EXPECT_EQ(ReadSysInfoPath(bin), "/srv/pdv/ ") << "parent, upper-case name, not trimmed";

  dir.Write("bin/Sys_Info.ini", "a\nb\nc\n/local/\n");
  // A copy in bin shows that the working folder is searched before the parent, that the file name
  // matches in any case, and that LF-only lines work.
  EXPECT_EQ(ReadSysInfoPath(bin), "/local/") << "the working folder comes first; LF lines";

  dir.Write("bin/Sys_Info.ini", "a\r\nb\r\nc\r\n");
  EXPECT_EQ(ReadSysInfoPath(bin), "") << "three lines only";
}

TEST(SysInfoPath, AnUnreadableFileIsAnError) {
  TTempDir dir;
  // A folder under the lower-case name is found as the file but cannot be read, which must raise
  // EInOutError rather than give an empty path.
  std::filesystem::create_directories(dir.Path() / "sys_info.ini");  // a folder cannot be read as text
  EXPECT_THROW(ReadSysInfoPath(dir.Path()), EInOutError);
}

TEST(ConfNumber, LineThreeUnscrambled) {
  TTempDir dir;
  // A missing arquivo_AUXILIAR.TXT is an error rather than an empty number.
  EXPECT_THROW(ReadConfNumber(dir.Path()), EInOutError);

  // Only the third line, unscrambled, is the result; the lines before and after it do not affect
  // it.
  dir.Write("arquivo_AUXILIAR.TXT", "digest\r\n1-\r\n" + Scramble("0042") + "\r\nmore\r\n");
  EXPECT_EQ(ReadConfNumber(dir.Path()), "0042");

  dir.Write("arquivo_AUXILIAR.TXT", "digest\r\n1-\r\n  \r\n");
  EXPECT_EQ(ReadConfNumber(dir.Path()), "F") << "a blank line reads as CF";

  dir.Write("arquivo_AUXILIAR.TXT", "digest\r\n");
  EXPECT_EQ(ReadConfNumber(dir.Path()), "F") << "a missing line is blank";
}

TEST(DisplayText, Utf8StaysAndCp1252IsConverted) {
  EXPECT_EQ(TextForDisplay("plain"), "plain");
  EXPECT_EQ(TextForDisplay("/home/jos\xC3\xA9/GT.cfg"), "/home/jos\xC3\xA9/GT.cfg");
  // Text that is not valid UTF-8 is taken as CP1252: the byte 0xFA becomes the UTF-8 pair C3 BA.
  EXPECT_EQ(TextForDisplay("n\xFAmero"), "n\xC3\xBAmero");
  EXPECT_FALSE(IsValidUtf8("\xC3"));          // cut short
  // E0 80 AF spends three bytes on a value that fits in fewer, so it is rejected.
  EXPECT_FALSE(IsValidUtf8("\xE0\x80\xAF"));  // overlong
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // a surrogate
  EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x98\x80"));
}
