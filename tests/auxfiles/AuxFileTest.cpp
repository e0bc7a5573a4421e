/*
 * Tests reading and writing the auxiliary file's head, the mapping of module codes, the record
 * written for another printer, and the splitting of a whole file into its parts. The files are
 * built in temporary folders from scrambled values, so each test controls every line it reads
 * back.
 */
#include "auxfiles/AuxFile.h"

#include <gtest/gtest.h>

#include "auxfiles/AuxFileContents.h"
#include "auxfiles/StationRecord.h"
#include "support/TempDir.h"
#include "util/Cp1252.h"
#include "util/InOutError.h"
#include "util/TextFile.h"
#include "util/Util.h"

using namespace pdvconf;
using pdvconf::test::TTempDir;

namespace {
// This workstation's nine fields as a file written by ScrambledFile would give them back, module
// code "2" being bmFuelStation.
TStationFields SampleFields() {
  return {"0002", "COM2", "ecfDaruma", "2", bmFuelStation, "BE0123456789", "0001", "003", "TEF Discado"};
}

std::string ScrambledFile(const std::vector<std::string>& plainLinesFrom3,
                          const std::string& digestLine = "x") {
  std::vector<std::string> lines{digestLine, "1-"};
  for (const auto& value : plainLinesFrom3) lines.push_back(Scramble(value));
  return JoinCrLf(lines);
}
}  // namespace

// The upper-case file name is still found, and the tenth value is ignored.
TEST(AuxFileLoad, ReadsTheNineFieldsUnscrambled) {
  TTempDir dir;
  dir.Write("ARQUIVO_AUXILIAR.TXT", ScrambledFile({"0002", "COM2", "ecfDaruma", "2", "2", "BE0123456789",
                                                   "0001", "003", "TEF Discado", "x"}));
  TStationFields fields;
  LoadAuxFile(fields, dir.Path());
  EXPECT_EQ(fields, SampleFields());
}

// Only "1", "2" and "3" name a module; any other code, empty included, is bmServices, so "7" is
// written back as "3".
TEST(AuxFileLoad, ModuleCodes) {
  const std::pair<const char*, TBusinessModule> cases[] = {
      {"1", bmRetail}, {"2", bmFuelStation}, {"3", bmServices}, {"7", bmServices}, {"", bmServices}};
  for (const auto& [code, modulo] : cases) {
    EXPECT_EQ(BusinessModuleFromCode(code), modulo) << code;
  }
  EXPECT_EQ(BusinessModuleCode(BusinessModuleFromCode("2")), "2");
  EXPECT_EQ(BusinessModuleCode(BusinessModuleFromCode("7")), "3");
}

// Lines the file lacks give empty fields, and an empty module code gives bmServices.
TEST(AuxFileLoad, AShortFileGivesEmptyFields) {
  TTempDir dir;
  dir.Write("Arquivo_auxiliar.txt", ScrambledFile({"0002", "COM2"}));
  TStationFields fields = SampleFields();
  LoadAuxFile(fields, dir.Path());
  EXPECT_EQ(fields.Serie, "0002");
  EXPECT_EQ(fields.Porta, "COM2");
  EXPECT_EQ(fields.Modelo, "");
  EXPECT_EQ(fields.Module, bmServices);
  EXPECT_EQ(fields.ModuloTEF, "");
}

// Without a file, only configuration number, port, model and copies are reset; the other five keep
// what the caller had.
TEST(AuxFileLoad, WithoutAFileOnlyFourFieldsGetDefaults) {
  TTempDir dir;
  TStationFields fields = SampleFields();
  LoadAuxFile(fields, dir.Path());
  TStationFields expected = SampleFields();
  expected.Serie = "0001";
  expected.Porta = "COM1";
  expected.Modelo = "ecfBematech";
  expected.Vias = "1";
  EXPECT_EQ(fields, expected);
}

TEST(AuxFileWrite, FirstWriteDigestsTheRequirementFile) {
  TTempDir dir;
  dir.Write("sys_info.ini", "x\r\nx\r\nx\r\nshared/\r\n");
  dir.Write("shared/REQUISITO_IX_ANEXO_10.TXT", "abc");
  TStationFields fields = SampleFields();
  fields.Modelo = "Impressão"_cp;
  WriteAuxFileHead(fields, dir.Path());

  const auto lines = ReadTextLines(dir.Path() / "Arquivo_auxiliar.txt");
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], ScrambleByFirstChar("900150983CD24FB0D6963F7D28E17F72"));
  EXPECT_EQ(lines[1], "1-");
  const std::vector<std::string> expected = {
      "0002", "COM2", std::string("Impressão"_cp), "2", "2", "BE0123456789", "0001", "003", "TEF Discado"};
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(Unscramble(lines[i + 2]), expected[i]) << "line " << i + 3;
  // The first 39 bytes are the digest line and "1-", each ended by CR LF.
  EXPECT_EQ(dir.Read("Arquivo_auxiliar.txt").substr(0, 39), lines[0] + "\r\n1-\r\n") << "CR LF line ends";

  TStationFields loaded;
  LoadAuxFile(loaded, dir.Path());
  EXPECT_EQ(loaded, fields);
}

