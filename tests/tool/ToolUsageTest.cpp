// The command line of every subcommand: what a wrong one says, and how the
// options are read. A usage error is one line and a pointer to the help.
#include <gtest/gtest.h>

#include <atomic>
#include <sstream>

#include "tool/OptionParser.h"
#include "tool/ScaleToolCommands.h"
#include "tool/ToolCommand.h"

using namespace pdvconf;
using namespace pdvconf::tool;

namespace {

// One wrong command line and its single message line; Pointer builds the line that follows it.
struct TUsageCase {
  std::vector<std::string> Args;
  std::string FirstLine;  // after "pdvconf-tool COMANDO: "
};

// The second line of each usage error, which suggests the subcommand's own help.
std::string Pointer(const std::string& command) {
  return "Use \"pdvconf-tool " + command + " --help\" para ver as opções do comando.\n";
}

}  // namespace

TEST(ToolUsage, AWrongCommandLineSaysWhatInOneLineAndPointsToTheHelp) {
  // Covers a missing required option, an unknown value with the accepted ones listed, a number out
  // of range (an overflowing --timeout included), a missing value, an option the subcommand lacks,
  // and a stray positional.
  const TUsageCase cases[] = {
      {{"ler-peso"}, "falta --modelo"},
      {{"ler-peso", "--modelo", "Toledo"}, "falta --porta"},
      {{"ler-peso", "--porta", "COM1"}, "falta --modelo"},
      {{"ler-peso", "--modelo", "Mettler", "--porta", "COM1"},
       "modelo desconhecido: Mettler (Nenhuma, Filizola, Toledo, Toledo2180, Urano, LucasTec, Magna ou "
       "Digitron)"},
      {{"ler-peso", "--modelo", "Toledo", "--porta", "COM1", "--paridade", "impares"},
       "valor inválido para --paridade: impares (nenhuma, ímpar, par, marca ou espaço; em inglês none, odd, "
       "even, mark ou space)"},
      {{"ler-peso", "--modelo", "Toledo", "--porta", "COM1", "--stop-bits", "3"},
       "valor inválido para --stop-bits: 3 (1, 1,5 ou 2; também 1.5, s1, s1,5 e s2)"},
      {{"ler-peso", "--modelo", "Toledo", "--porta", "COM1", "--handshake", "cts"},
       "valor inválido para --handshake: cts (nenhum, xon/xoff, rts/cts ou dtr/dsr; em inglês none)"},
      {{"ler-peso", "--modelo", "Toledo", "--porta", "COM1", "--timeout", "2s"},
       "valor inválido para --timeout: 2s (um número inteiro de 1 a 60000)"},
      {{"ler-peso", "--modelo", "Toledo", "--porta", "COM1", "--timeout", "-5"},
       "valor fora da faixa para --timeout: -5 (de 1 a 60000)"},
      {{"ler-peso", "--modelo", "Toledo", "--porta", "COM1", "--timeout=99999999999"},
       "valor fora da faixa para --timeout: 99999999999 (de 1 a 60000)"},
      {{"ler-peso", "--modelo", "Toledo", "--porta", "COM1", "--baud", "12345"},
       "valor inválido para --baud: 12345 (110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, "
       "56000, 57600 ou 115200)"},
      {{"ler-peso", "--modelo", "Toledo", "--porta", "COM1", "--data-bits", "9"},
       "valor fora da faixa para --data-bits: 9 (de 5 a 8)"},
      {{"ler-peso", "--modelo", "Toledo", "--porta", "COM1", "--baud"}, "falta o valor de --baud"},
      {{"ler-peso", "--modelo", "Toledo", "--porta", "--json"}, "falta o valor de --porta"},
      {{"ler-peso", "--modelo", "Toledo", "--porta="}, "falta o valor de --porta"},
      {{"ler-peso", "--modelo", "Toledo", "--porta", "COM1", "--intervalo", "100"},
       "opção desconhecida: --intervalo"},
      {{"ler-peso", "--modelo", "Toledo", "--porta", "COM1", "--json=1"}, "--json não leva valor"},
      {{"ler-peso", "--modelo", "Toledo", "--porta", "COM1", "-x"}, "opção desconhecida: -x"},
      {{"ler-peso", "--modelo", "Toledo", "--porta", "COM1", "COM2"}, "argumento inesperado: COM2"},
      {{"monitorar", "--modelo", "Toledo", "--porta", "COM1", "--intervalo", "0"},
       "valor fora da faixa para --intervalo: 0 (de 1 a 60000)"},
      {{"monitorar", "--modelo", "Toledo", "--porta", "COM1", "--leituras", "0"},
       "valor fora da faixa para --leituras: 0 (de 1 a 1000000)"},
      {{"monitorar", "--modelo", "Toledo", "--porta", "COM1", "--timeout", "300"},
       "opção desconhecida: --timeout"},
      {{"detectar-balanca"}, "falta --porta"},
      {{"detectar-balanca", "--porta", "COM1", "--formato", "8N2"},
       "valor inválido para --formato: 8N2 (8N1 ou 7E1)"},
      {{"detectar-balanca", "--porta", "COM1", "--peso-conhecido", "abc"},
       "valor inválido para --peso-conhecido: abc (quilos, maior que 0)"},
      {{"portas", "--outra"}, "opção desconhecida: --outra"},
      {{"portas", "--raiz-dev"}, "falta o valor de --raiz-dev"},
      {{"codigo-acesso", "agora"}, "argumento inesperado: agora"},
      {{"md5"}, "falta o ARQUIVO"},
      {{"md5", "a", "b"}, "argumento inesperado: b"},
      {{"md5", "--x"}, "opção desconhecida: --x"},
      {{"auxiliar", "a", "b"}, "argumento inesperado: b"},
      {{"auxiliar", "--xml"}, "opção desconhecida: --xml"},
      {{"gt"}, "falta o número de série (SERIE)"},
      {{"gt", "A", "B"}, "argumento inesperado: B"},
      {{"gt", "A", "--pasta"}, "falta o valor de --pasta"},
      {{"parametro"}, "falta a ORDEM do parâmetro"},
      {{"parametro", "1.05", "Toledo", "x"}, "argumento inesperado: x"},
      {{"parametro", "1.05", "--tabela", "AGENTE"},
       "valor inválido para --tabela: AGENTE (PARAMETROS_DIV ou PARAMETROS_DIV2)"},
      {{"impressora", "mostrar"}, "argumento inesperado: mostrar"},
      {{"impressora", "--nr-conf", "1"}, "--nr-conf só vale com \"gravar\""},
      {{"impressora", "gravar", "--json"}, "--json não vale com \"gravar\""},
  };
  // Each case must exit with exUsage, print nothing on standard output, and take its prefix from
  // the first argument, the subcommand.
  for (const auto& c : cases) {
    std::ostringstream out, err;
    const int code = RunTool(c.Args, out, err);
    EXPECT_EQ(code, exUsage) << c.FirstLine;
    EXPECT_EQ(out.str(), "") << c.FirstLine;
    EXPECT_EQ(err.str(), "pdvconf-tool " + c.Args[0] + ": " + c.FirstLine + "\n" + Pointer(c.Args[0]));
  }

  // The simulator is a program of its own, which simular-balanca starts.
  const TUsageCase simulatorCases[] = {
      {{}, "falta --modelo"},
      {{"--modelo", "Nenhuma"}, "o modelo Nenhuma não tem protocolo para simular"},
      {{"--modelo", "Toledo", "--peso", "-1"},
       "valor inválido para --peso: -1 (quilos, maior que 0 e menor que 1000000)"},
      {{"--modelo", "Toledo", "--peso"}, "falta o valor de --peso"},
      {{"--modelo", "Toledo", "--mudo", "--instavel"},
       "use só um de --peso, --instavel, --negativo, --sobrepeso e --mudo"},
      {{"--modelo", "Toledo", "--intervalo", "100"}, "--intervalo só vale com --continuo"},
      {{"--modelo", "Toledo", "--continuo", "--intervalo", "0"},
       "valor fora da faixa para --intervalo: 0 (de 1 a 60000)"},
      {{"--velocidade"}, "opção desconhecida: --velocidade"},
  };
  // These errors use the simulator's own name and its general help, not a subcommand's.
  for (const auto& c : simulatorCases) {
    std::ostringstream out, err;
    // A raised flag keeps any case that parses from running on.
    const std::atomic<bool> stop{true};
    EXPECT_EQ(SimulateScaleCommand(c.Args, out, err, stop), exUsage) << c.FirstLine;
    EXPECT_EQ(out.str(), "") << c.FirstLine;
    EXPECT_EQ(err.str(), "pdvconf-simulador: " + c.FirstLine +
                             "\nUse \"pdvconf-simulador --help\" para ver as opções.\n");
  }

  // The unknown subcommand is reported before --help is looked at, with the general pointer.
  std::ostringstream out, err;
  EXPECT_EQ(RunTool({"pesar", "--help"}, out, err), exUsage);
  EXPECT_EQ(err.str(),
            "pdvconf-tool: comando desconhecido: pesar\n"
            "Use \"pdvconf-tool --help\" para ver a lista de comandos.\n");
}

