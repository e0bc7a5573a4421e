#include "scale/simulator/ScaleSimulator.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "scale/ControlChars.h"
#include "serial/system/PseudoTerminal.h"
#include "util/SystemErrorText.h"

namespace pdvconf {

using namespace scale;

namespace {

std::string ErroSistema(const char* Operacao) {
  return std::string(Operacao) + ": " + SystemErrorText(errno);
}

/// Value as Digits digits, zero-padded, without sign (the scales send magnitudes).
std::string Digitos(double Value, int Digits) {
  long long n = std::llround(std::fabs(Value));
  std::string text = std::to_string(n);
  if (static_cast<int>(text.size()) < Digits)
    text.insert(0, static_cast<std::size_t>(Digits) - text.size(), '0');
  return text.substr(text.size() - static_cast<std::size_t>(Digits));
}

/// Value with three decimals and a comma, as Urano, LucasTec and Magna print it.
std::string Decimal3(double Value) {
  const long long gramas = std::llround(std::fabs(Value) * 1000);
  char text[32];
  std::snprintf(text, sizeof text, "%lld,%03lld", gramas / 1000, gramas % 1000);
  return text;
}

/// Peso in units of 1/Scale kg as Digits digits, or with a decimal comma when
/// it does not fit: the drivers read both forms.
std::string Campo(double Peso, double Scale, int Digits) {
  if (std::llround(Peso * Scale) < std::pow(10.0, Digits)) return Digitos(Peso * Scale, Digits);
  return Decimal3(Peso);
}

std::string Letras(TEstadoSimulado Estado, int Count) {
  const char letra = Estado == esInstavel ? 'I' : Estado == esNegativo ? 'N' : 'S';
  return std::string(static_cast<std::size_t>(Count), letra);
}

std::string Quadro(char Inicio, const std::string& Corpo, char Fim) {
  return std::string(1, Inicio) + Corpo + std::string(1, Fim);
}

std::string LinhaLucasTec(double Peso, bool Negativo) {
  // The weight on the B label; T above B is how the scale reports a negative weight.
  const std::string t = Negativo ? "0,700" : "0,000";
  const std::string b = Negativo ? "0,600" : Decimal3(Peso);
  return Quadro(KSTX, "PESO 0,000 kg L " + t + " kg T " + b + " kg B ", KCR);
}

}  // namespace

std::string TScaleSimulator::Resposta(TBalancaModelo Modelo, double Peso, TEstadoSimulado Estado) {
  if (Estado == esMudo) return {};
  const bool estavel = Estado == esEstavel;
  switch (Modelo) {
    case balFilizola:
    case balToledo:
      return Quadro(KSTX, estavel ? Campo(Peso, 1000, 5) : Letras(Estado, 5), KETX);
    case balDigitron:
      return Quadro(KSTX, estavel ? Campo(Peso, 100, 6) : Letras(Estado, 6), KCR);
    case balToledo2180: {
      // Five lines of six digits in tenths; an unstable scale still moves on the last one.
      std::string linhas;
      for (int k = 1; k <= 5; ++k) {
        if (Estado == esEstavel || Estado == esInstavel) {
          const double decimos = Peso * 10 + (Estado == esInstavel && k == 5 ? 1 : 0);
          linhas += "P" + std::string(1, KAcento) + Digitos(decimos, 6) + "\r";
        } else {
          linhas += "P------\r";  // no weight to show
        }
      }
      return linhas;
    }
    case balUrano:
      if (Estado == esInstavel) return "  PESO L: " + Decimal3(Peso) + " kg";
      if (Estado == esNegativo) return "PESO L:-" + Decimal3(Peso) + " kg";
      if (Estado == esSobrepeso) return "PESO L: SSSSS kg";
      return "PESO L: " + Decimal3(Peso) + " kg";
    case balLucasTec: {
      std::string linhas;
      for (int k = 1; k <= 4; ++k) {
        if (Estado == esSobrepeso)
          linhas += Quadro(KSTX, "PESO SSSSS kg", KCR);
        else
          linhas += LinhaLucasTec(Estado == esInstavel && k == 4 ? Peso + 0.01 : Peso, Estado == esNegativo);
      }
      return linhas;
    }
    case balMagna:
      return "PESO: " + (estavel ? Decimal3(Peso) : Letras(Estado, 5)) + " kg\n";
    default:
      return {};
  }
}

TScaleSimulator::TResponder TScaleSimulator::Protocolo(TBalancaModelo Modelo, double Peso,
                                                       TEstadoSimulado Estado) {
  const char pedido = Modelo == balMagna ? 'P' : KENQ;
  const std::string resposta = Resposta(Modelo, Peso, Estado);
  return [pedido, resposta](char Recebido) { return Recebido == pedido ? resposta : std::string(); };
}

TScaleSimulator::TScaleSimulator(TResponder Responder) : FResponder(std::move(Responder)) {
  TPseudoTerminal line;
  if (const int erro = OpenPseudoTerminal(line); erro != 0)
    throw std::runtime_error("openpty: " + SystemErrorText(erro));
  FMestre = line.Master;
  FEscravo = line.Slave;
  FPortaSerial = line.SlavePath;
  if (::pipe2(FParada, O_CLOEXEC) != 0) {
    const auto erro = ErroSistema("pipe");
    ClosePseudoTerminal(line);
    throw std::runtime_error(erro);
  }
  FAtendente = std::thread([this] { Atende(); });
}

TScaleSimulator::~TScaleSimulator() {
  const char fim = 0;
  (void)!::write(FParada[1], &fim, 1);
  if (FAtendente.joinable()) FAtendente.join();
  for (int fd : {FParada[0], FParada[1]}) ::close(fd);
  TPseudoTerminal line{FMestre, FEscravo, FPortaSerial};
  ClosePseudoTerminal(line);
}

void TScaleSimulator::Escreve(const std::string& Bytes) {
  std::size_t feito = 0;
  while (feito < Bytes.size()) {
    const auto n = ::write(FMestre, Bytes.data() + feito, Bytes.size() - feito);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the line is gone: nobody to answer
    feito += static_cast<std::size_t>(n);
  }
}

void TScaleSimulator::Transmite(const std::string& Bytes) {
  Escreve(Bytes);
}

std::string TScaleSimulator::Recebidos() const {
  std::lock_guard<std::mutex> trava(FTrava);
  return FRecebidos;
}

void TScaleSimulator::Atende() {
  pollfd fds[2] = {{FMestre, POLLIN, 0}, {FParada[0], POLLIN, 0}};
  char buffer[256];
  for (;;) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    const auto n = ::read(FMestre, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return;
    {
      std::lock_guard<std::mutex> trava(FTrava);
      FRecebidos.append(buffer, static_cast<std::size_t>(n));
    }
    for (ssize_t i = 0; i < n; ++i) Escreve(FResponder(buffer[i]));
  }
}

}  // namespace pdvconf
