// One scale reading against a simulated scale that answers at once, on a
// pseudo-terminal, beside the time the protocol itself takes: the 200 ms
// pause after the request plus the reply's bytes at the line's speed (9600
// baud, 8N1: ten bits a byte). Prints the overhead, the ratio, and the
// processor time of the reading thread. The repeated-request drivers are set
// against their deadline and the pass that runs over it.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <vector>

#include "scale/Balanca.h"
#include "scale/BalancaDriver.h"
#include "scale/simulator/ScaleSimulator.h"

using namespace pdvconf;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int KBaud = 9600;
constexpr double KBitsPerByte = 10;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double LineMs(std::size_t bytes) {
  return bytes * KBitsPerByte * 1000.0 / KBaud;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void SingleRequest(TBalancaModelo modelo, const char* nome, int repeats) {
  const std::string reply = TScaleSimulator::Reply(modelo, 1.25, ssStable);
  TScaleSimulator scale(TScaleSimulator::ForProtocol(modelo, 1.25, ssStable));
  TBalanca balanca;
  balanca.SetModelo(modelo);
  balanca.SetPorta(scale.SerialPort());
  balanca.Ativar();
  balanca.LePeso(2000);  // warm-up
  std::vector<double> wall, cpu;
  for (int i = 0; i < repeats; ++i) {
    const double cpu0 = ThreadCpuMs();
    const auto t0 = Clock::now();
    const double peso = balanca.LePeso(2000);
    wall.push_back(Ms(Clock::now() - t0));
    cpu.push_back(ThreadCpuMs() - cpu0);
    if (!(peso > 0)) std::printf("  !! %s read %g\n", nome, peso);
  }
  const double reference = 200 + LineMs(1) + LineMs(reply.size());
  const double measured = Median(wall);
  // A pseudo-terminal moves bytes at once, so the reading also beats the
  // reference; the overhead over the pause alone is the driver's own cost.
  std::printf("%-12s %9.2f %11.2f %9.2f %7.4f %10.2f %9.3f %9.3f\n", nome, measured, reference,
              measured - reference, measured / reference, measured - 200, Median(cpu),
              *std::max_element(cpu.begin(), cpu.end()));
}

void RepeatedRequest(TBalancaModelo modelo, const char* nome, int tempoLimite, int repeats) {
  // A scale that never settles: the driver asks until its deadline.
  const std::string reply = TScaleSimulator::Reply(modelo, 1.25, ssUnstable);
  const char pedido = modelo == balMagna ? 'P' : '\x05';
  std::mutex lock;
  std::vector<Clock::time_point> requests;
  TScaleSimulator scale([&](char c) {
    if (c != pedido) return std::string();
    std::lock_guard<std::mutex> guard(lock);
    requests.push_back(Clock::now());
    return reply;
  });
  TBalanca balanca;
  balanca.SetModelo(modelo);
  balanca.SetPorta(scale.SerialPort());
  balanca.Ativar();
  std::vector<double> beyond, cpu;
  std::size_t passes = 0;
  for (int i = 0; i < repeats; ++i) {
    {
      std::lock_guard<std::mutex> guard(lock);
      requests.clear();
    }
    const double cpu0 = ThreadCpuMs();
    const auto t0 = Clock::now();
    balanca.LePeso(tempoLimite);
    const auto end = Clock::now();
    cpu.push_back(ThreadCpuMs() - cpu0);
    std::lock_guard<std::mutex> guard(lock);
    passes = requests.size();
    // The last pass may start just before the deadline; it then pauses 200 ms
    // and receives the reply: that is where the reading may end at the latest.
    const auto prescribedEnd = std::max(requests.back(), t0) + std::chrono::milliseconds(200) +
                               std::chrono::microseconds(static_cast<long>(LineMs(reply.size()) * 1000));
    beyond.push_back(Ms(end - prescribedEnd));
  }
  std::printf(
      "%-12s deadline %d ms, %zu passes: end after deadline + last pass %7.2f ms (max %7.2f), "
      "cpu %6.3f ms\n",
      nome, tempoLimite, passes, Median(beyond), *std::max_element(beyond.begin(), beyond.end()),
      Median(cpu));
}

}  // namespace

int main() {
  std::printf(
      "Single request, median of 20 readings (ms); reference = 200 ms pause + request + reply at %d baud\n",
      KBaud);
  std::printf("%-12s %9s %11s %9s %7s %10s %9s %9s\n", "driver", "measured", "reference", "overhead", "ratio",
              "over 200ms", "cpu", "cpu max");
  SingleRequest(balToledo, "Toledo", 20);
  SingleRequest(balToledo2180, "Toledo2180", 20);
  SingleRequest(balUrano, "Urano", 20);
  SingleRequest(balLucasTec, "LucasTec", 20);
  SingleRequest(balDigitron, "Digitron", 20);
  std::printf("\nRepeated requests against an unstable scale, 5 readings each\n");
  RepeatedRequest(balFilizola, "Filizola", 1000, 5);
  RepeatedRequest(balMagna, "Magna", 1000, 5);
  RepeatedRequest(balFilizola, "Filizola", 1100, 5);
  return 0;
}
