// pdvconf-tool detectar-balanca against simulated scales on pseudo-terminals:
// each model is found with its weight, a silent line ends in bounded time,
// and a wrong command line is refused. A short time-out per try keeps the
// search quick; one case waits at the default, as a technician does.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <sstream>

#include "scale/BalancaModelo.h"
#include "scale/simulator/ScaleSimulator.h"
#include "tool/ToolCommand.h"

using namespace pdvconf;

namespace {

struct TRun {
  int Code;
  std::string Out, Err;
};

TRun Detect(std::vector<std::string> args) {
  args.insert(args.begin(), "detectar-balanca");
  std::ostringstream out, err;
  const int code = tool::RunTool(args, out, err);
  return {code, out.str(), err.str()};
}

}  // namespace

TEST(DetectarBalanca, FindsEveryModelWithItsWeightAndSuggestsAWeighingCombination) {
  // Each search mostly waits on its line (the pause after each request, the
  // time-out of the models that do not answer): the seven run side by side.
  const std::vector<TBalancaModelo> models = {balFilizola, balToledo, balToledo2180, balUrano,
                                              balLucasTec, balMagna,  balDigitron};
  std::vector<std::future<TRun>> runs;
  std::vector<std::unique_ptr<TScaleSimulator>> scales;
  for (const TBalancaModelo modelo : models) {
    scales.push_back(std::make_unique<TScaleSimulator>(TScaleSimulator::ForProtocol(modelo, 2.5, ssStable)));
    const std::string port = scales.back()->SerialPort();
    runs.push_back(std::async(std::launch::async, [port] {
      return Detect({"--porta", port, "--baud", "9600", "--formato", "8N1", "--timeout", "80", "--json"});
    }));
  }
  for (std::size_t i = 0; i < models.size(); ++i) {
    const std::string name(ModelShortName(models[i]));
    SCOPED_TRACE(name);
    const TRun run = runs[i].get();
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_NE(run.Out.find("{\"modelo\": \"" + name +
                           "\", \"baud\": 9600, \"data_bits\": 8, \"paridade\": "
                           "\"none\", \"stop_bits\": \"s1\", \"peso\": 2.5,"),
              std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find("\"sugestao\": {\"modelo\": "), std::string::npos) << run.Out;
  }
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
  EXPECT_LT(elapsed, std::chrono::seconds(30));
}

TEST(DetectarBalanca, AWrongCommandLineIsRefused) {
  const std::vector<std::vector<std::string>> cases = {{},
                                                       {"--porta"},
                                                       {"--porta", "COM1", "--formato", "8E2"},
                                                       {"--porta", "COM1", "--modelo", "Nenhuma"},
                                                       {"--porta", "COM1", "--timeout", "0"},
                                                       {"--porta", "COM1", "--velocidade", "9600"}};
  for (const auto& args : cases) {
    const TRun run = Detect(args);
    EXPECT_EQ(run.Code, tool::exUsage) << testing::PrintToString(args);
    EXPECT_NE(run.Err.find("Uso: pdvconf-tool detectar-balanca"), std::string::npos);
  }
}

TEST(DetectarBalanca, APortThatCannotBeOpenedIsAFailureWithItsMessage) {
  const TRun run = Detect({"--porta", "/nao/existe/tty"});
  EXPECT_EQ(run.Code, 1);
  EXPECT_NE(run.Err.find("pdvconf-tool detectar-balanca: "), std::string::npos) << run.Err;
}
