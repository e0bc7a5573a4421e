// The scale component's state rules: model changes, activation, the reading
// on demand and the monitoring timer, on a pseudo-terminal scale.
#include "scale/Balanca.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "scale/BalancaDriver.h"
#include "scale/FakeClock.h"
#include "scale/PlainTimer.h"
#include "scale/Toledo.h"
#include "scale/simulator/ScaleSimulator.h"
#include "serial/blocking/BlockingSerial.h"
#include "serial/device/Device.h"
#include "util/Cp1252.h"

using namespace pdvconf;

namespace {

// The fixture holds a simulated Toledo scale on a pseudo-terminal that answers 2.5 as a stable
// reading. It also holds a component whose plain timer runs on a fake clock, and a log of every
// weight event the component raises.
class BalancaTest : public ::testing::Test {
 protected:
  BalancaTest()
      : FScale(TScaleSimulator::ForProtocol(balToledo, 2.5, ssStable)),
        FBalanca(nullptr, std::make_unique<TPlainTimer>(FClock)) {
    // The same fake clock goes to the timer and the component, so request pauses cost no real
    // time.
    FBalanca.SetClock(FClock);
    FBalanca.SetOnLePeso([this](double peso, const std::string& resposta) {
      FEventos.push_back({peso, resposta});
      // This records whether the monitoring timer was on while the event ran. Its initial true
      // lets a test prove that the component stopped the timer during the reading.
      FTimerDuranteEvento = FBalanca.Timer().Enabled();
    });
  }

  void UsaToledo() {
    FBalanca.SetModelo(balToledo);
    FBalanca.SetPorta(FScale.SerialPort());
  }

