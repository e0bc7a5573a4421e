// The drivers on the real serial layers, with a simulated scale at the far end
// of a pseudo-terminal. The fake clock skips the pauses of the request
// patterns; receive time-outs are real and kept short.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "scale/Balanca.h"
#include "scale/BalancaDriver.h"
#include "scale/FakeClock.h"
#include "scale/Magna.h"
#include "scale/simulator/ScaleSimulator.h"
#include "serial/blocking/BlockingSerial.h"
#include "serial/device/Device.h"
#include "util/Cp1252.h"

using namespace pdvconf;

namespace {

struct TLineCase {
  const char* Name;
  TBalancaModelo Modelo;
  TSimulatedState Estado;
  double Expected;
};

class DriverOnLine : public ::testing::TestWithParam<TLineCase> {};

/// A scale component of the given model on the simulator's line, its
/// request pauses on a fake clock.
struct TBalancaNaLinha {
  TBalancaNaLinha(TBalancaModelo modelo, TScaleSimulator& scale) {
    Balanca.SetClock(Clock);
    Balanca.SetModelo(modelo);
    Balanca.SetPorta(scale.SerialPort());
  }
  test::TFakeClock Clock;
  TBalanca Balanca;
};

int Count(const std::string& text, char c) {
  return static_cast<int>(std::count(text.begin(), text.end(), c));
}

}  // namespace

TEST_P(DriverOnLine, ReadsWhatTheSimulatedScaleAnswers) {
  const auto& c = GetParam();
  TScaleSimulator scale(TScaleSimulator::ForProtocol(c.Modelo, 1.25, c.Estado));
  TBalancaNaLinha naLinha(c.Modelo, scale);
  TBalanca& balanca = naLinha.Balanca;
  balanca.Ativar();
  // 900 ms: the repeated requests make five passes, the last reading 100 ms.
  EXPECT_DOUBLE_EQ(balanca.LePeso(900), c.Expected);
  EXPECT_DOUBLE_EQ(balanca.PesoLido(), c.Expected);
  EXPECT_EQ(naLinha.Clock.Sleeps().front(), 200);
}

