// Saves per second of 1, 2, 4 and 8 workstations saving at once on one
// Firebird server, each on a printer of its own: the save (TWorkstation::Save,
// which holds the printer and company tables from the count to the commit)
// beside the same statements and file writes sent plainly by as many clients
// (PlainSave.h), which hold nothing. Each workstation is a process of its own
// with its own installation folder; they start together and save ROUNDS
// times. Prints both rates, their ratio, the longest save and the longest
// hold of the tables (TWorkstation::LastTableHold: from the request for them
// to the commit).
// Needs PDVCONF_TEST_SERVER=127.0.0.1:ALIAS (the server database .ci/run makes).
// Usage: bench_concurrent_saves [ROUNDS]

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "PlainSave.h"
#include "auxfiles/AuxFile.h"
#include "data/DataModule.h"
#include "support/Installation.h"
#include "support/MessageRecorder.h"
#include "workstation/PrinterTable.h"
#include "workstation/Workstation.h"

namespace pdvconf::bench {

namespace {

using TClock = std::chrono::steady_clock;
constexpr int KOtherPrinters = 200;
constexpr int KWarmUpRounds = 2;

double MillisecondsSince(TClock::time_point start) {
  return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

TStationFields Station(int index, int round) {
  char serie[8], nroSerie[16];
  std::snprintf(serie, sizeof serie, "8%03d", index);
  std::snprintf(nroSerie, sizeof nroSerie, "BENCHCONC%02d", index);
  // Every round changes the copies, so that every save has something to write.
  return {serie, "COM1", "ecfEpson", round % 2 ? "2" : "1", bmRetail, nroSerie, "0001", "001", "gpTefDial"};
}

/// A workstation's run, in a process of its own: prepares, says "ready",
/// waits for the start, saves rounds times and prints
/// "saves maxSaveMs maxHoldMs retries".
int RunStation(const std::string& mode, const std::string& server, int index, int rounds) {
  const test::TInstallation installation;  // its folder: the requirement file, the auxiliary file
  TMessageRecorder messages;
  TDados dados(messages);
  dados.Database1.SetAliasName(server);
  TTable printers("Table1");
  SetUpPrinterTable(printers);
  printers.BeforePost = [](TDataSet& row) { SetPrinterKey(row); };
  TWorkstation workstation(dados, printers, installation.Folder(), TRegionalSettings::Brazilian());
  TWorkstationConfig config = TWorkstation::Initial();

  const auto referenceFile = installation.Folder() / "referencia.txt";
  TPlainClient client(server);
  int retries = 0;
  auto saveOnce = [&](int round) {
    config.Station = Station(index, round);
    if (mode == "ours") {
      const TSaveResult result = workstation.Save(config);
      if (result.Outcome != soSaved) throw std::runtime_error("save: " + result.Message);
      return;
    }
    for (;;) {
      try {
        SavePlainly(client, referenceFile, config.Station, false);
        return;
      } catch (const std::runtime_error& error) {
        // Plain clients that all update AGENTE meet each other's updates:
        // what such a client must do is try again.
        const std::string text = error.what();
        if (text.find("conflict") == std::string::npos && text.find("deadlock") == std::string::npos) throw;
        ++retries;
      }
    }
  };
  // The first save makes the printer row and the auxiliary file both sides start from.
  config.Station = Station(index, 0);
  if (const TSaveResult first = workstation.Save(config); first.Outcome != soSaved)
    throw std::runtime_error("the first save failed: " + first.Message);
  std::filesystem::copy_file(AuxFilePath(installation.Folder()), referenceFile,
                             std::filesystem::copy_options::overwrite_existing);
  for (int round = 0; round < KWarmUpRounds; ++round) saveOnce(round);

  std::printf("ready\n");
  std::fflush(stdout);
  char go = 0;
  if (::read(STDIN_FILENO, &go, 1) != 1) return 1;
  double longest = 0, longestHold = 0;
  for (int round = 0; round < rounds; ++round) {
    const auto start = TClock::now();
    saveOnce(round);
    longest = std::max(longest, MillisecondsSince(start));
    if (mode == "ours") longestHold = std::max(longestHold, workstation.LastTableHold().count() / 1000.0);
  }
  std::printf("%d %.3f %.3f %d\n", rounds, longest, longestHold, retries);
  return 0;
}

struct TRunResult {
  double SavesPerSecond = 0;
  double LongestMs = 0;
  double LongestHoldMs = 0;
  int Retries = 0;
};

/// count workstations in processes of their own, started together.
TRunResult Run(const char* self, const std::string& mode, const std::string& server, int count, int rounds) {
  struct TChild {
    pid_t Pid;
    FILE* Out;
    int In;
  };
  std::vector<TChild> children;
  char line[256];
  for (int i = 0; i < count; ++i) {
    int toChild[2], fromChild[2];
    if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) throw std::runtime_error("pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::dup2(toChild[0], STDIN_FILENO);
      ::dup2(fromChild[1], STDOUT_FILENO);
      for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) ::close(fd);
      const std::string index = std::to_string(i + 1), roundsText = std::to_string(rounds);
      ::execl(self, self, "--estacao", mode.c_str(), server.c_str(), index.c_str(), roundsText.c_str(),
              nullptr);
      ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    children.push_back({pid, ::fdopen(fromChild[0], "r"), toChild[1]});
    // One workstation gets ready at a time: a first save, which reserves the
    // tables, would otherwise meet the warm-up saves of the plain clients,
    // which hold them without reserving, and could wait past the lock
    // time-out. Only the rounds after the start are measured.
    if (!std::fgets(line, sizeof line, children.back().Out) || std::strncmp(line, "ready", 5) != 0)
      throw std::runtime_error("a workstation did not get ready");
  }
  const auto start = TClock::now();
  for (auto& child : children) (void)!::write(child.In, "g", 1);
  TRunResult result;
  int saves = 0;
  for (auto& child : children) {
    int done = 0, retries = 0;
    double longest = 0, longestHold = 0;
    if (!std::fgets(line, sizeof line, child.Out) ||
        std::sscanf(line, "%d %lf %lf %d", &done, &longest, &longestHold, &retries) != 4)
      throw std::runtime_error("a workstation failed");
    saves += done;
    result.LongestMs = std::max(result.LongestMs, longest);
    result.LongestHoldMs = std::max(result.LongestHoldMs, longestHold);
    result.Retries += retries;
  }
  const double seconds = MillisecondsSince(start) / 1000.0;
  for (auto& child : children) {
    ::close(child.In);
    std::fclose(child.Out);
    int status = 0;
    ::waitpid(child.Pid, &status, 0);
  }
  result.SavesPerSecond = saves / seconds;
  return result;
}

}  // namespace

}  // namespace pdvconf::bench