  /// Waits (for real) until bytes sent by the scale are waiting on the port.
  bool EsperaBytes() {
    // It polls up to 200 times at 5 ms, about one second in all, before reporting that nothing
    // arrived.
    for (int i = 0; i < 200; ++i) {
      if (FBalanca.Device().SerialPort().InputCountBuffered() > 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  struct TEvento {
    double Peso;
    std::string Resposta;
  };
  // The clock is declared before the component, so it already exists when the component's
  // initializer hands it to the timer.
  test::TFakeClock FClock;
  TScaleSimulator FScale;
  TBalanca FBalanca;
  std::vector<TEvento> FEventos;
  bool FTimerDuranteEvento = true;
};

}  // namespace

// A new component has no model, so its driver is the base one.
TEST_F(BalancaTest, StartsInactiveWithTheBaseDriverAndItsDefaults) {
  EXPECT_FALSE(FBalanca.Ativo());
  EXPECT_EQ(FBalanca.Modelo(), balNenhum);
  EXPECT_EQ(FBalanca.Intervalo(), 200);
  EXPECT_FALSE(FBalanca.MonitorarBalanca());
  EXPECT_EQ(FBalanca.Porta(), "COM1");
  EXPECT_EQ(FBalanca.Device().Name(), "Device");
  EXPECT_EQ(FBalanca.BAL().NomeModelo(), "Não Definida"_cp);
  EXPECT_FALSE(FBalanca.Timer().Enabled());
  EXPECT_DOUBLE_EQ(FBalanca.PesoLido(), 0);
}

TEST_F(BalancaTest, ModelChangesWhileActiveOnlyToTheSameModel) {
  UsaToledo();
  FBalanca.Ativar();
  // The driver's address is kept to show that neither the accepted nor the refused change replaced
  // the driver object.
  auto* driver = &FBalanca.BAL();
  EXPECT_NO_THROW(FBalanca.SetModelo(balToledo));
  try {
    FBalanca.SetModelo(balFilizola);
    FAIL() << "no exception";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "Não é possível mudar o Modelo com a Balança Ativa"_cp);
  }
  EXPECT_EQ(FBalanca.Modelo(), balToledo);
  EXPECT_EQ(&FBalanca.BAL(), driver);
  FBalanca.Desativar();
  FBalanca.SetModelo(balFilizola);
  EXPECT_EQ(FBalanca.BAL().NomeModelo(), "Filizola");
  FBalanca.SetModelo(static_cast<TBalancaModelo>(9));  // out of range: the base driver
  EXPECT_EQ(FBalanca.BAL().NomeModelo(), "Não Definida"_cp);
}

TEST_F(BalancaTest, ANewModelPutsTheLineSettingsBackToTheDefaults) {
  // The line settings are changed first so that the model change visibly puts them back to 9600
  // baud, 8 data bits and no handshake.
  FBalanca.Device().SetBaud(4800);
  FBalanca.Device().SetData(7);
  FBalanca.Device().SetHandShake(hsRTS_CTS);
  FBalanca.SetModelo(balToledo);
  EXPECT_EQ(FBalanca.Device().Baud(), 9600);
  EXPECT_EQ(FBalanca.Device().Data(), 8);
  EXPECT_EQ(FBalanca.Device().HandShake(), hsNenhum);
}

TEST_F(BalancaTest, ReadingAnInactiveComponentOpensAndClosesThePort) {
  UsaToledo();
  // The component is inactive here, so LePeso opens the port only for this reading and closes it
  // afterwards.
  EXPECT_DOUBLE_EQ(FBalanca.LePeso(500), 2.5);
  ASSERT_EQ(FEventos.size(), 1u);
  EXPECT_DOUBLE_EQ(FEventos[0].Peso, 2.5);
  EXPECT_EQ(FEventos[0].Resposta,
            "\x02"
            "02500\x03");
  EXPECT_FALSE(FBalanca.Ativo());
  EXPECT_FALSE(FBalanca.Device().Active());
  EXPECT_FALSE(FBalanca.Device().SerialPort().InstanceActive());

  // Once the component is active, a reading leaves the port open.
  FBalanca.Ativar();
  EXPECT_DOUBLE_EQ(FBalanca.LePeso(500), 2.5);
  EXPECT_TRUE(FBalanca.Ativo());
  EXPECT_TRUE(FBalanca.Device().SerialPort().InstanceActive());
}

TEST_F(BalancaTest, CodesAlsoRaiseTheEvent) {
  // The silent scale never answers, so the 50 ms reading times out with -9. The event still fires,
  // with that code as the weight.
  TScaleSimulator mudo(TScaleSimulator::ForProtocol(balToledo, 0, ssSilent));
  FBalanca.SetModelo(balToledo);
  FBalanca.SetPorta(mudo.SerialPort());
  EXPECT_DOUBLE_EQ(FBalanca.LePeso(50), -9);
  ASSERT_EQ(FEventos.size(), 1u);
  EXPECT_DOUBLE_EQ(FEventos[0].Peso, -9);
}

TEST_F(BalancaTest, MonitoringRestsDuringAReadingAndComesBackAfterIt) {
  UsaToledo();
  FBalanca.SetMonitorarBalanca(true);
  EXPECT_FALSE(FBalanca.Timer().Enabled());  // not active yet
  FBalanca.Ativar();
  EXPECT_TRUE(FBalanca.Timer().Enabled());
  // The handler notes the timer state. False there shows the timer rests while LePeso runs, and
  // the checks after show it back on with the same 200 ms interval.
  FBalanca.LePeso(500);
  EXPECT_FALSE(FTimerDuranteEvento);
  EXPECT_TRUE(FBalanca.MonitorarBalanca());
  EXPECT_TRUE(FBalanca.Timer().Enabled());
  EXPECT_EQ(FBalanca.Timer().Interval(), 200);
}

TEST_F(BalancaTest, TheTimerRunsOnlyWhenMonitoringActiveAndWithAnInterval) {
  UsaToledo();
  FBalanca.Ativar();
  FBalanca.SetMonitorarBalanca(true);
  EXPECT_TRUE(FBalanca.Timer().Enabled());
  // Zero and negative intervals both stop the timer, even with monitoring on and the component
  // active.
  for (const int intervalo : {0, -5}) {
    FBalanca.SetIntervalo(intervalo);
    EXPECT_FALSE(FBalanca.Timer().Enabled()) << intervalo;
  }
  FBalanca.SetIntervalo(300);
  EXPECT_TRUE(FBalanca.Timer().Enabled());
  EXPECT_EQ(FBalanca.Timer().Interval(), 300);
  // Monitoring stays set through deactivation, so the timer stops with Desativar and comes back
  // with Ativar.
  FBalanca.Desativar();
  EXPECT_FALSE(FBalanca.Timer().Enabled());
  FBalanca.Ativar();
  EXPECT_TRUE(FBalanca.Timer().Enabled());
  FBalanca.SetMonitorarBalanca(false);
  EXPECT_FALSE(FBalanca.Timer().Enabled());
}

TEST_F(BalancaTest, ATickReadsOnlyWhenBytesAreWaiting) {
  UsaToledo();
  FBalanca.SetMonitorarBalanca(true);
  // The cast holds because the fixture built the component with a TPlainTimer. Fire runs one tick
  // by hand.
  auto& timer = dynamic_cast<TPlainTimer&>(FBalanca.Timer());

  // This tick is called directly while the component is inactive; with the port closed it raises
  // nothing.
  FBalanca.TimerMonitorar(&FBalanca);  // port closed
  EXPECT_TRUE(FEventos.empty());

  FBalanca.Ativar();
  EXPECT_TRUE(timer.Fire());  // nothing waiting
  EXPECT_TRUE(FEventos.empty());
  EXPECT_TRUE(timer.Enabled());

  // The scale sends a frame unasked, and EsperaBytes waits until it reaches the port so that the
  // tick finds bytes waiting.
  FScale.Transmit(
      "\x02"
      "01234\x03");
  ASSERT_TRUE(EsperaBytes());
  EXPECT_TRUE(timer.Fire());
  ASSERT_EQ(FEventos.size(), 1u);
  EXPECT_DOUBLE_EQ(FEventos[0].Peso, 1.234);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(FScale.Received(), "");  // monitoring never asks
}

TEST_F(BalancaTest, ATickDoesNotRestartATimerThatTheEventStopped) {
  UsaToledo();
  FBalanca.SetMonitorarBalanca(true);
  FBalanca.Ativar();
  // The handler is replaced after activation so that it deactivates the component from inside the
  // tick's own event. The tick must then leave the timer off.
  FBalanca.SetOnLePeso([this](double, const std::string&) { FBalanca.Desativar(); });
  FScale.Transmit(
      "\x02"
      "01234\x03");
  ASSERT_TRUE(EsperaBytes());
  FBalanca.TimerMonitorar(&FBalanca);
  EXPECT_FALSE(FBalanca.Ativo());
  EXPECT_FALSE(FBalanca.Timer().Enabled());
}

TEST_F(BalancaTest, TheEventMayReplaceTheDriverThatRaisedIt) {
  UsaToledo();
  std::string recebida;
  // The handler runs while the Toledo driver is still inside its reading, and swaps that driver
  // for a Magna one. The reading must still return 2.5, and the component must end active.
  FBalanca.SetOnLePeso([&](double, const std::string& resposta) {
    FBalanca.Desativar();
    FBalanca.SetModelo(balMagna);  // frees the Toledo driver
    recebida = resposta;
  });
  FBalanca.Ativar();
  EXPECT_DOUBLE_EQ(FBalanca.LePeso(500), 2.5);
  EXPECT_EQ(recebida,
            "\x02"
            "02500\x03");
  EXPECT_EQ(FBalanca.Modelo(), balMagna);
  EXPECT_TRUE(FBalanca.Ativo());  // active before the reading, active after it
}

// With no model set, the base driver is used. Both starting states are tried; after the refusal,
// Ativo, monitoring and the timer must be as before, with no event raised.
TEST_F(BalancaTest, TheBaseDriverRefusesToReadAndTheStateIsRestored) {
  FBalanca.SetPorta(FScale.SerialPort());
  FBalanca.SetMonitorarBalanca(true);
  for (const bool ativo : {false, true}) {
    FBalanca.SetAtivo(ativo);
    try {
      FBalanca.LePeso(100);
      FAIL() << "no exception";
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), "Função LePeso não implementada em: Não Definida"_cp);
    }
    EXPECT_EQ(FBalanca.Ativo(), ativo);
    EXPECT_TRUE(FBalanca.MonitorarBalanca());
    EXPECT_EQ(FBalanca.Timer().Enabled(), ativo);
    EXPECT_TRUE(FEventos.empty());
  }
}

