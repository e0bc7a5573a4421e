// From a granted login to the main window painted, with 10,000 printers in
// CUPOM_IMPRESSORAS, beside a floor: the same rows read by plain libfbclient
// (connecting included, as the window connects too) and the first paint of a
// bare on-demand table model over them in a QTableView of the grid's size.
// The window is made hidden beforehand, as start-up makes it before the
// login; the time runs from show() to the end of its first paint. Rounds
// alternate; each starts from a new connection. Then the memory: the resident
// size of a process that shows the window with 10 and with 10,000 printers.
// Usage: bench_mainwindow [ROUNDS]

#include <QAbstractTableModel>
#include <QApplication>
#include <QTableView>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

#include "PlainClient.h"
#include "PrinterInstallation.h"
#include "data/DataModule.h"
#include "support/MessageRecorder.h"
#include "ui/printerconfig/ParamImpr1.h"

namespace pdvconf::bench {

namespace {

constexpr int KPrinters = 10000;
constexpr int KWarmUpRounds = 2;
constexpr int KMemoryRuns = 3;

/// The floor's grid: the columns of DBGrid1, read on demand from the rows.
class TBareModel : public QAbstractTableModel {
 public:
  void SetRows(std::vector<TPlainClient::TRowText> rows) {
    beginResetModel();
    FRows = std::move(rows);
    endResetModel();
  }
  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(FRows.size());
  }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 8; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    return QString::fromLatin1(FRows[static_cast<std::size_t>(index.row())][KColumns[index.column()]]);
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    return QString::fromLatin1(KTitles[section]);
  }

 private:
  // SERIE_INT, MODELO, PORTA, SERIE, VIAS, LOJA, ECF, BAIXADA in "select *".
  static constexpr std::size_t KColumns[] = {3, 0, 1, 2, 4, 5, 6, 13};
  static constexpr const char* KTitles[] = {"NR.CONF", "MODELO COMP.", "PORTA", "SERIE",
                                            "VIAS",    "LOJA",         "ECF",   "BX"};
  std::vector<TPlainClient::TRowText> FRows;
};

double ProjectRound(const TPrinterInstallation& installation, int expectedRows) {
  TMainWindowOn opened(installation.Alias(), installation.Folder());
  Tparam_impr1& window = opened.Window;
  TMessageRecorder& messages = opened.Messages;
  const auto start = TClock::now();
  ShowUntilPainted(window);
  const double elapsed = MillisecondsSince(start);
  if (window.Table1.RecordCount() != expectedRows || !messages.Messages.empty())
    throw std::runtime_error("the main window did not open as expected");
  return elapsed;
}

double FloorRound(const TPrinterInstallation& installation, int expectedRows) {
  QWidget window;
  window.setFixedSize(938, 418);
  QTableView view(&window);
  view.setGeometry(320, 46, 616, 172);
  TBareModel model;
  view.setModel(&model);
  const auto start = TClock::now();
  TPlainClient client(installation.Alias());
  model.SetRows(client.ReadAll("SELECT * FROM CUPOM_IMPRESSORAS ORDER BY SERIE_INT"));
  ShowUntilPainted(window);
  const double elapsed = MillisecondsSince(start);
  if (model.rowCount({}) != expectedRows) throw std::runtime_error("the floor read other rows");
  return elapsed;
}

long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

/// In a process of its own: the resident size once the window is painted.
int ReportResidentSize(const std::string& folder, const std::string& alias) {
  TMainWindowOn opened(alias, folder);
  Tparam_impr1& window = opened.Window;
  ShowUntilPainted(window);
  QApplication::processEvents();
  std::printf("%ld\n", ResidentKiB());
  return 0;
}

long ChildResidentKiB(const TPrinterInstallation& installation) {
  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error("pipe");
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::execl("/proc/self/exe", "bench_mainwindow", "--resident", installation.Folder().c_str(),
            installation.Alias().c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  std::string text;
  char buffer[64];
  for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(got));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty())
    throw std::runtime_error("the measuring process failed");
  return std::atol(text.c_str());
}

double MedianResidentMiB(const TPrinterInstallation& installation) {
  std::vector<double> sizes;
  for (int run = 0; run < KMemoryRuns; ++run) sizes.push_back(double(ChildResidentKiB(installation)) / 1024);
  return Median(sizes);
}

}  // namespace

}  // namespace pdvconf::bench

int main(int argc, char** argv) {
  using namespace pdvconf::bench;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  try {
    if (argc == 4 && std::strcmp(argv[1], "--resident") == 0) return ReportResidentSize(argv[2], argv[3]);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    std::printf("Preparing installations with %d and with 10 printers...\n", KPrinters);
    std::fflush(stdout);
    const TPrinterInstallation large(KPrinters);
    const TPrinterInstallation small(10);

    std::vector<double> ours, floor;
    for (int round = 0; round < KWarmUpRounds + rounds; ++round) {
      const double project = ProjectRound(large, KPrinters + 1);
      const double plain = FloorRound(large, KPrinters + 1);
      if (round < KWarmUpRounds) continue;
      ours.push_back(project);
      floor.push_back(plain);
    }
    const double oursMs = Median(ours), floorMs = Median(floor);
    std::printf("Granted login to the main window painted, %d printers, median of %d rounds\n", KPrinters,
                rounds);
    std::printf("  Tparam_impr1 shown:                       %8.2f ms\n", oursMs);
    std::printf("  floor (libfbclient read + QTableView):    %8.2f ms\n", floorMs);
    std::printf("  ratio %.2f (goal <= 1.30)\n", oursMs / floorMs);

    const double smallMiB = MedianResidentMiB(small);
    const double largeMiB = MedianResidentMiB(large);
    std::printf("Resident size with the main window painted (median of %d processes)\n", KMemoryRuns);
    std::printf("  10 printers %.1f MiB, %d printers %.1f MiB: growth %.1f MiB (goal <= 20 MiB)\n", smallMiB,
                KPrinters, largeMiB, largeMiB - smallMiB);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_mainwindow: %s\n", error.what());
    return 1;
  }
  return 0;
}
