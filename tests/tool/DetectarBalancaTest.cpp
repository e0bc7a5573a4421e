// pdvconf-tool detectar-balanca as a technician runs it, against simulated
// scales on pseudo-terminals: what it prints and its JSON for a scale whose
// reply several models read, the time limit of the search, a silent line and
// a wrong command line. The rules behind the report are tested in
// ScaleSearchTest.cpp.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <optional>
#include <sstream>

#include "scale/BalancaModelo.h"
#include "scale/simulator/ScaleSimulator.h"
#include "tool/ScaleToolCommands.h"
#include "tool/ToolCommand.h"

using namespace pdvconf;

namespace {

struct TRun {
  int Code;
  std::string Out, Err, Progress;
};

TRun Detect(const std::vector<std::string>& args, bool terminal = false) {
  std::ostringstream out, err, progress;
  const int code = tool::DetectScaleCommand(args, out, err, progress, terminal);
  return {code, out.str(), err.str(), progress.str()};
}

/// The C locale in the environment for a test's life: weights come out with
/// the Brazilian separators, the tool's own default, wherever the test runs.
class TPlainLocale {
 public:
  TPlainLocale() {
    if (const char* old = std::getenv("LC_ALL")) FOld = old;
    ::setenv("LC_ALL", "C", 1);
  }
  ~TPlainLocale() {
    if (FOld)
      ::setenv("LC_ALL", FOld->c_str(), 1);
    else
      ::unsetenv("LC_ALL");
  }
  TPlainLocale(const TPlainLocale&) = delete;
  TPlainLocale& operator=(const TPlainLocale&) = delete;

 private:
  std::optional<std::string> FOld;
};

std::future<TRun> DetectAsync(std::vector<std::string> args, bool terminal) {
  return std::async(std::launch::async, [args, terminal] { return Detect(args, terminal); });
}

}  // namespace

TEST(DetectarBalanca, ReportsModelsThatShareAReplyAndWhatToDoAboutThem) {
  // A Digitron scale with 2,25 kg: Toledo reads the same reply as 0,225 kg.
  const TPlainLocale locale;
  // The three runs side by side, each on a scale of its own: a line has one user at a time.
  std::vector<std::unique_ptr<TScaleSimulator>> scales;
  auto detect = [&](std::vector<std::string> more, bool terminal = false) {
    scales.push_back(
        std::make_unique<TScaleSimulator>(TScaleSimulator::ForProtocol(balDigitron, 2.25, ssStable)));
    const std::vector<std::string> line = {
        "--porta", scales.back()->SerialPort(), "--baud", "9600", "--formato", "8N1", "--timeout", "80"};
    more.insert(more.begin(), line.begin(), line.end());
    return DetectAsync(more, terminal);
  };
  auto json = detect({"--json"});
  auto plain = detect({});
  auto onTerminal = detect({}, true);
  auto known = detect({"--peso-conhecido", "2,25"});

  const TRun j = json.get();
  EXPECT_EQ(j.Code, 0) << j.Err;
  EXPECT_EQ(j.Progress, "");  // no progress beside the JSON
  EXPECT_EQ(j.Err, "");
  for (const char* part :
       {"\"peso_conhecido\": null", "\"completa\": true", "\"linha_perdida\": false", "\"nao_tentadas\": []",
        "\"grupos\": [{\"linhas\": [{\"baud\": 9600, \"data_bits\": 8, \"paridade\": \"none\", "
        "\"stop_bits\": "
        "\"s1\"}], \"indistinguiveis\": true, \"leituras\": [{\"modelo\": \"Toledo\", \"peso\": 0.225,",
        "{\"modelo\": \"Digitron\", \"peso\": 2.25,", "\"resultado\": \"ambigua\"", "\"sugestao\": null",
        "\"fora_do_painel\": null}"})
    EXPECT_NE(j.Out.find(part), std::string::npos) << part << "\n" << j.Out;

  const TRun p = plain.get();
  EXPECT_EQ(p.Code, 0) << p.Err;
  EXPECT_NE(p.Out.find("indistinguíveis por esta resposta"), std::string::npos) << p.Out;
  EXPECT_NE(p.Out.find("nenhuma sugestão"), std::string::npos) << p.Out;
  EXPECT_NE(p.Out.find("--peso-conhecido"), std::string::npos) << p.Out;
  EXPECT_EQ(p.Out.find("No painel da balança, escolha"), std::string::npos) << p.Out;
  // No terminal here: one progress line per try, and none of them an error.
  EXPECT_NE(p.Progress.find("Tentando Filizola a 9600 8N1 (1 de 7)...\n"), std::string::npos) << p.Progress;
  EXPECT_NE(p.Progress.find("Tentando Digitron a 9600 8N1 (7 de 7)...\n"), std::string::npos) << p.Progress;
  EXPECT_EQ(p.Err, "");

  // On a terminal the progress is one line, rewritten in place and blanked at the end.
  const std::string shown = onTerminal.get().Progress;
  EXPECT_EQ(shown.find('\n'), std::string::npos) << shown;
  EXPECT_NE(shown.find("\rTentando Toledo a 9600 8N1 (2 de 7)..."), std::string::npos) << shown;
  EXPECT_EQ(shown.substr(shown.find_last_of('\r', shown.size() - 2)).find_first_not_of(" \r"),
            std::string::npos)
      << shown;

  const TRun k = known.get();
  EXPECT_EQ(k.Code, 0) << k.Err;
  for (const char* part :
       {"Dá o peso conhecido de 2,250 kg (tolerância de 1 g): Digitron.",
        "O painel da balança não oferece Digitron.",
        "Toledo, que o painel oferece, faz o mesmo pedido (ENQ) e lê esta resposta como 0,225 kg",
        "pdvconf-tool ler-peso --modelo Digitron --porta "})
    EXPECT_NE(k.Out.find(part), std::string::npos) << part << "\n" << k.Out;
  EXPECT_EQ(k.Out.find("No painel da balança, escolha"), std::string::npos) << k.Out;
}

