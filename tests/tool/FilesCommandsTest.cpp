/*
 * Tests the pdvconf-tool commands md5, auxiliar and gt through RunTool, capturing the exit code
 * and both streams. The fixture writes an auxiliary file and a grand-total file. The auxiliary
 * file holds this station's scrambled fields, its fiscal lines and one other station's record. The
 * fixture then makes that folder the working folder, so commands given no folder find the files.
 * TearDown switches back.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <sstream>

#include "auxfiles/GrandTotalFile.h"
#include "auxfiles/StationRecord.h"
#include "support/TempDir.h"
#include "tool/ToolCommand.h"
#include "util/Cp1252.h"
#include "util/TextFile.h"
#include "util/Util.h"

using namespace pdvconf;
using pdvconf::test::TTempDir;

namespace {
struct TRun {
  int Code;
  std::string Out;
  std::string Err;
};

TRun Tool(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int code = tool::RunTool(args, out, err);
  return {code, out.str(), err.str()};
}

// A small installation: an auxiliary file with this workstation and one other
// printer (a written-off one), and a grand-total file; the tests run inside it.
class InstallationFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The working folder is shared by the whole process, so it is saved first and restored in
    // TearDown, even after a failing test.
    FSavedFolder = std::filesystem::current_path();
    // The first line is the same digest that Md5OfAFile expects for "abc", passed through
    // ScrambleByFirstChar. The second line stays plain.
    std::vector<std::string> lines = {ScrambleByFirstChar("900150983CD24FB0D6963F7D28E17F72"), "1-"};
    for (const char* value :
         {"0001", "COM1", "ecfBematech", "1", "2", "BE0101", "0001", "001", "TEF Dedicado"})
      lines.push_back(Scramble(value));
    AppendFiscalLines(lines,
                      {"123456", "ECF-IF", "BEMATECH", "MP-4000", "01.00.01", "07/03/2009", "12:00:00"});
    // lines[6] and lines[10] are this station's scrambled module code ("2") and TEF module, passed
    // on for the other station's record.
    AppendOtherStationRecord(lines,
                             {"0002",
                              "COM2",
                              "ecfEpson",
                              "2",
                              "EP02",
                              "S",
                              "0001",
                              "002",
                              {"654321", "ECF-IF", "EPSON", std::string("Impressão"_cp), "1", "", ""}},
                             lines[6], lines[10]);
    // The file is written in mixed case. AuxiliarAsJson asks for Arquivo_Auxiliar.txt and still
    // gets exit code 0.
    FDir.Write("arquivo_auxiliar.TXT", JoinCrLf(lines));
    WriteGrandTotal("BE0101", "1234,56", FDir.Path());
    std::filesystem::current_path(FDir.Path());
  }
  void TearDown() override { std::filesystem::current_path(FSavedFolder); }

  TTempDir FDir;
  std::filesystem::path FSavedFolder;
};
}  // namespace

TEST_F(InstallationFolder, Md5OfAFile) {
  FDir.Write("REQUISITO_IX_ANEXO_10.TXT", "abc");
  const auto run = Tool({"md5", "REQUISITO_IX_ANEXO_10.TXT"});
  EXPECT_EQ(run.Code, 0);
  EXPECT_EQ(run.Out, "900150983CD24FB0D6963F7D28E17F72\n");

  const auto missing = Tool({"md5", "nothing.txt"});
  EXPECT_EQ(missing.Code, 1);
  EXPECT_NE(missing.Err.find("nothing.txt"), std::string::npos);
}

TEST_F(InstallationFolder, AuxiliarPrintsEveryRecordDecoded) {
  const std::string before = FDir.Read("arquivo_auxiliar.TXT");
  const auto run = Tool({"auxiliar"});
  ASSERT_EQ(run.Code, 0) << run.Err;
  for (const char* expected :
       {"Linha 1 (resumo MD5): 900150983CD24FB0D6963F7D28E17F72\n", "Linha 2: 1-\n",
        "  número da configuração: 0001\n", "  código do módulo: 2 (Posto Combustível)\n",
        "  módulo TEF: TEF Dedicado\n", "  data do software básico: 07/03/2009\n",
        "Outra impressora 1 (linhas 20 a 36):\n", "  número de série do ECF: BX-EP02\n",
        "  modelo do ECF: Impressão\n", "  separador: --------------//---------------\n"})
    EXPECT_NE(run.Out.find(expected), std::string::npos) << expected;
  // Comparing the bytes before and after shows the command leaves the file unchanged.
  EXPECT_EQ(FDir.Read("arquivo_auxiliar.TXT"), before) << "it only reads";
}

TEST_F(InstallationFolder, AuxiliarAsJson) {
  // The JSON includes "0002", the other station's configuration number, so the other-station
  // record is decoded too.
  const auto run = Tool({"auxiliar", "--json", "Arquivo_Auxiliar.txt"});
  ASSERT_EQ(run.Code, 0) << run.Err;
  for (const char* expected :
       {"\"resumo_md5\": \"900150983CD24FB0D6963F7D28E17F72\"", "\"linha_2\": \"1-\"",
        "\"numero_configuracao\": \"0002\"", "\"modelo_ecf\": \"Impressão\"", "\"outras_impressoras\": ["})
    EXPECT_NE(run.Out.find(expected), std::string::npos) << expected;
  EXPECT_EQ(run.Out.front(), '{');
  EXPECT_EQ(run.Out.substr(run.Out.size() - 2), "}\n");
}

TEST_F(InstallationFolder, AuxiliarWithoutAFileFails) {
  const auto run = Tool({"auxiliar", "outro.txt"});
  EXPECT_EQ(run.Code, 1);
  EXPECT_NE(run.Err.find("outro.txt"), std::string::npos);
}

// Any file decodes to something; a file that has no line of the auxiliary
// file's form is refused instead of shown as garbage.
TEST_F(InstallationFolder, AuxiliarRefusesAFileOfAnotherKind) {
  std::string text;
  // Forty semicolon-separated CR LF lines make a plausible text file that still has no line of the
  // auxiliary form.
  for (int i = 1; i <= 40; ++i) text += "Venda " + std::to_string(i) + ";Loja 0001;ECF 003;12,50\r\n";
  std::string binary;
  // Because 37 is odd, (i*37+11)%256 runs through all 256 byte values, so the 4096 bytes are 16
  // full cycles, including control and high bytes.
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 37 + 11) % 256);
  FDir.Write("vendas.csv", text);
  FDir.Write("imagem.bmp", binary);
  // An empty file gets its own message, not the one about lines of the wrong form.
  FDir.Write("vazio.txt", "");
  const std::pair<const char*, std::string> cases[] = {
      {"vendas.csv",
       "vendas.csv não é um arquivo auxiliar: nenhuma linha tem a forma das linhas do "
       "Arquivo_auxiliar.txt.\n"},
      {"imagem.bmp",
       "imagem.bmp não é um arquivo auxiliar: nenhuma linha tem a forma das linhas do "
       "Arquivo_auxiliar.txt.\n"},
      {"vazio.txt", "vazio.txt está vazio: não é um arquivo auxiliar.\n"},
  };
  for (const auto& [file, message] : cases) {
    const auto run = Tool({"auxiliar", file});
    EXPECT_EQ(run.Code, 1) << file;
    EXPECT_EQ(run.Out, "") << file;
    EXPECT_EQ(run.Err, "pdvconf-tool auxiliar: " + message);
  }
  // A file the system wrote keeps its form even when most of it is lost.
  FDir.Write("so_o_inicio.txt", FDir.Read("arquivo_auxiliar.TXT").substr(0, 40));
  // The first 40 bytes of the real file are still accepted, so a partial auxiliary file passes.
  EXPECT_EQ(Tool({"auxiliar", "so_o_inicio.txt"}).Code, 0);
}

TEST_F(InstallationFolder, GrandTotal) {
  auto run = Tool({"gt", "BE0101"});
  EXPECT_EQ(run.Code, 0);
  EXPECT_EQ(run.Out, "1234,56\n");

  // From "/", only --pasta can locate the file. The lower-case be0101 shows the identifier is
  // matched regardless of case.
  std::filesystem::current_path("/");
  run = Tool({"gt", "be0101", "--pasta", FDir.Path().string()});
  EXPECT_EQ(run.Code, 0);
  EXPECT_EQ(run.Out, "1234,56\n");

  run = Tool({"gt", "XX", "--pasta", FDir.Path().string()});
  EXPECT_EQ(run.Code, 1);
  // The error names the file that was looked for, GT_ followed by the identifier and .cfg.
  EXPECT_NE(run.Err.find("GT_XX.cfg"), std::string::npos);

  // An identifier with a path component fails instead of reaching outside the folder.
  run = Tool({"gt", "../BE0101", "--pasta", FDir.Path().string()});
  EXPECT_EQ(run.Code, 1);

  // The R01 dialog closed with the total left blank.
  WriteGrandTotal("BR0202", "", FDir.Path());
  // Going back into the folder makes "." as --pasta resolve to it, and the message shows the
  // folder exactly as it was given.
  std::filesystem::current_path(FDir.Path());
  run = Tool({"gt", "BR0202", "--pasta", "."});
  EXPECT_EQ(run.Code, 1);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "pdvconf-tool gt: GT_BR0202.cfg em . não tem Totalizador Geral (está em branco).\n");
}
