// pdvconf-tool detectar-balanca against simulated scales on pseudo-terminals.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "scale/BalancaModelo.h"
#include "scale/ScaleSimulator.h"
#include "tool/ToolCommand.h"

namespace pdvconf::tool {
namespace {

struct TRun {
  int Code;
  std::string Out, Err;
};

TRun Detect(std::vector<std::string> Args) {
  Args.insert(Args.begin(), "detectar-balanca");
  std::ostringstream out, err;
  const int code = RunTool(Args, out, err);
  return {code, out.str(), err.str()};
}

// Every model at once, each on a line of its own: the searches mostly wait.
TEST(DetectarBalanca, FindsEveryModelAndNamesThePanelSettings) {
  std::vector<TBalancaModelo> models;
  for (int m = balFilizola; m <= balDigitron; ++m) models.push_back(static_cast<TBalancaModelo>(m));
  std::vector<std::unique_ptr<TScaleSimulator>> scales;
  std::vector<std::future<TRun>> runs;
  for (const TBalancaModelo model : models) {
    scales.push_back(std::make_unique<TScaleSimulator>(TScaleSimulator::Protocolo(model, 1.5, esEstavel)));
    runs.push_back(std::async(
        std::launch::async, Detect,
        std::vector<std::string>{"--porta", scales.back()->PortaSerial(), "--tempo", "100", "--json"}));
  }
  for (std::size_t i = 0; i < models.size(); ++i) {
    const TRun run = runs[i].get();
    const std::string name(NomeCurtoModelo(models[i]));
    SCOPED_TRACE(name);
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_NE(run.Out.find("{\"modelo\": \"" + name +
                           "\", \"baud\": 9600, \"dados\": 8, \"paridade\": \"none\", "
                           "\"stop\": \"s1\", \"peso\": 1.5"),
              std::string::npos)
        << run.Out;
    // Models that share a protocol answer alike; the panel names the first that read.
    EXPECT_NE(run.Out.find("\"painel\": {\"cmbBalanca\": "), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("\"completa\": true"), std::string::npos);
  }
}

TEST(DetectarBalanca, ASilentLineEndsWithinHalfAMinuteAndSaysSo) {
  TScaleSimulator mute(TScaleSimulator::Protocolo(balToledo, 1.5, esMudo));
  const auto start = std::chrono::steady_clock::now();
  const TRun run = Detect({"--porta", mute.PortaSerial()});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_EQ(run.Code, 1);
  EXPECT_NE(run.Out.find("Nenhuma balança respondeu em " + mute.PortaSerial()), std::string::npos) << run.Out;
}

TEST(DetectarBalanca, PortAndUsageErrors) {
  const TRun missing = Detect({"--porta", "/dev/ttyUSB97"});
  EXPECT_EQ(missing.Code, 1);
  EXPECT_FALSE(missing.Err.empty());
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {}, {"--porta"}, {"--porta", "COM1", "--tempo", "10"}, {"--porta", "COM1", "--x"}}) {
    EXPECT_EQ(Detect(args).Code, 2) << (args.empty() ? "" : args.back());
  }
}

}  // namespace
}  // namespace pdvconf::tool
