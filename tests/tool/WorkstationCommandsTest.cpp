// "impressora" and "parametro" on a real installation, from outside its
// folder: what they read, what they store, and what they refuse.

#include <gtest/gtest.h>

#include <sstream>

#include "auxfiles/AuxFile.h"
#include "data/DataModule.h"
#include "support/DatabaseProbe.h"
#include "support/Installation.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"
#include "tool/ToolCommand.h"
#include "util/Cp1252.h"
#include "util/TextFile.h"
#include "util/Util.h"

using namespace pdvconf;
using namespace pdvconf::test;

namespace {

// Everything one in-process run leaves behind: the exit code and the whole text written to each
// stream, kept so assertions can come after the call.
struct TRun {
  int Code;
  std::string Out;
  std::string Err;
};

// Runs the command with string streams in place of the console, so a test can compare the full
// output and tell stdout from stderr.
TRun Tool(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int code = tool::RunTool(args, out, err);
  return {code, out.str(), err.str()};
}

class WorkstationCommands : public testing::Test {
 protected:
  // Each test gets its own installation with one parameter row per table: ordem 2.46 in
  // PARAMETROS_DIV holding '10,00' and ordem 1.04 in PARAMETROS_DIV2 holding '3'. The parametro
  // test reads and overwrites these rows.
  WorkstationCommands()
      : FInstallation(std::string(KInstallationAgente) +
                      "INSERT INTO PARAMETROS_DIV VALUES ('2.46', 'N', 'TAXA', '10,00');"
                      "INSERT INTO PARAMETROS_DIV2 VALUES ('1.04', 'I', 'CASAS', '3');") {}