TEST_F(BalancaTest, ATickWithTheBaseDriverRaisesAndLeavesTheTimerStopped) {
  FBalanca.SetPorta(FScale.SerialPort());
  FBalanca.SetMonitorarBalanca(true);
  FBalanca.Ativar();
  // Any byte will do, since the tick only needs something waiting before it hands the read to the
  // driver, which the base driver refuses.
  FScale.Transmit("x");
  ASSERT_TRUE(EsperaBytes());
  try {
    dynamic_cast<TPlainTimer&>(FBalanca.Timer()).Fire();
    FAIL() << "no exception";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "Procedure LeSerial não implementada em: Não Definida"_cp);
  }
  // After the throw, the timer is left stopped rather than restarted.
  EXPECT_FALSE(FBalanca.Timer().Enabled());
}

TEST_F(BalancaTest, APortThatCannotBeOpenedLeavesTheComponentInactive) {
  FBalanca.SetModelo(balToledo);
  // Opening this path is expected to fail, so activation throws and the component stays inactive.
  FBalanca.SetPorta("/dev/pts/999999");
  FBalanca.SetMonitorarBalanca(true);
  EXPECT_THROW(FBalanca.Ativar(), ESerialError);
  EXPECT_FALSE(FBalanca.Ativo());
  EXPECT_FALSE(FBalanca.BAL().Ativo());
  // A reading while inactive tries to open the port again and fails the same way. Monitoring stays
  // set, but the timer stays off.
  EXPECT_THROW(FBalanca.LePeso(100), ESerialError);
  EXPECT_FALSE(FBalanca.Ativo());
  EXPECT_TRUE(FBalanca.MonitorarBalanca());
  EXPECT_FALSE(FBalanca.Timer().Enabled());
  EXPECT_TRUE(FEventos.empty());
}

