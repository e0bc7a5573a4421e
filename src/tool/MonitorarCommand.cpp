/*
 * Implements monitorar, which turns on a TBalanca's monitoring and prints each reading the scale
 * sends until it is stopped. Run keeps a TScaleToolInterrupt alive and passes its stop flag to
 * MonitorCommand, which other callers can drive with their own flag. The scale's timer is a
 * TPlainTimer on the system clock, and the loop fires its due ticks itself. The OnLePeso callback
 * prints each reading and counts toward --leituras, ending the loop when the count is reached.
 */
#include <algorithm>
#include <exception>
#include <memory>
#include <ostream>

#include "scale/Balanca.h"
#include "scale/BalancaDriver.h"
#include "scale/PlainTimer.h"
#include "scale/ScaleClock.h"
#include "tool/ScaleToolCommands.h"
#include "tool/ScaleToolInterrupt.h"
#include "tool/ScaleToolOptions.h"
#include "tool/ScaleToolOutput.h"
#include "tool/ToolCommand.h"

namespace pdvconf::tool {

namespace {

void PrintHelp(std::ostream& out) {
  out << "Uso: pdvconf-tool monitorar --modelo MODELO --porta PORTA [opções]\n"
         "Liga o monitoramento e mostra cada leitura que uma balança de transmissão contínua\n"
         "envia, sem pedido, até Ctrl+C. Cada leitura do monitoramento espera até 500 ms\n"
         "pela linha da balança.\n\n"
      << KScaleLineOptionsHelp
      << "  --intervalo MS      intervalo do monitoramento, 1 a 60000 (padrão 200)\n"
         "  --leituras N        termina depois de N leituras\n"
         "\nSem balança: pdvconf-tool simular-balanca --modelo MODELO --continuo\n";
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (WantsHelp(args)) {
    PrintHelp(out);
    return exOk;
  }
  // Kept as a named local so that it lives through the whole MonitorCommand call and is destroyed
  // only when Run returns.
  TScaleToolInterrupt interrupt;
  return MonitorCommand(args, out, err, TScaleToolInterrupt::Stop());
}

const TToolCommandRegistrar KRegistrar({"monitorar", "mostra as leituras de uma balança contínua", Run});

}  // namespace

int MonitorCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const std::atomic<bool>& stop) {
  TScaleToolOptions options;
  try {
    options = ParseScaleToolOptions(args, {.Interval = true, .Readings = true});
  } catch (const EScaleUsage& e) {
    return ReportUsage(err, "monitorar", e.what());
  }
  try {
    auto timer = std::make_unique<TPlainTimer>(TSystemScaleClock::Instance());
    // The reference stays valid after the move below, because moving the unique_ptr transfers
    // ownership and not the object, which balanca then holds until its own destruction.
    TPlainTimer& ticks = *timer;
    TBalanca balanca(nullptr, std::move(timer));
    ApplyScaleToolOptions(options, balanca);
    const auto regional = TRegionalSettings::FromEnvironment();
    int readings = 0;
    std::atomic<bool> done{false};
    balanca.SetOnLePeso([&](double peso, const std::string& resposta) {
      const TScaleReading reading{balanca.BAL().NomeModelo(), peso, resposta};
      if (options.Json)
        PrintReadingJson(out, reading);
      else
        PrintReadingLine(out, reading, regional);
      out.flush();
      // The callback runs inside ticks.RunDue on this thread and only sets done; the loop
      // condition then ends the loop, for example after the third reading with --leituras 3.
      if (options.Readings && ++readings >= *options.Readings) done = true;
    });
    if (options.Interval) balanca.SetIntervalo(*options.Interval);
    balanca.SetMonitorarBalanca(true);
    balanca.Ativar();
    // A silent line prints nothing at all: say once what the tool is doing,
    // on the error stream so that the readings alone go to scripts.
    err << "pdvconf-tool monitorar: aguardando a balança em " << options.Port << " (Ctrl+C termina)\n";
    err.flush();
    // Stops on the caller's signal or after the readings asked for.
    while (!stop && !done) {
      ticks.RunDue();
      const auto wait = ticks.MsUntilDue();
      if (wait < 0) break;  // a tick failed or the timer was stopped
      // Sleep until the tick, waking now and then to see the stop flag.
      TSystemScaleClock::Instance().SleepMs(static_cast<int>(std::min<std::int64_t>(wait, 50)));
    }
    // Reached both on a stop request and after the requested readings, so either ending exits with
    // exOk.
    balanca.Desativar();
    return exOk;
  } catch (const std::exception& e) {
    err << "pdvconf-tool monitorar: " << FailureForTerminal(e, options.Port) << "\n";
    return exFailure;
  }
}

}  // namespace pdvconf::tool