// Walks the command table, so a new command is checked without editing this test.
TEST(ToolUsage, EveryCommandHasItsHelp) {
  for (const auto& command : ToolCommands()) {
    if (command.Name == "simular-balanca") continue;  // starts pdvconf-simulador, whose help it is
    std::ostringstream out, err;
    EXPECT_EQ(RunTool({command.Name, "--help"}, out, err), exOk) << command.Name;
    EXPECT_EQ(out.str().rfind("Uso: pdvconf-tool " + command.Name, 0), 0u) << command.Name;
  }
  std::ostringstream out, err;
  EXPECT_EQ(RunTool({"--help"}, out, err), exOk);
  EXPECT_NE(out.str().find("auxiliar"), std::string::npos);
  // After "--", "--help" is an argument like any other.
  EXPECT_TRUE(WantsHelp({"1.05", "-h"}));
  // WantsHelp stops at --; before it, -h counts like --help.
  EXPECT_FALSE(WantsHelp({"1.05", "--", "--help"}));
}

// One parser serves three Parse calls, so captured values persist between them unless a call
// overwrites them; the test clears positional itself.
TEST(OptionParser, ReadsValuesFlagsPositionalsAndTheEndOfOptions) {
  std::string pasta;
  std::vector<std::string> positional;
  int json = 0;
  TOptionParser parser;
  // Handlers run as words are read; two Positional slots make a third positional a usage error.
  parser.Value("--pasta", [&](const std::string& v) { pasta = v; })
      .Flag("--json", [&] { ++json; })
      .Positional([&](const std::string& v) { positional.push_back(v); })
      .Positional([&](const std::string& v) { positional.push_back(v); });

  // A repeated flag calls its handler again, so --json twice counts 2.
  parser.Parse({"--pasta", "/srv/pdv", "2.42", "--json", "--json"});
  EXPECT_EQ(pasta, "/srv/pdv");
  EXPECT_EQ(positional, (std::vector<std::string>{"2.42"}));
  EXPECT_EQ(json, 2);

  // "=" keeps the rest of the word, another "=" and an empty value included;
  // a repeated option says again, and the last one counts.
  positional.clear();
  // The value is split at the first '=', giving a=b and then the empty string; -2 is kept as a
  // positional here.
  parser.Parse({"--pasta=a=b", "--pasta=", "1.04", "-2"});
  EXPECT_EQ(pasta, "");
  EXPECT_EQ(positional, (std::vector<std::string>{"1.04", "-2"}));

  // After "--" nothing is an option; a value right after its option may start with "-".
  positional.clear();
  // -p is taken as the value, whereas in ToolUsage a following --json left --porta without one.
  parser.Parse({"--pasta", "-p", "--", "--json", "-"});
  EXPECT_EQ(pasta, "-p");
  EXPECT_EQ(positional, (std::vector<std::string>{"--json", "-"}));
  // Three positionals after -- exceed the two slots and throw.
  EXPECT_THROW(parser.Parse({"--", "a", "b", "c"}), EToolUsage);
}
