#include "scale/BalancaDriver.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <stdexcept>

#include "scale/Balanca.h"
#include "scale/ControlChars.h"
#include "scale/Relogio.h"
#include "scale/WeightResult.h"
#include "serial/blocking/BlockingSerial.h"
#include "serial/device/Device.h"
#include "util/Cp1252.h"

namespace pdvconf {

namespace {
// The scale needs this long after a request before its reply is complete.
constexpr int KEsperaResposta = 200;

TBalanca* ExigeBalanca(TBaseComponent* Owner) {
  auto* balanca = dynamic_cast<TBalanca*>(Owner);
  if (!balanca) throw std::runtime_error("Essa Classe deve ser instanciada por TBalanca");
  return balanca;
}
}  // namespace

TBalancaDriver::TBalancaDriver(TBaseComponent* Owner)
    : FNomeModelo("Não Definida"_cp), FBalanca(ExigeBalanca(Owner)), FDevice(&FBalanca->Device()) {
  FDevice->ResetSettings();
}

TBalancaDriver::~TBalancaDriver() {
  FDevice = nullptr;
}  // the device belongs to the component

void TBalancaDriver::Ativar() {
  if (FAtivo) return;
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

double TBalancaDriver::LePeso(std::int32_t) {
  throw std::runtime_error(std::string("Função LePeso não implementada em: "_cp) + FNomeModelo);
}

void TBalancaDriver::LeSerial(std::int32_t) {
  throw std::runtime_error(std::string("Procedure LeSerial não implementada em: "_cp) + FNomeModelo);
}

void TBalancaDriver::LePacote(std::int32_t TempoLimite, double (*Converte)(std::string_view Resposta)) {
  FPesoLido = 0;
  FResposta.clear();
  try {
    FResposta = Porta().ReadPacket(TempoLimite);
    FPesoLido = Converte(FResposta);
  } catch (...) {
    FPesoLido = KPesoFalhou;
  }
}

void TBalancaDriver::LeLinhas(std::span<double> Leituras, std::int32_t TempoLimite,
                              void (*Prepara)(std::string& Linha),
                              double (*Converte)(std::string_view Linha)) {
  const std::string cr(1, scale::KCR);
  for (double& leitura : Leituras) {
    FResposta = Porta().ReadTerminated(TempoLimite, cr);
    if (Prepara != nullptr) Prepara(FResposta);
    leitura = Converte(FResposta);
  }
}

double TBalancaDriver::PesoEstavel(std::span<const double> Leituras) {
  if (Leituras.size() < 3) return KPesoInstavel;
  const auto ultimas = Leituras.last(3);
  return (ultimas[0] == ultimas[1] && ultimas[1] == ultimas[2]) ? ultimas[2] : KPesoInstavel;
}

TBlockingSerial& TBalancaDriver::Porta() {
  return FDevice->SerialPort();
}

IRelogioBalanca& TBalancaDriver::Relogio() {
  return FBalanca->Relogio();
}

void TBalancaDriver::Envia(std::string_view Pedido) {
  // Purging first makes the reply read next belong to this request.
  Porta().Purge();
  FDevice->SendText(std::string(Pedido));
}

double TBalancaDriver::PedidoUnico(std::string_view Pedido, std::int32_t TempoLimite, bool ZeraAntes) {
  if (ZeraAntes) {
    FPesoLido = 0;
    FResposta.clear();
  }
  Envia(Pedido);
  Relogio().EsperaMs(KEsperaResposta);
  LeSerial(TempoLimite);
  return FPesoLido;
}

double TBalancaDriver::PedidosRepetidos(std::string_view Pedido, std::int32_t TempoLimite) {
  double resultado = 0;
  FPesoLido = 0;
  FResposta.clear();
  auto& relogio = Relogio();
  const std::int64_t prazo = relogio.AgoraMs() + TempoLimite;
  while (!(resultado > 0) && relogio.AgoraMs() < prazo) {
    Envia(Pedido);
    relogio.EsperaMs(KEsperaResposta);
    // The last pass may start just before the deadline: it then still reads
    // for as long as the pause overshot it.
    const auto resta = std::llabs(relogio.AgoraMs() - prazo);
    LeSerial(static_cast<std::int32_t>(std::min<long long>(resta, INT32_MAX)));
    resultado = FPesoLido;
  }
  return resultado;
}

}  // namespace pdvconf