INSTANTIATE_TEST_SUITE_P(Protocols, DriverOnLine,
                         ::testing::Values(TLineCase{"Filizola", balFilizola, ssStable, 1.25},
                                           TLineCase{"FilizolaUnstable", balFilizola, ssUnstable, -1},
                                           TLineCase{"Toledo", balToledo, ssStable, 1.25},
                                           TLineCase{"ToledoOverweight", balToledo, ssOverweight, -10},
                                           TLineCase{"Toledo2180", balToledo2180, ssStable,
                                                     1.3},  // in tenths of a kilogram
                                           TLineCase{"Toledo2180Unstable", balToledo2180, ssUnstable, -1},
                                           TLineCase{"Urano", balUrano, ssStable, 1.25},
                                           TLineCase{"UranoNegative", balUrano, ssNegative, -2},
                                           TLineCase{"LucasTec", balLucasTec, ssStable, 1.25},
                                           TLineCase{"LucasTecUnstable", balLucasTec, ssUnstable, -1},
                                           TLineCase{"LucasTecNegative", balLucasTec, ssNegative, -2},
                                           TLineCase{"Magna", balMagna, ssStable, 1.25},
                                           TLineCase{"MagnaNegative", balMagna, ssNegative, -2},
                                           TLineCase{"Digitron", balDigitron, ssStable, 1.25},
                                           TLineCase{"DigitronUnstable", balDigitron, ssUnstable, -1}),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST(DriverOnLine, RepeatedRequestsGoOnUntilTheDeadlineWithoutAWeight) {
  for (const auto modelo : {balFilizola, balMagna}) {
    // Filizola answering "unstable", Magna answering letters it does not know.
    TScaleSimulator scale(
        TScaleSimulator::ForProtocol(modelo, 0, modelo == balMagna ? ssOverweight : ssUnstable));
    TBalancaNaLinha naLinha(modelo, scale);
    TBalanca& balanca = naLinha.Balanca;
    balanca.Ativar();
    EXPECT_DOUBLE_EQ(balanca.LePeso(900), modelo == balMagna ? 0 : -1);
    const char pedido = modelo == balMagna ? 'P' : '\x05';
    EXPECT_EQ(Count(scale.Received(), pedido), 5) << static_cast<int>(modelo);
  }
}

TEST(DriverOnLine, RepeatedRequestsStopAtTheFirstWeight) {
  std::atomic<int> pedidos{0};
  // Zero kilograms twice (no weight yet), then the product is on the scale.
  TScaleSimulator scale([&](char c) -> std::string {
    if (c != '\x05') return {};
    return ++pedidos < 3 ? "\x02"
                           "00000\x03"
                         : "\x02"
                           "02000\x03";
  });
  TBalancaNaLinha naLinha(balFilizola, scale);
  TBalanca& balanca = naLinha.Balanca;
  EXPECT_DOUBLE_EQ(balanca.LePeso(2000), 2.0);
  EXPECT_EQ(pedidos, 3);
}

TEST(DriverOnLine, ATimeLimitOfZeroSendsNothing) {
  TScaleSimulator scale(TScaleSimulator::ForProtocol(balMagna, 1, ssStable));
  TBalancaNaLinha naLinha(balMagna, scale);
  TBalanca& balanca = naLinha.Balanca;
  EXPECT_DOUBLE_EQ(balanca.LePeso(0), 0);
  EXPECT_EQ(scale.Received(), "");
}

struct TSilenceCase {
  TBalancaModelo Modelo;
  std::string Resposta;  // what the driver leaves after a receive time-out
};

TEST(DriverOnLine, NoReplyGivesMinusNine) {
  const std::string timeout = "Communication error 9997: Timeout during operation";
  const TSilenceCase cases[] = {{balFilizola, ""},      {balToledo, ""},
                                {balToledo2180, ""},    {balUrano, ""},
                                {balLucasTec, timeout}, {balMagna, std::string("Peso Não Lido "_cp)},
                                {balDigitron, ""}};
  for (const auto& c : cases) {
    TScaleSimulator scale(TScaleSimulator::ForProtocol(c.Modelo, 1, ssSilent));
    TBalancaNaLinha naLinha(c.Modelo, scale);
    TBalanca& balanca = naLinha.Balanca;
    balanca.Ativar();
    EXPECT_DOUBLE_EQ(balanca.LePeso(300), -9) << static_cast<int>(c.Modelo);
    EXPECT_EQ(balanca.Resposta(), c.Resposta) << static_cast<int>(c.Modelo);
  }
}

TEST(DriverOnLine, LineProtocolsKeepTheLastCompleteLineWhenTheLineDies) {
  // Two of the five lines, then silence.
  TScaleSimulator scale([](char c) { return c == '\x05' ? std::string("`001234\r`001235\r`0012") : ""; });
  TBalancaNaLinha naLinha(balToledo2180, scale);
  TBalanca& balanca = naLinha.Balanca;
  EXPECT_DOUBLE_EQ(balanca.LePeso(200), -9);
  EXPECT_EQ(balanca.Resposta(), "`001235");
}

TEST(DriverOnLine, LinesSplitOverSeveralPacketsAreJoined) {
  // The first line comes whole with the answer, the other three a few bytes
  // at a time, as a slow scale sends them.
  const std::string linha = "\x02PESO 0,000 kg L 0,000 kg T 0,600 kg B \r";
  std::atomic<bool> pedido{false};
  TScaleSimulator scale([&](char c) -> std::string {
    if (c != '\x05') return {};
    pedido = true;
    return linha;
  });
  std::thread lento([&] {
    while (!pedido) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int k = 0; k < 3; ++k)
      for (std::size_t i = 0; i < linha.size(); i += 7) {
        scale.Transmit(linha.substr(i, 7));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
  });
  TBalancaNaLinha naLinha(balLucasTec, scale);
  TBalanca& balanca = naLinha.Balanca;
  EXPECT_DOUBLE_EQ(balanca.LePeso(1000), 0.6);
  EXPECT_EQ(balanca.Resposta(), "PESO 0,000 kg L 0,000 kg T 0,600 kg B ");
  lento.join();
}

TEST(DriverOnLine, TheSingleRequestWaitsTwoHundredMillisecondsForReal) {
  TScaleSimulator scale(TScaleSimulator::ForProtocol(balToledo, 1.5, ssStable));
  TBalanca balanca;
  balanca.SetModelo(balToledo);
  balanca.SetPorta(scale.SerialPort());
  balanca.Ativar();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_DOUBLE_EQ(balanca.LePeso(2000), 1.5);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(200));
  EXPECT_EQ(scale.Received(), "\x05");
}

TEST(DriverOnLine, UranoKeepsThePreviousReadingWhenTheRequestCannotBeSent) {
  for (const auto modelo : {balUrano, balToledo}) {
    TScaleSimulator scale(TScaleSimulator::ForProtocol(modelo, 1.25, ssStable));
    TBalancaNaLinha naLinha(modelo, scale);
    TBalanca& balanca = naLinha.Balanca;
    balanca.Ativar();
    ASSERT_DOUBLE_EQ(balanca.LePeso(500), 1.25);
    balanca.Device().SerialPort().CloseSerial();  // the line goes away under the active component
    EXPECT_THROW(balanca.LePeso(500), ESerialError);
    EXPECT_DOUBLE_EQ(balanca.PesoLido(), modelo == balUrano ? 1.25 : 0) << static_cast<int>(modelo);
    EXPECT_TRUE(balanca.Ativo());
  }
}

// A scale on the wrong baud rate sends bytes that never hold a carriage
// return: the line protocols' readings, on request and on a monitoring tick,
// still end within their time-out and read as -9.
TEST(DriverOnLine, LineProtocolsEndInTimeWhenNoLineEverEnds) {
  for (const auto modelo : {balToledo2180, balLucasTec}) {
    SCOPED_TRACE(static_cast<int>(modelo));
    TScaleSimulator scale([](char) { return std::string(); });
    std::atomic<bool> stop{false};
    std::thread ruido([&] {
      while (!stop) {
        scale.Transmit("\x7f\xfe\x80");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    });
    TBalancaNaLinha naLinha(modelo, scale);
    TBalanca& balanca = naLinha.Balanca;
    balanca.Ativar();

    auto start = std::chrono::steady_clock::now();
    EXPECT_DOUBLE_EQ(balanca.LePeso(300), -9);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));

    start = std::chrono::steady_clock::now();
    balanca.TimerMonitorar(&balanca);  // monitoring reads for 500 ms
    EXPECT_DOUBLE_EQ(balanca.PesoLido(), -9);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1200));
    stop = true;
    ruido.join();
  }
}
