/*
 * Tests the grand total files kept per printer. Each serial has its own file, GT_<serial>.cfg, in
 * the given folder, found whatever the case of its name. The file holds the scrambled total and
 * then CRLF. Reading a file that does not exist gives no value. A serial holding a folder
 * separator or NUL is refused before anything is written, and a path that cannot be read raises
 * EInOutError.
 */
#include "auxfiles/GrandTotalFile.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "util/Cp1252.h"
#include "util/InOutError.h"
#include "util/TextFile.h"
#include "util/Util.h"

using namespace pdvconf;
using pdvconf::test::TTempDir;

TEST(GrandTotal, RoundTripPerPrinter) {
  TTempDir dir;
  EXPECT_EQ(ReadGrandTotal("BE01", dir.Path()), std::nullopt);
  WriteGrandTotal("BE01", "123456,78", dir.Path());
  WriteGrandTotal("BE02", "5", dir.Path());
  EXPECT_EQ(ReadGrandTotal("BE01", dir.Path()), "123456,78");
  EXPECT_EQ(ReadGrandTotal("BE02", dir.Path()), "5");

  const std::string bytes = dir.Read("GT_BE01.cfg");
  // The file is a key digit, the nine scrambled characters of "123456,78" and the CRLF: 1 + 9 + 2
  // = 12 bytes.
  EXPECT_EQ(bytes.size(), 1 + 9 + 2u);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  EXPECT_EQ(Unscramble(bytes.substr(0, bytes.size() - 2)), "123456,78");
}

TEST(GrandTotal, EmptyTotalAndEmptySerial) {
  TTempDir dir;
  WriteGrandTotal("", "", dir.Path());
  const std::string bytes = dir.Read("GT_.cfg");
  // An empty total still gets its key digit, so reading the file back gives an empty string rather
  // than nullopt.
  ASSERT_EQ(bytes.size(), 3u) << "a key digit alone";
  EXPECT_GE(bytes[0], '2');
  EXPECT_LE(bytes[0], '9');
  EXPECT_EQ(ReadGrandTotal("", dir.Path()), "");
}

TEST(GrandTotal, AnyCaseOfTheNameIsTheSameFile) {
  TTempDir dir;
  dir.Write("gt_be01.CFG", Scramble("42") + "\r\n");
  EXPECT_EQ(ReadGrandTotal("BE01", dir.Path()), "42");
  WriteGrandTotal("BE01", "43", dir.Path());
  EXPECT_EQ(ReadGrandTotal("be01", dir.Path()), "43");
  // Writing to a file that already exists in another case rewrites that file instead of creating a
  // second, upper-case one.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "GT_BE01.cfg"));
}

TEST(GrandTotal, ASerialWithAFolderSeparatorIsRefused) {
  TTempDir dir;
  for (const std::string& serie :
       {std::string("../x"), std::string("a/b"), std::string("a\\b"), std::string("a\0b", 3)}) {
    EXPECT_THROW(WriteGrandTotal(serie, "1", dir.Path()), EInOutError) << serie;
    EXPECT_THROW(ReadGrandTotal(serie, dir.Path()), EInOutError) << serie;
  }
  // The refusal names every character it refuses, and shows the name whole.
  try {
    WriteGrandTotal(std::string("a\0b", 3), "1", dir.Path());
    FAIL() << "written";
  } catch (const EInOutError& error) {
    EXPECT_EQ(
        std::string(error.what()),
        std::string("GT_a\\0b.cfg: o número de série não pode conter \"/\", \"\\\" nem o caractere NUL"_cp));
  }
  // No refused call created anything, so each check comes before any file is opened.
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(GrandTotal, AnUnreadableFileIsAnError) {
  TTempDir dir;
  // A folder in the file's place makes the read fail, unlike a missing file, which gives nullopt.
  std::filesystem::create_directories(dir.Path() / "GT_X.cfg");
  EXPECT_THROW(ReadGrandTotal("X", dir.Path()), EInOutError);
}