TEST(DetectarBalanca, ATimeOutThatDoesNotFitTheLimitTriesNothingAndSaysWhy) {
  TScaleSimulator scale(TScaleSimulator::ForProtocol(balToledo, 1, ssSilent));
  const auto start = std::chrono::steady_clock::now();
  const TRun run = Detect({"--porta", scale.SerialPort(), "--modelo", "Toledo", "--timeout", "30000"});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(run.Code, 1);
  EXPECT_NE(run.Out.find("6 de 6 tentativas ficaram de fora"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("use um --timeout menor"), std::string::npos) << run.Out;
}

TEST(DetectarBalanca, ASilentLineSaysNothingWasFound) {
  TScaleSimulator scale(TScaleSimulator::ForProtocol(balToledo, 1, ssSilent));
  const TRun run = Detect({"--porta", scale.SerialPort(), "--modelo", "Toledo", "--timeout", "20"});
  EXPECT_EQ(run.Code, 1);
  EXPECT_NE(run.Out.find("Nenhuma combinação deu leitura"), std::string::npos) << run.Out;
}

TEST(DetectarBalanca, ASilentLineEndsWithinHalfAMinuteAtTheDefaultTimeOut) {
  // One model's six combinations at the default time-out per try, as a
  // technician waits for them.
  TScaleSimulator scale(TScaleSimulator::ForProtocol(balToledo, 1, ssSilent));
  const auto start = std::chrono::steady_clock::now();
  const TRun run = Detect({"--porta", scale.SerialPort(), "--modelo", "Toledo"});
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(run.Code, 1);
  EXPECT_NE(run.Out.find("Nenhuma combinação deu leitura"), std::string::npos) << run.Out;
  EXPECT_EQ(run.Out.find("ficaram de fora"), std::string::npos) << run.Out;
  EXPECT_LT(elapsed, std::chrono::seconds(30));
}

TEST(DetectarBalanca, AWrongCommandLineIsRefused) {
  const std::vector<std::vector<std::string>> cases = {{},
                                                       {"--porta"},
                                                       {"--porta", "COM1", "--formato", "8E2"},
                                                       {"--porta", "COM1", "--modelo", "Nenhuma"},
                                                       {"--porta", "COM1", "--timeout", "0"},
                                                       {"--porta", "COM1", "--peso-conhecido", "0"},
                                                       {"--porta", "COM1", "--peso-conhecido", "-2,5"},
                                                       {"--porta", "COM1", "--peso-conhecido", "2,5kg"},
                                                       {"--porta", "COM1", "--velocidade", "9600"}};
  for (const auto& args : cases) {
    const TRun run = Detect(args);
    EXPECT_EQ(run.Code, tool::exUsage) << testing::PrintToString(args);
    // One line and the pointer to the help, not the whole help.
    EXPECT_TRUE(run.Err.starts_with("pdvconf-tool detectar-balanca: ")) << run.Err;
    EXPECT_TRUE(
        run.Err.ends_with("\nUse \"pdvconf-tool detectar-balanca --help\" para ver as opções do comando.\n"))
        << run.Err;
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 2) << run.Err;
  }
}

TEST(DetectarBalanca, APortThatCannotBeOpenedIsAFailureWithItsMessage) {
  const TRun run = Detect({"--porta", "/nao/existe/tty"});
  EXPECT_EQ(run.Code, 1);
  EXPECT_NE(run.Err.find("pdvconf-tool detectar-balanca: "), std::string::npos) << run.Err;
}
