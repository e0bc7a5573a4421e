/*
 * Implements the driver base that every scale protocol shares: it activates the owning component's
 * device, runs the two request patterns (one request, or requests repeated until a deadline) and
 * provides the reading helpers that fill FPesoLido and FResposta. A protocol driver's LePeso calls
 * SingleRequest or RepeatedRequests. These send through SendRequest, pause on the component's
 * clock and then call the virtual LeSerial. LeSerial usually uses ReadOnePacket or ReadLines and
 * leaves its result in FPesoLido, which the request methods return. The device and the clock
 * belong to the owning TBalanca; the driver only points at them.
 */
#include "scale/BalancaDriver.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <stdexcept>

#include "scale/Balanca.h"
#include "scale/ControlChars.h"
#include "scale/ScaleClock.h"
#include "scale/WeightResult.h"
#include "serial/blocking/BlockingSerial.h"
#include "serial/device/Device.h"
#include "util/Cp1252.h"

namespace pdvconf {

namespace {
// The scale needs this long after a request before its reply is complete.
constexpr int KReplyWait = 200;

// The dynamic_cast rejects a null owner as well as any owner that is not a TBalanca, before the
// constructor takes the device from it.
TBalanca* RequireBalanca(TBaseComponent* owner) {
  auto* balanca = dynamic_cast<TBalanca*>(owner);
  if (!balanca) throw std::runtime_error("Essa Classe deve ser instanciada por TBalanca");
  return balanca;
}
}  // namespace

// FBalanca is declared before FDevice, so it is set first; FDevice reads it.
TBalancaDriver::TBalancaDriver(TBaseComponent* owner)
    : FNomeModelo("Não Definida"_cp), FBalanca(RequireBalanca(owner)), FDevice(&FBalanca->Device()) {
  // Because of this reset, creating a new driver discards any line settings made before it.
  FDevice->ResetSettings();
}

TBalancaDriver::~TBalancaDriver() {
  FDevice = nullptr;
}  // the device belongs to the component

// A second call while active does nothing. All checks and Activate run before FAtivo is set, so a
// raise leaves the driver inactive. With no port named, the driver becomes active without opening
// the device.
void TBalancaDriver::Ativar() {
  if (FAtivo) return;
  // A file port would take the request and then fail every read with a bad
  // file descriptor, which tells the user nothing.
  if (!FDevice->Porta().empty() && !FDevice->IsSerialPort())
    throw std::runtime_error("A porta \"" + FDevice->Porta() +
                             "\" não é uma linha serial, e a balança só é lida numa linha serial "
                             "(COM1, /dev/ttyUSB0, /dev/serial/by-id/...)."_cp);
  if (!FDevice->Porta().empty()) FDevice->Activate();
  FAtivo = true;
  FResposta.clear();
  FPesoLido = 0;
}

void TBalancaDriver::Desativar() {
  if (!FAtivo) return;
  if (!FDevice->Porta().empty()) FDevice->Deactivate();
  FAtivo = false;
}

// The base raises with FNomeModelo in the message, so the error names the model that lacks this
// override; the time limit is ignored.
double TBalancaDriver::LePeso(std::int32_t) {
  throw std::runtime_error(std::string("Função LePeso não implementada em: "_cp) + FNomeModelo);
}

void TBalancaDriver::LeSerial(std::int32_t) {
  throw std::runtime_error(std::string("Procedure LeSerial não implementada em: "_cp) + FNomeModelo);
}

// If the read raises, Resposta stays empty. If convert raises, Resposta keeps the packet. In
// either case PesoLido becomes the failed code.
void TBalancaDriver::ReadOnePacket(std::int32_t tempoLimite, double (*convert)(std::string_view resposta)) {
  FPesoLido = 0;
  FResposta.clear();
  try {
    FResposta = Porta().ReadPacket(tempoLimite);
    FPesoLido = convert(FResposta);
  } catch (...) {
    FPesoLido = KWeightFailed;
  }
}

// FResposta is overwritten on each pass, so afterwards it holds the last line as Prepare left it.
// An empty span reads nothing, and a raise leaves the earlier elements already set.
void TBalancaDriver::ReadLines(std::span<double> leituras, std::int32_t tempoLimite,
                               void (*prepare)(std::string& linha),
                               double (*convert)(std::string_view linha)) {
  const std::string cr(1, KCR);
  for (double& leitura : leituras) {
    FResposta = Porta().ReadTerminated(tempoLimite, cr);
    if (prepare != nullptr) prepare(FResposta);
    leitura = convert(FResposta);
  }
}

double TBalancaDriver::StableWeight(std::span<const double> leituras) {
  // The comparison is exact. For example, {0, 1.25, 1.25, 1.25} gives 1.25, while {1.25, 1.25,
  // 1.3} gives the unstable code.
  if (leituras.size() < 3) return KWeightUnstable;
  const auto ultimas = leituras.last(3);
  return (ultimas[0] == ultimas[1] && ultimas[1] == ultimas[2]) ? ultimas[2] : KWeightUnstable;
}

TBlockingSerial& TBalancaDriver::Porta() {
  return FDevice->SerialPort();
}

IScaleClock& TBalancaDriver::Clock() {
  return FBalanca->Clock();
}

void TBalancaDriver::SendRequest(std::string_view pedido) {
  // Purging first makes the reply read next belong to this request.
  Porta().Purge();
  FDevice->SendText(std::string(pedido));
}

// The fixed 200 ms pause comes before LeSerial, so tempoLimite bounds only the read, not the whole
// call.
double TBalancaDriver::SingleRequest(std::string_view pedido, std::int32_t tempoLimite, bool resetFirst) {
  if (resetFirst) {
    FPesoLido = 0;
    FResposta.clear();
  }
  SendRequest(pedido);
  Clock().SleepMs(KReplyWait);
  LeSerial(tempoLimite);
  return FPesoLido;
}

// With tempoLimite 1000 and the clock at 0, the deadline is 1000. The first pass reads at about
// 200 for up to 800 ms. A zero or negative tempoLimite skips the loop and returns 0 with Resposta
// empty.
double TBalancaDriver::RepeatedRequests(std::string_view pedido, std::int32_t tempoLimite) {
  double resultado = 0;
  FPesoLido = 0;
  FResposta.clear();
  auto& clock = Clock();
  const std::int64_t prazo = clock.NowMs() + tempoLimite;
  // Zero and every negative code count as no weight, so they send the request again.
  while (!(resultado > 0) && clock.NowMs() < prazo) {
    SendRequest(pedido);
    clock.SleepMs(KReplyWait);
    // The last pass may start just before the deadline: it then still reads
    // for as long as the pause overshot it.
    const auto resta = std::llabs(clock.NowMs() - prazo);
    // The cap keeps the narrowing cast within int32.
    LeSerial(static_cast<std::int32_t>(std::min<long long>(resta, INT32_MAX)));
    resultado = FPesoLido;
  }
  return resultado;
}

}  // namespace pdvconf
