// The save's rules without a window: the checks in their order, the
// configuration number, what lands in the file, the row and AGENTE, and that
// a save refused or failed anywhere writes nothing at all.

#include <filesystem>
#include <functional>

#include <gmock/gmock.h>

#include "auxfiles/AuxFile.h"
#include "support/TempDir.h"
#include "util/Cp1252.h"
#include "util/SystemLog.h"
#include "util/TextFile.h"
#include "util/Util.h"
#include "workstation/WorkstationFixture.h"

using namespace pdvconf;
using namespace pdvconf::test;
using testing::HasSubstr;

namespace {

// The message of every successful save.
const std::string KRestart("URGENTE: Se você alterou as informações reinicie o programa."_cp);
// The refusal when the configuration number already belongs to another printer.
const std::string KTaken(
    "Este número de série interno já foi usado para outra configuração de impressora, tente outro."_cp);

class WorkstationSave : public WorkstationTest {
 protected:
  std::filesystem::path AuxPath() { return AuxFilePath(FInstallation.Folder()); }
  // Config() adds the printer BE01 by default, while the fixture's seeded printer is DR02.
  std::string Row(const std::string& column, const std::string& serie = "BE01") {
    return Value("SELECT " + column + " FROM CUPOM_IMPRESSORAS WHERE SERIE='" + serie + "'");
  }
  // The state before any save: no auxiliary file, only the seeded printer row, and LEITURA_MF_AUTO
  // still 'N'. Tests whose save is refused or undone compare against it.
  void ExpectNothingWritten() {
    EXPECT_FALSE(std::filesystem::exists(AuxPath()));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CUPOM_IMPRESSORAS"), "1");
    EXPECT_EQ(Value("SELECT LEITURA_MF_AUTO FROM AGENTE"), "N");
  }
};

}  // namespace

