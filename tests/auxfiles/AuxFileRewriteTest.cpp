/*
 * Tests the rewrite of the auxiliary file from the database. Each fixture seeds CUPOM_IMPRESSORAS
 * with rows, points TDados at that database and writes an 11-line head for configuration 0001 in
 * the form the save builds. The tests check four things: the head survives byte for byte, this
 * workstation's fiscal values follow it, each other printer adds a 17-line record, and a failing
 * read or query leaves the file as it was.
 */
#include "auxfiles/AuxFileRewrite.h"

#include <gtest/gtest.h>

#include "auxfiles/AuxFile.h"
#include "auxfiles/StationRecord.h"
#include "data/DataModule.h"
#include "data/DatabaseError.h"
#include "support/MessageRecorder.h"
#include "support/ProcessLocale.h"
#include "support/TestDatabase.h"
#include "util/Cp1252.h"
#include "util/InOutError.h"
#include "util/TextFile.h"
#include "util/Util.h"

using namespace pdvconf;
using namespace pdvconf::test;

namespace {
// Column list shared by every seeded row; each row appends only its VALUES tuple, so the rows
// below must keep this column order.
constexpr const char* KColumns =
    "INSERT INTO CUPOM_IMPRESSORAS (MODELO, PORTA, SERIE, SERIE_INT, VIAS, LOJA, ECF, MARCA, tipo, "
    "MODELO_ECF, "
    "VERSAO_SB, DATA_SB, HORA_SB, BAIXADA, COD_NACIONAL) VALUES ";

// This workstation (configuration 0001) and its fiscal data.
const std::string KThisRow =
    std::string(KColumns) +
    "('ecfBematech', 'COM1', 'BE01', '0001', 1, '0001', '001', 'BEMATECH', 'ECF-IF', "
    "'MP-4000', '01.00.01', TIMESTAMP '2009-03-07 14:05:09', '14:05:09', NULL, '123456');";

// Unscrambles `count` lines starting at line `from`, numbered from 1 as the tests' line numbers
// are (12 is the first line after the head).
std::vector<std::string> Unscrambled(const std::vector<std::string>& lines, std::size_t from,
                                     std::size_t count) {
  std::vector<std::string> values;
  for (std::size_t i = from; i < from + count; ++i) values.push_back(Unscramble(LineAt(lines, i)));
  return values;
}

class AuxFileRewrite : public ::testing::Test {
 protected:
  // `rows` defaults to this workstation's row alone; the derived fixture passes more. FFields
  // matches that row: configuration number 0001 is its SERIE_INT and BE01 its SERIE.
  explicit AuxFileRewrite(const std::string& rows = KThisRow) : FDb(rows), FDados(FMessages) {
    FDados.Database1.SetAliasName(FDb.Alias());
    FFields = {"0001", "COM1", "ecfBematech", "1", bmFuelStation, "BE01", "0001", "001", "TEF Dedicado"};
    // The head's first line is built from a fixed digest, so no requirement file is needed here.
    FHead = AuxFileHeadLines(ScrambleByFirstChar("900150983CD24FB0D6963F7D28E17F72"), FFields);
    FDir.Write("Arquivo_auxiliar.txt", JoinCrLf(FHead));
  }

  // Brazilian settings unless a test passes others; returns the file's lines as read back.
  std::vector<std::string> Rewrite(const TRegionalSettings& settings = TRegionalSettings::Brazilian()) {
    RewriteAuxFile(FDados, settings, FDir.Path());
    return ReadTextLines(FDir.Path() / "Arquivo_auxiliar.txt");
  }

  TTempDir FDir;
  TTestDatabase FDb;
  TMessageRecorder FMessages;
  TDados FDados;
  TStationFields FFields;
  std::vector<std::string> FHead;
};

class AuxFileRewriteWithOthers : public AuxFileRewrite {
 protected:
  AuxFileRewriteWithOthers()
      : AuxFileRewrite(
            KThisRow + KColumns +
            "('ecfEpson', 'COM2', 'EP02', '0002', 2, '0001', '002', 'EPSON', 'ECF-IF', 'TM-T81', "
            "'02.00', TIMESTAMP '2010-12-31 00:00:00', '08:00:00', 'S', '654321');" +
            KColumns +
            "('ecfDaruma', 'COM3', 'DA03', '0003', NULL, '0002', '003', NULL, NULL, NULL, NULL, NULL, "
            "NULL, 's', NULL);" +
            KColumns +
            "('ecfSweda', 'COM4', 'SW04', '0004', 1, '0002', '004', 'SWEDA', 'ECF-IF', 'ST-100', "
            "'1.0', NULL, NULL, NULL, '111111');") {}
};
}  // namespace

