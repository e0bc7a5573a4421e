#include "scale/simulator/ScaleSimulator.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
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

/// What a continuous scale leaves waiting on the line at most.
constexpr int KMaxQueued = 1024;

std::string SystemFailure(const char* operation) {
  return std::string(operation) + ": " + SystemErrorText(errno);
}

/// Value as Digits digits, zero-padded, without sign (the scales send magnitudes).
std::string DigitsOf(double value, int digits) {
  long long n = std::llround(std::fabs(value));
  std::string text = std::to_string(n);
  if (static_cast<int>(text.size()) < digits)
    text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
  return text.substr(text.size() - static_cast<std::size_t>(digits));
}

/// Value with three decimals and a comma, as Urano, LucasTec and Magna print it.
std::string Decimal3(double value) {
  const long long grams = std::llround(std::fabs(value) * 1000);
  char text[32];
  std::snprintf(text, sizeof text, "%lld,%03lld", grams / 1000, grams % 1000);
  return text;
}

/// Weight in units of 1/Scale kg as Digits digits, or with a decimal comma when
/// it does not fit: the drivers read both forms.
std::string Field(double weight, double scale, int digits) {
  if (std::llround(weight * scale) < std::pow(10.0, digits)) return DigitsOf(weight * scale, digits);
  return Decimal3(weight);
}

std::string Letters(TSimulatedState state, int count) {
  const char letter = state == ssUnstable ? 'I' : state == ssNegative ? 'N' : 'S';
  return std::string(static_cast<std::size_t>(count), letter);
}

std::string Frame(char start, const std::string& body, char end) {
  return std::string(1, start) + body + std::string(1, end);
}

std::string LucasTecLine(double weight, bool negative) {
  // The weight on the B label; T above B is how the scale reports a negative weight.
  const std::string t = negative ? "0,700" : "0,000";
  const std::string b = negative ? "0,600" : Decimal3(weight);
  return Frame(KSTX, "PESO 0,000 kg L " + t + " kg T " + b + " kg B ", KCR);
}

}  // namespace

std::string TScaleSimulator::Reply(TBalancaModelo model, double weight, TSimulatedState state) {
  if (state == ssSilent) return {};
  const bool stable = state == ssStable;
  switch (model) {
    case balFilizola:
    case balToledo:
      return Frame(KSTX, stable ? Field(weight, 1000, 5) : Letters(state, 5), KETX);
    case balDigitron:
      return Frame(KSTX, stable ? Field(weight, 100, 6) : Letters(state, 6), KCR);
    case balToledo2180: {
      // Five lines of six digits in tenths; an unstable scale still moves on the last one.
      std::string lines;
      for (int k = 1; k <= 5; ++k) {
        if (state == ssStable || state == ssUnstable) {
          const double tenths = weight * 10 + (state == ssUnstable && k == 5 ? 1 : 0);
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
      if (state == ssUnstable) return "  PESO L: " + Decimal3(weight) + " kg";
      if (state == ssNegative) return "PESO L:-" + Decimal3(weight) + " kg";
      if (state == ssOverweight) return "PESO L: SSSSS kg";
      return "PESO L: " + Decimal3(weight) + " kg";
    case balLucasTec: {
      std::string lines;
      for (int k = 1; k <= 4; ++k) {
        if (state == ssOverweight)
          lines += Frame(KSTX, "PESO SSSSS kg", KCR);
        else
          lines += LucasTecLine(state == ssUnstable && k == 4 ? weight + 0.01 : weight, state == ssNegative);
      }
      return lines;
    }
    case balMagna:
      return "PESO: " + (stable ? Decimal3(weight) : Letters(state, 5)) + " kg\n";
    default:
      return {};
  }
}

TScaleSimulator::TResponder TScaleSimulator::ForProtocol(TBalancaModelo model, double weight,
                                                         TSimulatedState state) {
  const char request = model == balMagna ? 'P' : KENQ;
  const std::string reply = Reply(model, weight, state);
  return [request, reply](char received) { return received == request ? reply : std::string(); };
}

TScaleSimulator::TScaleSimulator(TResponder responder, TContinuousFrames continuous)
    : FResponder(std::move(responder)), FContinuous(std::move(continuous)) {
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

void TScaleSimulator::WriteToLine(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const auto n = ::write(FMaster, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the line is gone: nobody to answer
    done += static_cast<std::size_t>(n);
  }
}

void TScaleSimulator::Transmit(const std::string& bytes) {
  WriteToLine(bytes);
}

std::string TScaleSimulator::Received() const {
  std::lock_guard<std::mutex> lock(FLock);
  return FReceived;
}

void TScaleSimulator::Serve() {
  using TClock = std::chrono::steady_clock;
  const bool continuous = !FContinuous.Frame.empty() && FContinuous.Period.count() > 0;
  auto nextFrame = TClock::now();
  pollfd fds[2] = {{FMaster, POLLIN, 0}, {FStop[0], POLLIN, 0}};
  char buffer[256];
  for (;;) {
    int waitMs = -1;
    if (continuous) {
      const auto now = TClock::now();
      if (now >= nextFrame) {
        // Nobody reading: the frames are lost, as on a real line, instead of
        // filling the terminal's queue until the write blocks this thread.
        int queued = 0;
        if (::ioctl(FSlave, FIONREAD, &queued) != 0 || queued < KMaxQueued) WriteToLine(FContinuous.Frame);
        // The next frame keeps the period from the last one, not from now, so
        // that a slow write does not stretch the period for good.
        nextFrame += FContinuous.Period;
        if (nextFrame < now) nextFrame = now + FContinuous.Period;
      }
      waitMs =
          static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(nextFrame - TClock::now()).count());
      if (waitMs < 0) waitMs = 0;
    }
    const int ready = ::poll(fds, 2, waitMs);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (ready == 0) continue;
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
