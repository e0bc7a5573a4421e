#pragma once
// The scale component: owns the serial device, one protocol driver chosen by
// the model, and the monitoring timer. It reads a weight on demand (LePeso) or,
// while monitoring is on, whenever bytes wait on the port, and hands every
// reading to OnLePeso. Problems at the scale come back as weight codes
// (WeightResult.h); only the component's own misuse and port failures raise.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "scale/BalancaModelo.h"
#include "scale/BaseComponent.h"
#include "scale/MessageTimer.h"

namespace pdvconf {

class TBalancaDriver;
class TDevice;
class IScaleClock;

/// The reading event: the result (a weight or a code) and the raw reply.
using TBalancaLePeso = std::function<void(double peso, const std::string& resposta)>;

class TBalanca : public TBaseComponent {
 public:
  /// Timer: the monitoring timer to own; a TPlainTimer when none is given.
  explicit TBalanca(TBaseComponent* owner = nullptr, std::unique_ptr<IMessageTimer> timer = nullptr);
  ~TBalanca() override;

  // ---- Published properties ----
  TBalancaModelo Modelo() const { return FModelo; }
  /// Replaces the driver, which puts the device's line settings back to their
  /// defaults: set the model first and the line settings after it. Raises
  /// while active unless the model is the current one.
  void SetModelo(TBalancaModelo value);
  const std::string& Porta() const;
  void SetPorta(const std::string& value);
  std::int32_t Intervalo() const { return FIntervalo; }
  void SetIntervalo(std::int32_t value);
  bool MonitorarBalanca() const { return FMonitorarBalanca; }
  void SetMonitorarBalanca(bool value);
  TDevice& Device() { return *FDevice; }
  const TBalancaLePeso& OnLePeso() const { return FOnLePeso; }
  void SetOnLePeso(TBalancaLePeso value) { FOnLePeso = std::move(value); }

  // ---- Public ----
  bool Ativo() const { return FAtivo; }
  void SetAtivo(bool value);
  double PesoLido() const;
  const std::string& Resposta() const;
  TBalancaDriver& BAL() { return *FBAL; }
  IMessageTimer& Timer() { return *FTimer; }

  void Ativar();
  void Desativar();
  /// One reading with a request; the monitoring timer rests meanwhile, and the
  /// active state and monitoring switch are what they were afterwards, also
  /// when the reading raises.
  double LePeso(std::int32_t tempoLimite);
  /// The monitoring tick: reads what a continuously transmitting scale sent.
  virtual void TimerMonitorar(TBaseComponent* sender);

  /// The clock of the drivers' pauses and deadlines (the system's by default;
  /// tests give their own). Not owned.
  IScaleClock& Clock() { return *FClock; }
  void SetClock(IScaleClock& value) { FClock = &value; }

 private:
  void NotifyReading();

  std::unique_ptr<TDevice> FDevice;
  std::unique_ptr<IMessageTimer> FTimer;
  bool FAtivo = false;
  TBalancaModelo FModelo = balNenhum;
  std::unique_ptr<TBalancaDriver> FBAL;
  TBalancaLePeso FOnLePeso;
  bool FMonitorarBalanca = false;
  std::int32_t FIntervalo = 200;
  IScaleClock* FClock;
};

}  // namespace pdvconf