// 19 lines = 11 head lines + 7 fiscal values + the separator, in the order COD_NACIONAL, tipo,
// MARCA, MODELO_ECF, VERSAO_SB, DATA_SB (date and time), HORA_SB.
TEST_F(AuxFileRewrite, OnlyThisWorkstationGives19Lines) {
  const auto lines = Rewrite();
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 11), FHead)
      << "lines 1 to 11 byte for byte";
  EXPECT_EQ(Unscrambled(lines, 12, 8),
            (std::vector<std::string>{"123456", "ECF-IF", "BEMATECH", "MP-4000", "01.00.01",
                                      "07/03/2009 14:05:09", "14:05:09", std::string(KStationSeparator)}));
  const std::string bytes = FDir.Read("Arquivo_auxiliar.txt");
  // The last line also ends in CR LF.
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  EXPECT_TRUE(FMessages.Messages.empty());
  // The query used for the rows is closed again afterwards.
  EXPECT_FALSE(FDados.QUECON3.Active());
}

TEST_F(AuxFileRewrite, TheDateFollowsTheRegionalSettings) {
  TRegionalSettings settings = TRegionalSettings::Brazilian();
  settings.ShortDateFormat = "%Y-%m-%d";
  settings.LongTimeFormat = "%I:%M:%S %p";
  EXPECT_EQ(Unscramble(Rewrite(settings)[16]), "2009-03-07 02:05:09 PM");
}

// Under a locale whose date form CP1252 cannot write the Brazilian form is
// used; no locale brings UTF-8 bytes or a time without its hour into the file.
TEST_F(AuxFileRewrite, TheLocaleOfTheEnvironmentWritesCp1252Dates) {
  // Locales not installed are skipped; ja_JP falls back to the Brazilian form, while bg_BG gives
  // its own "7.03.2009".
  for (const auto& [locale, date] :
       {std::pair{"ja_JP.UTF-8", "07/03/2009 14:05:09"}, std::pair{"bg_BG.UTF-8", "7.03.2009 14:05:09"}}) {
    SCOPED_TRACE(locale);
    if (!LocaleInstalled(locale)) continue;
    TLocaleEnvironment environment(locale);
    EXPECT_EQ(Unscramble(Rewrite(TRegionalSettings::FromEnvironment())[16]), date);
  }
}

TEST_F(AuxFileRewriteWithOthers, EachOtherPrinterAdds17Lines) {
  const auto lines = Rewrite();
  ASSERT_EQ(lines.size(), 19u + 3 * 17);
  std::map<std::string, std::vector<std::string>>
      records;  // by configuration number: the order is the database's
  for (std::size_t first = 20; first < lines.size(); first += 17) {
    EXPECT_EQ(lines[first + 4 - 1], FHead[6]) << "module code copied as stored";
    EXPECT_EQ(lines[first + 8 - 1], FHead[10]) << "TEF module copied as stored";
    records[Unscramble(lines[first - 1])] = Unscrambled(lines, first, 17);
  }
  const std::string separator(KStationSeparator);
  // VIAS 2 gives "2", BAIXADA 'S' prefixes the serial with "BX-", and a midnight DATA_SB keeps
  // only the date.
  EXPECT_EQ(records["0002"],
            (std::vector<std::string>{"0002", "COM2", "ecfEpson", "2", "2", "BX-EP02", "0001", "002",
                                      "TEF Dedicado", "654321", "ECF-IF", "EPSON", "TM-T81", "02.00",
                                      "31/12/2010", "08:00:00", separator}));
  // NULL columns give empty values, and a lower-case 's' in BAIXADA leaves the serial as it is.
  EXPECT_EQ(records["0003"],
            (std::vector<std::string>{"0003", "COM3", "ecfDaruma", "", "2", "DA03", "0002", "003",
                                      "TEF Dedicado", "", "", "", "", "", "", "", separator}));
  EXPECT_EQ(records["0004"][5], "SW04");
  // A NULL DATA_SB gives an empty date.
  EXPECT_EQ(records["0004"][14], "");
}