TEST_F(BalancaTest, ThePortNameCannotChangeWhileActive) {
  UsaToledo();
  FBalanca.Ativar();
  // Setting the same name while active is accepted; only a different name throws.
  EXPECT_NO_THROW(FBalanca.SetPorta(FScale.SerialPort()));
  EXPECT_ANY_THROW(FBalanca.SetPorta("COM2"));
  EXPECT_EQ(FBalanca.Porta(), FScale.SerialPort());
}

TEST_F(BalancaTest, WithoutAPortNameTheComponentActivatesButCannotRequest) {
  FBalanca.SetModelo(balToledo);
  // With an empty port name, Ativar succeeds without opening the device. The reading then throws
  // ESerialError, and the component stays active.
  FBalanca.SetPorta("");
  FBalanca.Ativar();
  EXPECT_TRUE(FBalanca.Ativo());
  EXPECT_FALSE(FBalanca.Device().Active());
  EXPECT_THROW(FBalanca.LePeso(100), ESerialError);
  EXPECT_TRUE(FBalanca.Ativo());
}

// A driver whose owner is not a TBalanca, or that has no owner at all, throws on construction.
TEST(BalancaDriver, OnlyAScaleComponentMayOwnADriver) {
  TBaseComponent janela;
  try {
    TBalancaToledo driver(&janela);
    FAIL() << "no exception";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "Essa Classe deve ser instanciada por TBalanca");
  }
  EXPECT_THROW(TBalancaDriver(nullptr), std::runtime_error);
}

TEST_F(BalancaTest, ALinkMadeOutsideDevToTheLineIsThatSerialLine) {
  // As socat's "link=~/balanca" makes it: the reading goes through the link.
  const auto link = std::filesystem::temp_directory_path() / ("balanca-" + std::to_string(::getpid()));
  std::filesystem::remove(link);
  std::filesystem::create_symlink(FScale.SerialPort(), link);
  FBalanca.SetModelo(balToledo);
  FBalanca.SetPorta(link.string());
  // The device follows the link and recognises its target as a serial line.
  EXPECT_TRUE(FBalanca.Device().IsSerialPort());
  EXPECT_DOUBLE_EQ(FBalanca.LePeso(1000), 2.5);
  std::filesystem::remove(link);
}

TEST_F(BalancaTest, AScaleOnAPortThatIsAFileSaysSoPlainly) {
  // This file is never created. The last check proves that the failed activation did not make it
  // either.
  const auto file =
      std::filesystem::temp_directory_path() / ("balanca-" + std::to_string(::getpid()) + ".txt");
  FBalanca.SetModelo(balToledo);
  FBalanca.SetPorta(file.string());
  try {
    FBalanca.Ativar();
    ADD_FAILURE() << "a file port was activated";
  } catch (const std::runtime_error& e) {
    // Only this phrase is required to appear somewhere in the message.
    EXPECT_NE(std::string(e.what()).find("não é uma linha serial"_cp), std::string::npos) << e.what();
  }
  EXPECT_FALSE(FBalanca.Ativo());
  EXPECT_FALSE(std::filesystem::exists(file)) << "nothing made";
}