int main(int argc, char** argv) {
  using namespace pdvconf::bench;
  try {
    if (argc == 6 && std::string(argv[1]) == "--estacao")
      return RunStation(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]));
    const char* server = std::getenv("PDVCONF_TEST_SERVER");
    if (!server || !std::string(server).starts_with("127.0.0.1:")) {
      std::printf("PDVCONF_TEST_SERVER must name a server database on 127.0.0.1 (see .ci/run)\n");
      return 2;
    }
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    {
      // Other printers, so that each save's rewrite of the auxiliary file
      // has rows to read; none of them is a benchmark's own.
      TPlainClient client(server);
      client.Execute("DELETE FROM CUPOM_IMPRESSORAS WHERE SERIE STARTING WITH 'BENCHCONC'", {});
      for (int i = 0; i < KOtherPrinters; ++i)
        client.Execute(
            "INSERT INTO CUPOM_IMPRESSORAS (MODELO, PORTA, SERIE, SERIE_INT, VIAS, LOJA, ECF, tipo, "
            "COD_NACIONAL) "
            "VALUES ('ecfDaruma', 'COM2', ?, ?, 1, '0002', '001', 'ECF-IF', '031801')",
            {"BENCHCONCOUTRA" + std::to_string(i), std::to_string(7000 + i)});
    }
    std::printf("%d saves per workstation, %d other printers, server %s\n", rounds, KOtherPrinters, server);
    std::printf("%-13s %14s %14s %7s %18s %18s %14s\n", "workstations", "ours saves/s", "plain saves/s",
                "ratio", "longest save (ms)", "longest hold (ms)", "plain retries");
    for (int count : {1, 2, 4, 8}) {
      // Alternated, so that the machine's load falls on both alike.
      const TRunResult ours = Run(argv[0], "ours", server, count, rounds);
      const TRunResult plain = Run(argv[0], "plain", server, count, rounds);
      std::printf("%-13d %14.1f %14.1f %7.2f %18.1f %18.1f %14d\n", count, ours.SavesPerSecond,
                  plain.SavesPerSecond, ours.SavesPerSecond / plain.SavesPerSecond, ours.LongestMs,
                  ours.LongestHoldMs, plain.Retries);
      std::fflush(stdout);
    }
    TPlainClient client(server);
    client.Execute("DELETE FROM CUPOM_IMPRESSORAS WHERE SERIE STARTING WITH 'BENCHCONC'", {});
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_concurrent_saves: %s\n", error.what());
    return 1;
  }
  return 0;
}