// The second rewrite reads the first one's output. The head must come back unchanged, and the
// values are compared unscrambled.
TEST_F(AuxFileRewriteWithOthers, ARepeatedRewriteKeepsTheHeadAndTheValues) {
  const auto first = Rewrite();
  const auto second = Rewrite();
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(std::vector<std::string>(first.begin(), first.begin() + 11),
            std::vector<std::string>(second.begin(), second.begin() + 11));
  EXPECT_EQ(Unscrambled(first, 12, first.size() - 11), Unscrambled(second, 12, second.size() - 11));
}

TEST_F(AuxFileRewriteWithOthers, AConfigurationNumberWithoutARowMakesEveryRowAnother) {
  for (const std::string serie : {"0009", "0'1", "00001", "F"}) {
    FFields.Serie = serie;
    FDir.Write("Arquivo_auxiliar.txt", JoinCrLf(AuxFileHeadLines("digest", FFields)));
    const auto lines = Rewrite();
    ASSERT_EQ(lines.size(), 19u + 4 * 17) << serie;
    for (std::size_t n = 12; n <= 18; ++n)
      EXPECT_EQ(lines[n - 1].size(), 1u) << "a key digit only, line " << n;
  }
}

TEST_F(AuxFileRewrite, AShortFileCopiesEmptyLines) {
  FDir.Write("Arquivo_auxiliar.txt", "digest\r\n1-\r\n" + Scramble("0001") + "\r\n");
  const auto lines = Rewrite();
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(lines[0], "digest");
  for (std::size_t n = 4; n <= 11; ++n) EXPECT_EQ(lines[n - 1], "") << n;
  EXPECT_EQ(Unscramble(lines[11]), "123456");
}

// Without the file the rewrite throws EInOutError and creates nothing in the folder.
TEST_F(AuxFileRewrite, AMissingFileWritesNothing) {
  std::filesystem::remove(FDir.Path() / "Arquivo_auxiliar.txt");
  EXPECT_THROW(RewriteAuxFile(FDados, TRegionalSettings::Brazilian(), FDir.Path()), EInOutError);
  EXPECT_TRUE(std::filesystem::is_empty(FDir.Path()));
}

// A missing database throws EDatabaseError before anything is written. The file keeps its bytes,
// and no second file is left beside it.
TEST_F(AuxFileRewrite, ADatabaseErrorLeavesTheFileAsItWas) {
  const std::string before = FDir.Read("Arquivo_auxiliar.txt");
  FDados.Database1.SetAliasName((FDb.Folder() / "NONE.FDB").string());
  EXPECT_THROW(RewriteAuxFile(FDados, TRegionalSettings::Brazilian(), FDir.Path()), EDatabaseError);
  EXPECT_EQ(FDir.Read("Arquivo_auxiliar.txt"), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FDir.Path()), {}), 1);
}

// The save hands its new head to the rewrite, and the file is written once:
// the new head with the records, or, on an error, the old file untouched (never
// the new head alone).
TEST_F(AuxFileRewrite, TheSaveWritesItsNewHeadWithTheRecordsInOneWrite) {
  // Only the port changes, so the new head differs from the stored one and the test can tell which
  // head was written.
  FFields.Porta = "COM7";
  const auto head = AuxFileHeadLines(FHead[0], FFields);
  SaveAuxFile(FDados, TRegionalSettings::Brazilian(), head, FDir.Path());
  const auto lines = ReadTextLines(FDir.Path() / "Arquivo_auxiliar.txt");
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 11), head);
  EXPECT_EQ(Unscramble(lines[11]), "123456");
}

// The head passed to the save is never written on its own when the query fails.
TEST_F(AuxFileRewrite, ADatabaseErrorInTheSaveLeavesTheOldFileNotTheNewHead) {
  const std::string before = FDir.Read("Arquivo_auxiliar.txt");
  FFields.Porta = "COM7";
  FDados.Database1.SetAliasName((FDb.Folder() / "NONE.FDB").string());
  EXPECT_THROW(
      SaveAuxFile(FDados, TRegionalSettings::Brazilian(), AuxFileHeadLines(FHead[0], FFields), FDir.Path()),
      EDatabaseError);
  EXPECT_EQ(FDir.Read("Arquivo_auxiliar.txt"), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FDir.Path()), {}), 1);
}
