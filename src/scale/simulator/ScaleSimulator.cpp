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


namespace {

std::string SystemFailure(const char* Operation) {
  return std::string(Operation) + ": " + SystemErrorText(errno);
}

/// Value as Digits digits, zero-padded, without sign (the scales send magnitudes).
std::string DigitsOf(double Value, int Digits) {
  long long n = std::llround(std::fabs(Value));
  std::string text = std::to_string(n);
  if (static_cast<int>(text.size()) < Digits)
    text.insert(0, static_cast<std::size_t>(Digits) - text.size(), '0');
  return text.substr(text.size() - static_cast<std::size_t>(Digits));
}

/// Value with three decimals and a comma, as Urano, LucasTec and Magna print it.
std::string Decimal3(double Value) {
  const long long grams = std::llround(std::fabs(Value) * 1000);
  char text[32];
  std::snprintf(text, sizeof text, "%lld,%03lld", grams / 1000, grams % 1000);
  return text;
}

/// Weight in units of 1/Scale kg as Digits digits, or with a decimal comma when
/// it does not fit: the drivers read both forms.
std::string Field(double Weight, double Scale, int Digits) {
  if (std::llround(Weight * Scale) < std::pow(10.0, Digits)) return DigitsOf(Weight * Scale, Digits);
  return Decimal3(Weight);
}

std::string Letters(TSimulatedState State, int Count) {
  const char letter = State == ssUnstable ? 'I' : State == ssNegative ? 'N' : 'S';
  return std::string(static_cast<std::size_t>(Count), letter);
}

std::string Frame(char Start, const std::string& Body, char End) {
  return std::string(1, Start) + Body + std::string(1, End);
}

std::string LucasTecLine(double Weight, bool Negative) {
  // The weight on the B label; T above B is how the scale reports a negative weight.
  const std::string t = Negative ? "0,700" : "0,000";
  const std::string b = Negative ? "0,600" : Decimal3(Weight);
  return Frame(KSTX, "PESO 0,000 kg L " + t + " kg T " + b + " kg B ", KCR);
}

}  // namespace

std::string TScaleSimulator::Reply(TBalancaModelo Model, double Weight, TSimulatedState State) {
  if (State == ssSilent) return {};
  const bool stable = State == ssStable;
  switch (Model) {
    case balFilizola:
    case balToledo:
      return Frame(KSTX, stable ? Field(Weight, 1000, 5) : Letters(State, 5), KETX);
    case balDigitron:
      return Frame(KSTX, stable ? Field(Weight, 100, 6) : Letters(State, 6), KCR);
    case balToledo2180: {
      // Five lines of six digits in tenths; an unstable scale still moves on the last one.
      std::string lines;
      for (int k = 1; k <= 5; ++k) {
        if (State == ssStable || State == ssUnstable) {
          const double tenths = Weight * 10 + (State == ssUnstable && k == 5 ? 1 : 0);
          lines += 'P';
          lines += KAcento;
          lines += DigitsOf(tenths, 6);
          lines += '\r';
        } else {
          lines += "P------\r";  // no weight to show
        }
      }
      return lines;
    }
    case balUrano:
      if (State == ssUnstable) return "  PESO L: " + Decimal3(Weight) + " kg";
      if (State == ssNegative) return "PESO L:-" + Decimal3(Weight) + " kg";
      if (State == ssOverweight) return "PESO L: SSSSS kg";
      return "PESO L: " + Decimal3(Weight) + " kg";
    case balLucasTec: {
      std::string lines;
      for (int k = 1; k <= 4; ++k) {
        if (State == ssOverweight)
          lines += Frame(KSTX, "PESO SSSSS kg", KCR);
        else
          lines += LucasTecLine(State == ssUnstable && k == 4 ? Weight + 0.01 : Weight, State == ssNegative);
      }
      return lines;
    }
    case balMagna:
      return "PESO: " + (stable ? Decimal3(Weight) : Letters(State, 5)) + " kg\n";
    default:
      return {};
  }
}

TScaleSimulator::TResponder TScaleSimulator::ForProtocol(TBalancaModelo Model, double Weight,
                                                         TSimulatedState State) {
  const char request = Model == balMagna ? 'P' : KENQ;
  const std::string reply = Reply(Model, Weight, State);
  return [request, reply](char Received) { return Received == request ? reply : std::string(); };
}

TScaleSimulator::TScaleSimulator(TResponder Responder) : FResponder(std::move(Responder)) {
  TPseudoTerminal line;
  if (const int error = OpenPseudoTerminal(line); error != 0)
    throw std::runtime_error("openpty: " + SystemErrorText(error));
  FMaster = line.Master;
  FSlave = line.Slave;
  FSerialPort = line.SlavePath;
  if (::pipe2(FStop, O_CLOEXEC) != 0) {
    const auto error = SystemFailure("pipe");
    ClosePseudoTerminal(line);
    throw std::runtime_error(error);
  }
  FServer = std::thread([this] { Serve(); });
}

TScaleSimulator::~TScaleSimulator() {
  const char stop = 0;
  (void)!::write(FStop[1], &stop, 1);
  if (FServer.joinable()) FServer.join();
  for (int fd : {FStop[0], FStop[1]}) ::close(fd);
  TPseudoTerminal line{FMaster, FSlave, FSerialPort};
  ClosePseudoTerminal(line);
}

void TScaleSimulator::WriteToLine(const std::string& Bytes) {
  std::size_t done = 0;
  while (done < Bytes.size()) {
    const auto n = ::write(FMaster, Bytes.data() + done, Bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the line is gone: nobody to answer
    done += static_cast<std::size_t>(n);
  }
}

void TScaleSimulator::Transmit(const std::string& Bytes) {
  WriteToLine(Bytes);
}

std::string TScaleSimulator::Received() const {
  std::lock_guard<std::mutex> lock(FLock);
  return FReceived;
}

void TScaleSimulator::Serve() {
  pollfd fds[2] = {{FMaster, POLLIN, 0}, {FStop[0], POLLIN, 0}};
  char buffer[256];
  for (;;) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    const auto n = ::read(FMaster, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return;
    {
      std::lock_guard<std::mutex> lock(FLock);
      FReceived.append(buffer, static_cast<std::size_t>(n));
    }
    for (ssize_t i = 0; i < n; ++i) WriteToLine(FResponder(buffer[i]));
  }
}

}  // namespace pdvconf
