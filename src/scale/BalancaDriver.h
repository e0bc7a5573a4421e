#pragma once
// The driver base of the scale component, and the driver of the model
// balNenhum: it can be activated but refuses to read. Every protocol driver
// derives from it and overrides LePeso and LeSerial only.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pdvconf {

class TBaseComponent;
class TBalanca;
class TBlockingSerial;
class TDevice;
class IScaleClock;

class TBalancaDriver {
 public:
  /// Only a TBalanca may own a driver: any other Owner raises
  /// "Essa Classe deve ser instanciada por TBalanca". Puts the device's line
  /// settings back to their defaults.
  explicit TBalancaDriver(TBaseComponent* owner);
  virtual ~TBalancaDriver();
  TBalancaDriver(const TBalancaDriver&) = delete;
  TBalancaDriver& operator=(const TBalancaDriver&) = delete;

  /// Opens the device when a port is named; a failure leaves the driver inactive.
  virtual void Ativar();
  virtual void Desativar();
  /// Requests and reads one weight (milliseconds); the result is PesoLido.
  virtual double LePeso(std::int32_t tempoLimite);
  /// Reads and converts what the scale sends, without a request. Never raises
  /// in a protocol driver: failures become codes.
  virtual void LeSerial(std::int32_t tempoLimite);

  TDevice* Device() const { return FDevice; }
  bool Ativo() const { return FAtivo; }
  const std::string& NomeModelo() const { return FNomeModelo; }
  double PesoLido() const { return FPesoLido; }
  /// The raw bytes of the last reading, as the driver left them.
  const std::string& Resposta() const { return FResposta; }

 protected:
  /// Reset (unless told not to), purge, send Pedido, wait 200 ms, LeSerial.
  double SingleRequest(std::string_view pedido, std::int32_t tempoLimite, bool resetFirst = true);
  /// Purge, send, wait 200 ms and LeSerial for the time left, until a weight
  /// greater than 0 arrives or the deadline passes.
  double RepeatedRequests(std::string_view pedido, std::int32_t tempoLimite);

  /// The reading of the drivers whose reply is one packet: read it within
  /// TempoLimite and convert it; any failure of the line reads as -9.
  void ReadOnePacket(std::int32_t tempoLimite, double (*convert)(std::string_view resposta));
  /// The reading of the drivers whose reply is lines ended by CR: one line
  /// for each of Leituras, each read within TempoLimite, shaped by Prepare
  /// (when given) into Resposta and converted. A failure of the line
  /// propagates, Resposta keeping the last line read whole.
  void ReadLines(std::span<double> leituras, std::int32_t tempoLimite, void (*prepare)(std::string& linha),
                 double (*convert)(std::string_view linha));
  /// The weight when the last three readings agree; unstable (-1) otherwise.
  static double StableWeight(std::span<const double> leituras);

  TBlockingSerial& Porta();
  IScaleClock& Clock();

  std::string FNomeModelo;
  double FPesoLido = 0;
  std::string FResposta;

 private:
  void SendRequest(std::string_view pedido);

  TBalanca* FBalanca;
  TDevice* FDevice;
  bool FAtivo = false;
};

}  // namespace pdvconf