// A stored file keeps its own digest line and its spelling of the name. Lines past 11 are dropped,
// and module "7" is written as "3".
TEST(AuxFileWrite, LaterWritesKeepTheStoredDigestLineAndDropTheRest) {
  TTempDir dir;  // no requirement file: it must not be needed
  dir.Write("arquivo_auxiliar.TXT", "stored digest\r\n1-\r\n" + std::string(30, 'z') + "\r\nmore\r\n");
  TStationFields fields = SampleFields();
  fields.Module = BusinessModuleFromCode("7");
  WriteAuxFileHead(fields, dir.Path());
  const auto lines = ReadTextLines(dir.Path() / "arquivo_auxiliar.TXT");
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], "stored digest");
  EXPECT_EQ(Unscramble(lines[6]), "3");
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "Arquivo_auxiliar.txt"))
      << "the existing spelling is written";
}

// Both calls need the requirement file when no file exists, and neither creates anything.
TEST(AuxFileWrite, AMissingRequirementFileWritesNothing) {
  TTempDir dir;
  EXPECT_THROW(WriteAuxFileHead(SampleFields(), dir.Path()), EInOutError);
  EXPECT_THROW(AuxFileHead(SampleFields(), dir.Path()), EInOutError);
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// The head that the save hands to the rewrite is the one the file would give
// back: the same keys write the same bytes, a value that no key keeps clear of
// CR and LF included (its line splits, and the head is the first 11 lines).
TEST(AuxFileWrite, TheHeadInMemoryIsTheHeadAsWrittenAndReadBack) {
  // Every key turns one of these bytes into CR or LF, so the written line splits. The same seed
  // before both calls gives both the same keys, and the file read back is cut or padded to 11
  // lines.
  TStationFields splitting = SampleFields();
  splitting.Porta = "\x04\xFE\xF8\xF2";  // every key moves one of them onto CR or LF
  for (const TStationFields& fields : {SampleFields(), splitting}) {
    TTempDir dir;
    dir.Write("Arquivo_auxiliar.txt", "stored digest\r\n");
    SeedScramble(7);
    const auto head = AuxFileHead(fields, dir.Path());
    EXPECT_EQ(dir.Read("Arquivo_auxiliar.txt"), "stored digest\r\n") << "nothing written";
    SeedScramble(7);
    WriteAuxFileHead(fields, dir.Path());
    auto written = ReadTextLines(dir.Path() / "Arquivo_auxiliar.txt", 11);
    written.resize(11);
    EXPECT_EQ(head, written) << fields.Porta;
  }
}

// BAIXADA "S" prefixes the serial with "BX-". The module and TEF lines are appended as passed,
// already scrambled.
TEST(StationRecords, OtherPrinterLinesAndTheWrittenOffSerial) {
  const std::string moduleLine = Scramble("2"), tefLine = Scramble("TEF");
  TPrinterRow row{
      "0003", "COM3", "ecfEpson",
      "1",    "EP99", "S",
      "0002", "004",  {"123456", "ECF-IF", "EPSON", "TM-T81", "01.00.00", "07/03/2009", "10:00:00"}};
  std::vector<std::string> lines;
  AppendOtherStationRecord(lines, row, moduleLine, tefLine);
  ASSERT_EQ(lines.size(), KStationRecordLines);
  EXPECT_EQ(lines[4], moduleLine) << "copied as stored";
  EXPECT_EQ(lines[8], tefLine) << "copied as stored";
  const std::vector<std::string> expected = {"0003",
                                             "COM3",
                                             "ecfEpson",
                                             "1",
                                             "2",
                                             "BX-EP99",
                                             "0002",
                                             "004",
                                             "TEF",
                                             "123456",
                                             "ECF-IF",
                                             "EPSON",
                                             "TM-T81",
                                             "01.00.00",
                                             "07/03/2009",
                                             "10:00:00",
                                             std::string(KStationSeparator)};
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(Unscramble(lines[i]), expected[i]) << "value " << i + 1;

  // Only exactly "S" adds the prefix: lower case, empty, "N" and "SS" leave the serial unchanged.
  for (const char* baixada : {"s", "", "N", "SS"}) {
    row.Baixada = baixada;
    lines.clear();
    AppendOtherStationRecord(lines, row, moduleLine, tefLine);
    EXPECT_EQ(Unscramble(lines[5]), "EP99") << '"' << baixada << '"';
  }
}

TEST(AuxFileContents, DecodesTheRecordsOfAFile) {
  std::vector<std::string> lines = {ScrambleByFirstChar("ABC"), "1-"};
  for (int i = 0; i < 17; ++i) lines.push_back(Scramble("this" + std::to_string(i)));
  for (int i = 0; i < 17 + 5; ++i) lines.push_back(Scramble("other" + std::to_string(i)));
  const auto contents = DecodeAuxFile(lines);
  EXPECT_EQ(contents.Digest, "ABC");
  EXPECT_EQ(contents.Line2, "1-");
  ASSERT_EQ(contents.ThisStation.size(), 17u);
  EXPECT_EQ(contents.ThisStation[16], "this16");
  ASSERT_EQ(contents.OtherStations.size(), 2u);
  EXPECT_EQ(contents.OtherStations[0][0], "other0");
  EXPECT_EQ(contents.OtherStations[1].size(), 5u) << "a record cut short keeps what is there";

  // A short file pads this workstation's values with empty strings and has no other records.
  const auto shortFile = DecodeAuxFile({"x", "1-", Scramble("0001")});
  EXPECT_EQ(shortFile.ThisStation[0], "0001");
  EXPECT_EQ(shortFile.ThisStation[1], "");
  EXPECT_TRUE(shortFile.OtherStations.empty());
}