  // Builds a full 'impressora gravar' call whose values all pass. Extra options are appended after
  // them, and the refusal cases add a second --porta or --modelo that they expect to be judged.
  std::vector<std::string> Save(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"impressora", "gravar",   "--pasta", Folder(), "--nr-conf", "0001",
                                     "--modelo",   "ECFEPSON", "--porta", "COM2",   "--serie",   "EP0001",
                                     "--vias",     "2",        "--loja",  "0001",   "--ecf",     "001"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
  std::string Folder() const { return FInstallation.Folder().string(); }
  /// Every column of every printer row, and AGENTE's setting, CHAVE decoded.
  std::string Rows() {
    // The data module exists only for this call and is pointed at the installation's alias before
    // PrinterRowsAndSetting reads.
    TMessageRecorder messages;
    TDados dados(messages);
    dados.Database1.SetAliasName(FInstallation.Alias());
    return PrinterRowsAndSetting();
  }

  // Built anew for each test, so nothing stored by one test is seen by another.
  TInstallation FInstallation;
};

}  // namespace

TEST_F(WorkstationCommands, SavesAsTheWindowDoesAndAgainChangesOnlyTheRandomKeys) {
  // The first save passes every option, including the fiscal memory flag and both module options.
  // The model and TEF module are given in capitals here and are expected back in the window's
  // spelling, ecfEpson and gpTefDial.
  const TRun first = Tool(Save({"--leitura-mf", "s", "--modulo", "2", "--modulo-tef", "GPTEFDIAL"}));
  ASSERT_EQ(first.Code, 0) << first.Err;
  EXPECT_EQ(first.Out, "URGENTE: Se você alterou as informações reinicie o programa.\n");
  const auto path = AuxFilePath(FInstallation.Folder());
  const auto lines = ReadTextLines(path);
  const std::vector<std::string> head = {"0001",   "COM2", "ecfEpson", "2",        "2",
                                         "EP0001", "0001", "001",      "gpTefDial"};
  ASSERT_EQ(lines.size(), 19u);
  // The nine head values start at index 2 and each is stored scrambled. Index i goes into the
  // failure text so a mismatch names its field.
  for (std::size_t i = 0; i < head.size(); ++i) EXPECT_EQ(Unscramble(lines[2 + i]), head[i]) << i;
  const std::string rows = Rows();
  // Rows decodes CHAVE, which must be the serie followed by the model: EP0001 then ecfEpson.
  EXPECT_NE(rows.find("CHAVE=EP0001ecfEpson;"), std::string::npos) << rows;
  EXPECT_NE(rows.find("LEITURA_MF_AUTO=S"), std::string::npos) << rows;

  // The same call again: the options left out keep what the installation holds.
  const TRun second = Tool(Save());
  // The second save leaves out --leitura-mf, --modulo and --modulo-tef, yet the rows must come out
  // identical.
  ASSERT_EQ(second.Code, 0) << second.Err;
  EXPECT_EQ(Rows(), rows);
  const auto again = ReadTextLines(path);
  ASSERT_EQ(again.size(), lines.size());
  // The scrambled form of a line may differ between saves, so lines are compared after Unscramble.
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(Unscramble(again[i]), Unscramble(lines[i])) << i;
  EXPECT_EQ(again[0], lines[0]);

  // The JSON report must show what the first save stored, including module code 2 and flag S,
  // which the second save did not repeat.
  const TRun shown = Tool({"impressora", "--pasta", Folder(), "--json"});
  ASSERT_EQ(shown.Code, 0) << shown.Err;
  for (const char* part :
       {"\"modelo\": \"ecfEpson\"", "\"codigo_modulo\": \"2\"", "\"modulo_tef\": \"gpTefDial\"",
        "\"leitura_memoria_fiscal\": \"S\"", "\"CHAVE\": \"EP0001ecfEpson\"", "\"VIAS\": \"2\""})
    EXPECT_NE(shown.Out.find(part), std::string::npos) << part << "\n" << shown.Out;
}

TEST_F(WorkstationCommands, RefusesAsTheWindowDoesAndWritesNothing) {
  struct TCase {
    std::vector<std::string> Args;
    int Code;
    std::string Err;  // a part of it
  };
  // Code 1 comes with the window's own refusal texts, and code 2 with errors that name an option.
  // Every case must leave stdout empty.
  const TCase cases[] = {
      {Save({"--porta", "  "}), 1, "Favor definir uma porta válida."},
      {Save({"--modelo", "Epson"}), 1, "Favor definir um modelo de ECF válido."},
      {Save({"--vias", "99999999999"}), 1, "\"Vias TEF\""},
      {Save({"--modulo", "7"}), 2, "--modulo"},
      {Save({"--modulo-tef", "gpTef"}), 2, "--modulo-tef"},
      {{"impressora", "gravar", "--pasta", Folder(), "--nr-conf", "1"}, 2, "--modelo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Err);
    const TRun run = Tool(c.Args);
    EXPECT_EQ(run.Code, c.Code);
    EXPECT_NE(run.Err.find(c.Err), std::string::npos) << run.Err;
    EXPECT_TRUE(run.Out.empty());
  }
  // After all six refusals there is no auxiliary file, and AGENTE's flag is still N with no
  // printer row beside it.
  EXPECT_FALSE(std::filesystem::exists(AuxFilePath(FInstallation.Folder())));
  EXPECT_EQ(Rows(), "LEITURA_MF_AUTO=N");
}

TEST_F(WorkstationCommands, ShowsAnInstallationNeverSavedAndAMissingOne) {
  // A never-saved installation still reports the default Nr.conf 0001 and says there is neither an
  // auxiliary file nor a printer row.
  const TRun shown = Tool({"impressora", "--pasta", Folder()});
  ASSERT_EQ(shown.Code, 0) << shown.Err;
  EXPECT_NE(shown.Out.find("sem Arquivo_auxiliar.txt"), std::string::npos) << shown.Out;
  EXPECT_NE(shown.Out.find("Nr.conf.: 0001"), std::string::npos) << shown.Out;
  EXPECT_NE(shown.Out.find("Nenhuma linha de CUPOM_IMPRESSORAS"), std::string::npos) << shown.Out;
  TTempDir empty;
  // A folder without SYS_INFO.INI gives exit code 1, and the error names that file.
  const TRun missing = Tool({"impressora", "--pasta", empty.Path().string()});
  EXPECT_EQ(missing.Code, 1);
  EXPECT_NE(missing.Err.find("SYS_INFO.INI"), std::string::npos) << missing.Err;
}

TEST_F(WorkstationCommands, ParametersAreReadAndStoredAsTheGridStoresThem) {
  // One value after the command reads it. Two values store the second one and print it back.
  const TRun read = Tool({"parametro", "2.46", "--pasta", Folder()});
  EXPECT_EQ(read.Code, 0) << read.Err;
  EXPECT_EQ(read.Out, "10,00\n");
  // Options and positional arguments may come in any order. 1.5 is printed back as 1,50, in the
  // same form as the '10,00' it replaced.
  const TRun stored = Tool({"parametro", "--pasta", Folder(), "2.46", "1.5"});
  EXPECT_EQ(stored.Code, 0) << stored.Err;
  EXPECT_EQ(stored.Out, "1,50\n");
  const TRun json = Tool({"parametro", "1.04", "-2", "--json", "--pasta", Folder()});
  EXPECT_EQ(json.Code, 0) << json.Err;
  EXPECT_EQ(
      json.Out,
      "{\"tabela\": \"PARAMETROS_DIV2\", \"ordem\": \"1.04\", \"tipo\": \"I\", \"parametro\": \"CASAS\", "
      "\"valor\": \"-2\"}\n");
  // A number too large is refused with code 1 and 'Nada foi gravado.'. The read at the end shows
  // -2 is still stored.
  const TRun refused = Tool({"parametro", "1.04", "99999999999999999999", "--pasta", Folder()});
  EXPECT_EQ(refused.Code, 1);
  EXPECT_NE(refused.Err.find("Nada foi gravado."), std::string::npos) << refused.Err;
  // An ordem that is in neither table gives code 1.
  const TRun unknown = Tool({"parametro", "9.99", "--pasta", Folder()});
  EXPECT_EQ(unknown.Code, 1);
  EXPECT_EQ(Tool({"parametro", "1.04", "--pasta", Folder()}).Out, "-2\n");
}