TEST_F(WorkstationSave, ChecksStopAtTheFirstFailureInOrderAndNameTheValue) {
  struct TCase {
    const char* Name;
    std::function<void(TStationFields&)> Spoil;
    TConfigField Field;
    std::string_view Message;  // or a part of it
  };
  // Each case spoils values of an otherwise complete configuration. "all empty" and "modelo before
  // vias" spoil more than one value, so the expected field shows which check runs first.
  const TCase cases[] = {
      // Blanks and control characters only count as empty; the port comes first.
      {"all empty", [](TStationFields& s) { s = {}; }, cfPorta, "Favor definir uma porta válida."_cp},
      {"serie", [](TStationFields& s) { s.Serie = " \t"; }, cfSerie, "Favor definir uma série válida."_cp},
      {"nro_serie", [](TStationFields& s) { s.NroSerie = " "; }, cfNroSerie,
       "Favor definir uma série do ECF válida."_cp},
      {"modelo before vias", [](TStationFields& s) { s.Modelo = s.Vias = ""; }, cfModelo,
       "Favor definir um modelo de ECF válido."_cp},
      {"vias", [](TStationFields& s) { s.Vias = "  "; }, cfVias,
       "Favor definir uma quantidade de vias válida."_cp},
      {"loja", [](TStationFields& s) { s.NroOrdem = ""; }, cfNroOrdem,
       "Favor definir um número de loja válido."_cp},
      {"ecf", [](TStationFields& s) { s.NroECF = "\r\n"; }, cfNroECF,
       "Favor definir um número de ecf válido."_cp},
      // Then every value against its column, named by the window's label.
      {"vias beyond INTEGER", [](TStationFields& s) { s.Vias = "99999999999"; }, cfVias, "\"Vias TEF\""},
      {"port beyond 15", [](TStationFields& s) { s.Porta = std::string(16, 'P'); }, cfPorta, "\"Porta ECF\""},
      {"store beyond 4", [](TStationFields& s) { s.NroOrdem = "00001"; }, cfNroOrdem, "\"Loja\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TWorkstationConfig config = Config();
    c.Spoil(config.Station);
    // Each case saves through a newly built TWorkstation.
    const TSaveResult result = Workstation().Save(config);
    EXPECT_EQ(result.Outcome, soRefused);
    EXPECT_EQ(result.Field, c.Field);
    EXPECT_NE(result.Message.find(c.Message), std::string::npos) << result.Message;
    // The "Favor" messages must match whole. Column-limit messages are only checked for the quoted
    // label, since the rest varies with the value.
    if (c.Message.starts_with("Favor")) {
      EXPECT_EQ(result.Message, c.Message);
    }
  }
  ExpectNothingWritten();
  // With AGENTE emptied, even a complete configuration is refused with no field named and a
  // message naming AGENTE, and no file is written.
  FInstallation.Database().Run("DELETE FROM AGENTE;");
  const TSaveResult noCompany = Workstation().Save(Config());
  EXPECT_EQ(noCompany.Outcome, soRefused);
  EXPECT_EQ(noCompany.Field, cfNone);
  EXPECT_NE(noCompany.Message.find("AGENTE"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(AuxPath()));
}

TEST_F(WorkstationSave, FirstSaveWritesTheFileTheRowAndAgenteTogether) {
  TWorkstationConfig config = Config();
  config.Station.Vias = "2 vias";
  config.Station.Module = bmFuelStation;
  config.LeituraMemoriaFiscal = true;
  bool told = false;
  // The callback runs when the save succeeds, and told records that it did.
  const TSaveResult result = Workstation().Save(config, [&] { told = true; });
  ASSERT_EQ(result.Outcome, soSaved) << result.Message;
  EXPECT_EQ(result.Message, KRestart);
  EXPECT_TRUE(told);
  const auto lines = ReadTextLines(AuxPath());
  ASSERT_EQ(lines.size(), 19u + 17u);  // the other printer's record; the new row arrives at the next rewrite
  EXPECT_EQ(lines[0], ScrambleByFirstChar("900150983CD24FB0D6963F7D28E17F72"));  // MD5 of "abc"
  EXPECT_EQ(lines[1], "1-");
  const std::vector<std::string> head = {"0001", "COM1", "ecfBematech", "2 vias",   "2",
                                         "BE01", "0001", "001",         "gpTefDial"};
  // Each head line from lines[2] on is scrambled. Vias keeps "2 vias" as typed, while the row's
  // VIAS column below gets 2.
  for (std::size_t i = 0; i < head.size(); ++i) EXPECT_EQ(Unscramble(lines[2 + i]), head[i]) << i;
  EXPECT_EQ(Row("VIAS"), "2");
  EXPECT_EQ(Row("SERIE_INT"), "0001");
  // CHAVE holds the ECF serial followed by the model, scrambled. SetPrinterKey in the fixture's
  // BeforePost sets it.
  EXPECT_EQ(Unscramble(Row("CHAVE")), "BE01ecfBematech");
  EXPECT_EQ(Value("SELECT LEITURA_MF_AUTO FROM AGENTE"), "S");

  // What was saved reads back as the window shows it.
  TWorkstationConfig read = Workstation().Read();
  // Read must give back exactly the configuration that was saved.
  EXPECT_EQ(read, config);
}

// The seeded printer DR02 with ECF 002 holds number 0002, and every case asks for 0002. BE01,
// "dr02" and DR02 under ECF 003 are each another printer and are refused. Only DR02 with ECF 002
// saves.
TEST_F(WorkstationSave, TheNumberBelongsToOnePrinterAsTheDatabaseComparesTexts) {
  struct TCase {
    const char* Name;
    TWorkstationConfig Config;
    TSaveOutcome Outcome;
  };
  const auto printer = [](const std::string& nroSerie, const std::string& ecf) {
    TWorkstationConfig config = Config("0002", nroSerie);
    config.Station.NroECF = ecf;
    return config;
  };
  const TCase cases[] = {
      {"another printer's number", printer("BE01", "001"), soRefused},
      {"that printer in another case is another printer", printer("dr02", "002"), soRefused},
      {"that printer's number under another ECF number", printer("DR02", "003"), soRefused},
      {"the printer itself keeps its number", printer("DR02", "002"), soSaved},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // ConfigNumberTaken must agree with the outcome Save gives for the same configuration.
    EXPECT_EQ(Workstation().ConfigNumberTaken(c.Config), c.Outcome == soRefused);
    const TSaveResult result = Workstation().Save(c.Config);
    EXPECT_EQ(result.Outcome, c.Outcome) << result.Message;
    if (c.Outcome == soRefused) {
      EXPECT_EQ(result.Message, KTaken);
      EXPECT_EQ(result.Field, cfSerie);
      EXPECT_FALSE(std::filesystem::exists(AuxPath()));
    }
  }
  // Only one row remains because the refusals wrote nothing and DR02's own save edited the seeded
  // row.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM CUPOM_IMPRESSORAS"), "1");
}

TEST_F(WorkstationSave, SavingAgainEditsTheRowFoundIgnoringCaseAndANewNumberMovesIt) {
  ASSERT_EQ(Workstation().Save(Config()).Outcome, soSaved);
  // The first save added BE01 with 0001. This save finds that row despite "be01" and edits it: the
  // count stays at seed plus one, SERIE becomes "be01" and SERIE_INT becomes 0005.
  TWorkstationConfig again = Config("0005", "be01");  // the same printer, typed in another case
  again.Station.Vias = "abc";
  ASSERT_EQ(Workstation().Save(again).Outcome, soSaved);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM CUPOM_IMPRESSORAS"), "2");
  EXPECT_EQ(Row("SERIE_INT", "be01"), "0005");
  EXPECT_EQ(Row("VIAS", "be01"), "0");
  EXPECT_EQ(Unscramble(ReadTextLines(AuxPath())[5]), "abc");
}

TEST_F(WorkstationSave, ARowChangedSinceItWasReadIsNotOverwritten) {
  ASSERT_EQ(Workstation().Save(Config()).Outcome, soSaved);
  const std::string fileBefore = ReadFileBytes(AuxPath());
  // This connection changes the row behind the save, so the save no longer matches what it read.
  FInstallation.Database().Run("UPDATE CUPOM_IMPRESSORAS SET PORTA = 'COM5' WHERE SERIE = 'BE01';");
  TWorkstationConfig config = Config();
  config.Station.Porta = "COM3";
  const TSaveResult result = Workstation().Save(config);
  EXPECT_EQ(result.Outcome, soChangedElsewhere);
  EXPECT_NE(result.Message.find("outra estação"_cp), std::string::npos) << result.Message;
  // The file stays byte for byte as it was, the other port survives, and the printer table is left
  // browsing rather than editing.
  EXPECT_EQ(ReadFileBytes(AuxPath()), fileBefore);
  EXPECT_EQ(Row("PORTA"), "COM5");
  EXPECT_EQ(FPrinters.State(), TDataSetState::dsBrowse);
}

TEST_F(WorkstationSave, APrinterAddedElsewhereSinceTheRowsWereReadIsNotAddedTwice) {
  // The table is opened before the insert below, so the save works from rows that lack the printer
  // added as "be01".
  FPrinters.Open();
  FInstallation.Database().Run(PrinterRowSql("0005", "be01", "0001", "001"));
  const TSaveResult result = Workstation().Save(Config());
  EXPECT_EQ(result.Outcome, soChangedElsewhere) << result.Message;
  EXPECT_FALSE(std::filesystem::exists(AuxPath()));
  // UPPER counts both spellings, so exactly one row for the printer remains and it keeps 0005.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM CUPOM_IMPRESSORAS WHERE UPPER(SERIE) = 'BE01'"), "1");
  EXPECT_EQ(Row("SERIE_INT", "be01"), "0005");
}

TEST_F(WorkstationSave, ASaveWaitsForAnotherWorkstationsSaveAndThenSaysItIsBusy) {
  // Another workstation's save in progress: it holds the tables a save writes.
  TDatabase other("OUTRA_ESTACAO");
  other.SetAliasName(FInstallation.Alias());
  other.Params = FDados.Database1.Params;
  // A second connection reserves both tables a save writes. With LockTimeoutSeconds at 1 the save
  // gives up quickly, reporting the busy notice followed by the database's lock time-out text.
  other.StartTransaction({"CUPOM_IMPRESSORAS", "AGENTE"});
  FDados.Database1.LockTimeoutSeconds = 1;

  const TSaveResult busy = Workstation().Save(Config());
  EXPECT_EQ(busy.Outcome, soFailed);
  EXPECT_THAT(busy.Message,
              testing::StartsWith(
                  std::string("Outra estação está gravando a configuração de impressora neste momento. Nada "
                              "foi gravado. Aguarde um instante e grave de novo.\n\n"_cp)));
  EXPECT_THAT(busy.Message, HasSubstr("lock time-out"));
  other.Rollback();
  ExpectNothingWritten();

  // Once the other transaction rolls back, the same save goes through.
  EXPECT_EQ(Workstation().Save(Config()).Outcome, soSaved);
  EXPECT_EQ(Row("SERIE_INT"), "0001");
}

TEST_F(WorkstationSave, ARefusalOfAgenteTakesThePrinterRowBackAndLeavesNoFile) {
  // The constraint makes the AGENTE write fail after the printer row has been written. The row
  // must be taken back, and the data module itself shows the one message.
  FInstallation.Database().Run("ALTER TABLE AGENTE ADD CONSTRAINT MF_OFF CHECK (LEITURA_MF_AUTO <> 'S');");
  TWorkstationConfig config = Config();
  config.LeituraMemoriaFiscal = true;
  const TSaveResult result = Workstation().Save(config);
  // The data module shows the database's refusal of AGENTE itself.
  EXPECT_EQ(result.Outcome, soFailedShown);
  ASSERT_EQ(FMessages.Messages.size(), 1u);
  ExpectNothingWritten();
  EXPECT_EQ(FDados.Agente.State(), TDataSetState::dsBrowse);
}

TEST_F(WorkstationSave, AMissingRequirementFileStopsTheFirstSaveBeforeAnythingIsWritten) {
  // Without this file in compartilhado the first save throws, and nothing may have been written by
  // then.
  std::filesystem::remove(FInstallation.Folder() / "compartilhado" / "REQUISITO_IX_ANEXO_10.TXT");
  EXPECT_ANY_THROW(Workstation().Save(Config()));
  ExpectNothingWritten();
}

TEST_F(WorkstationSave, ReadingShowsWhatTheListsWouldShow) {
  TWorkstationConfig initial = Workstation().Read();
  // With no auxiliary file Read shows the defaults, with ModuloTEF as a single blank.
  EXPECT_EQ(initial.Station, (TStationFields{"0001", "COM1", "ecfBematech", "1", bmRetail, "", "", "", " "}));
  EXPECT_FALSE(initial.LeituraMemoriaFiscal);

  // A model and a TEF module are read as their lists' items, or as no choice.
  WriteAuxFileHead({"0003", "COM2", "ECFEPSON", "2", bmServices, "EP01", "0001", "003", "gptefdisc"},
                   FInstallation.Folder());
  FInstallation.Database().Run("UPDATE AGENTE SET LEITURA_MF_AUTO = 'S';");
  // Closing Agente lets the next Read see the LEITURA_MF_AUTO just set to 'S'.
  FDados.Agente.Close();
  TWorkstationConfig read = Workstation().Read();
  EXPECT_EQ(read.Station, (TStationFields{"0003", "COM2", "ecfEpson", "2", bmServices, "EP01", "0001", "003",
                                          "gpTefDisc"}));
  EXPECT_TRUE(read.LeituraMemoriaFiscal);
  // "Epson" and "Outro" match no list item, so both read as no choice.
  WriteAuxFileHead({"0003", "COM2", "Epson", "2", bmServices, "EP01", "0001", "003", "Outro"},
                   FInstallation.Folder());
  read = Workstation().Read();
  EXPECT_EQ(read.Station.Modelo, "");
  EXPECT_EQ(read.Station.ModuloTEF, "");
}

TEST_F(WorkstationSave, TheLogTellsWhatASaveChangedAndNoWriteThatWasUndone) {
  // Each capture holds only the lines logged after it was created, so second sees the second save
  // alone.
  TLogCapture log;
  ASSERT_EQ(Workstation().Save(Config()).Outcome, soSaved);
  EXPECT_THAT(log.All(), HasSubstr("CUPOM_IMPRESSORAS: linha incluída: "));
  EXPECT_THAT(log.All(), HasSubstr("arquivo auxiliar " + AuxPath().string() +
                                   " criado: configuração \"\" → \"0001\", porta \"\" → \"COM1\""));

  TLogCapture second;
  TWorkstationConfig config = Config();
  config.Station.Porta = "COM3";
  ASSERT_EQ(Workstation().Save(config).Outcome, soSaved);
  EXPECT_THAT(second.All(),
              HasSubstr("CUPOM_IMPRESSORAS (SERIE_INT \"0001\") alterada: PORTA \"COM1\" → \"COM3\""));
  // The save's line ends with how long the tables were reserved, in milliseconds.
  EXPECT_THAT(second.All(), testing::ContainsRegex(
                                " gravado: porta \"COM1\" → \"COM3\"; tabelas reservadas por [0-9]+ ms\n"));

  // Refused before any write, and rolled back after the row was written: the
  // log has no line of a write either time.
  TLogCapture undone;
  // 0002 is the seeded printer's number, so this is refused before any write. The save after it
  // writes the row and is then rolled back as changed elsewhere.
  EXPECT_EQ(Workstation().Save(Config("0002")).Outcome, soRefused);
  FInstallation.Database().Run("UPDATE CUPOM_IMPRESSORAS SET PORTA = 'COM5' WHERE SERIE = 'BE01';");
  config.Station.Porta = "COM4";
  EXPECT_EQ(Workstation().Save(config).Outcome, soChangedElsewhere);
  EXPECT_EQ(undone.All(), "");
}

TEST_F(WorkstationSave, AnAuxiliaryFileLinkedOutOfTheFolderIsRefusedAndNothingIsWritten) {
  TTempDir elsewhere;
  const auto victim = elsewhere.Write("senhas.cfg", "intact\r\n");
  // A symbolic link in the installation folder named Arquivo_auxiliar.txt points at a file outside
  // it. The save must fail, name the link's target and leave that file and the printer rows as
  // they were.
  std::filesystem::create_symlink(victim, FInstallation.Folder() / "Arquivo_auxiliar.txt");
  const TSaveResult result = Workstation().Save(Config());
  EXPECT_EQ(result.Outcome, soFailed);
  EXPECT_NE(result.Message.find("Nada foi gravado."_cp), std::string::npos) << result.Message;
  EXPECT_NE(result.Message.find("é um link simbólico para "_cp + victim.string()), std::string::npos)
      << result.Message;
  EXPECT_EQ(elsewhere.Read("senhas.cfg"), "intact\r\n");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM CUPOM_IMPRESSORAS"), "1");
}
