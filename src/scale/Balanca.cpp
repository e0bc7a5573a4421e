/*
 * Drives a serial scale. TBalanca owns a device with its serial port, a monitoring timer and a
 * driver for the model chosen by SetModelo, and it forwards readings to that driver. The timer
 * runs only while monitoring is on, the component is active and the interval is positive. Each
 * tick stops the timer, reads what the scale has sent if bytes are waiting, reports it through
 * FOnLePeso and then re-arms. LePeso reads on demand with monitoring paused, then puts the active
 * and monitoring states back as they were.
 */
#include "scale/Balanca.h"

#include <stdexcept>

#include "scale/BalancaDriver.h"
#include "scale/Digitron.h"
#include "scale/Filizola.h"
#include "scale/LucasTec.h"
#include "scale/Magna.h"
#include "scale/PlainTimer.h"
#include "scale/ScaleClock.h"
#include "scale/Toledo.h"
#include "scale/Toledo2180.h"
#include "scale/Urano.h"
#include "serial/blocking/BlockingSerial.h"
#include "serial/device/Device.h"
#include "util/Cp1252.h"

namespace pdvconf {

namespace {
std::unique_ptr<TBalancaDriver> CreateDriver(TBalancaModelo modelo, TBalanca* owner) {
  switch (modelo) {
    case balFilizola:
      return std::make_unique<TBalancaFilizola>(owner);
    case balToledo:
      return std::make_unique<TBalancaToledo>(owner);
    case balToledo2180:
      return std::make_unique<TBalancaToledo2180>(owner);
    case balUrano:
      return std::make_unique<TBalancaUrano>(owner);
    case balLucasTec:
      return std::make_unique<TBalancaLucasTec>(owner);
    case balMagna:
      return std::make_unique<TBalancaMagna>(owner);
    case balDigitron:
      return std::make_unique<TBalancaDigitron>(owner);
    // A model with no driver of its own gets the base TBalancaDriver, which is also the driver
    // from construction until a model is set.
    default:
      return std::make_unique<TBalancaDriver>(owner);
  }
}
}  // namespace

TBalanca::TBalanca(TBaseComponent* owner, std::unique_ptr<IMessageTimer> timer)
    : TBaseComponent(owner), FClock(&TSystemScaleClock::Instance()) {
  FDevice = std::make_unique<TDevice>();
  FDevice->SetName("Device");
  FDevice->SetPorta("COM1");
  // Without a supplied timer, a plain timer on the system clock is used; it starts disabled, and
  // each tick calls TimerMonitorar.
  FTimer = timer ? std::move(timer) : std::make_unique<TPlainTimer>(TSystemScaleClock::Instance());
  FTimer->SetEnabled(false);
  FTimer->SetOnTimer([this] { TimerMonitorar(this); });
  FBAL = std::make_unique<TBalancaDriver>(this);
}

TBalanca::~TBalanca() {
  try {
    Desativar();
  } catch (...) {
    // A destructor must not throw; the device closes its port when freed anyway.
  }
  // The timer is stopped and its handler cleared before the driver and device are freed, so no
  // tick can reach a freed driver.
  FTimer->SetEnabled(false);
  FTimer->SetOnTimer(nullptr);
  FBAL.reset();
  FDevice.reset();
}

void TBalanca::SetModelo(TBalancaModelo value) {
  if (value == FModelo) return;
  // Changing the model frees the current driver, so it is refused while that driver is active; the
  // old driver is freed before the new one is created.
  if (FAtivo) throw std::runtime_error(std::string("Não é possível mudar o Modelo com a Balança Ativa"_cp));
  FBAL.reset();
  FBAL = CreateDriver(value, this);
  FModelo = value;
}

const std::string& TBalanca::Porta() const {
  return FDevice->Porta();
}

void TBalanca::SetPorta(const std::string& value) {
  FDevice->SetPorta(value);
}

void TBalanca::SetIntervalo(std::int32_t value) {
  FTimer->SetInterval(value);
  FIntervalo = value;
  // For example, with monitoring on, the component active and an interval of 200, the timer ticks
  // every 200 ms; with an interval of 0 it stays stopped.
  FTimer->SetEnabled(FMonitorarBalanca && FAtivo && FIntervalo > 0);
}

void TBalanca::SetMonitorarBalanca(bool value) {
  FMonitorarBalanca = value;
  SetIntervalo(FIntervalo);
}

void TBalanca::SetAtivo(bool value) {
  if (value)
    Ativar();
  else
    Desativar();
}

double TBalanca::PesoLido() const {
  return FBAL->PesoLido();
}

const std::string& TBalanca::Resposta() const {
  return FBAL->Resposta();
}

void TBalanca::Ativar() {
  if (FAtivo) return;
  FBAL->Ativar();
  FAtivo = true;
  // Re-applies the timer's running rule now that FAtivo is true.
  SetIntervalo(FIntervalo);
}

void TBalanca::Desativar() {
  if (!FAtivo) return;
  // The timer stops before the driver deactivates, so no tick reads from a driver that is being
  // deactivated.
  FTimer->SetEnabled(false);
  FBAL->Desativar();
  FAtivo = false;
}

void TBalanca::NotifyReading() {
  if (!FOnLePeso) return;
  // Copies: the handler may deactivate the component and change the model,
  // which frees the driver that holds these values.
  const double peso = FBAL->PesoLido();
  const std::string resposta = FBAL->Resposta();
  FOnLePeso(peso, resposta);
}

double TBalanca::LePeso(std::int32_t tempoLimite) {
  const bool estavaAtivo = FAtivo;
  const bool estavaMonitorando = FMonitorarBalanca;
  auto restaura = [&] {
    if (estavaAtivo)
      Ativar();
    else
      Desativar();
    // Ativar and Desativar return at once when already in that state, so restoring an unchanged
    // state does nothing more.
    SetMonitorarBalanca(estavaMonitorando);
  };
  double resultado;
  try {
    // Monitoring is paused so that no tick consumes the reply this read waits for.
    SetMonitorarBalanca(false);
    if (!estavaAtivo) Ativar();
    resultado = FBAL->LePeso(tempoLimite);
    NotifyReading();
  } catch (...) {
    restaura();
    throw;
  }
  restaura();
  return resultado;
}

void TBalanca::TimerMonitorar(TBaseComponent*) {
  // The timer stays off during the read, so a slow read cannot overlap the next tick.
  FTimer->SetEnabled(false);
  auto& porta = FDevice->SerialPort();
  if (porta.InstanceActive() && porta.InputCountBuffered() > 0) {
    // No request: monitoring reads what a continuously transmitting scale sends.
    FBAL->LeSerial(500);
    NotifyReading();
  }
  // The event handler may have switched monitoring off or closed the
  // component: the timer comes back only while the rule for running holds.
  FTimer->SetEnabled(FMonitorarBalanca && FAtivo && FIntervalo > 0);
}

}  // namespace pdvconf
