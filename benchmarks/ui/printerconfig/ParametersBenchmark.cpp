// Two costs of the parameter pages and the R01 dialog, each beside a plain
// reference in the same run:
// - storing a scale setting from the panel (locate, post, re-read of the
//   table, selection back in the list) beside the same UPDATE and SELECT run
//   through the bare client wrapper, with the same selection in a list. The
//   reference writes another row: a row it changed would rightly make the
//   table's next post fail as changed by another user;
// - the R01 dialog's show and close with its grand-total file beside reading
//   the file with an ifstream and replacing it by hand as durably as the
//   system must (temporary file, fsync, rename, fsync of the folder).
// Usage: parameters_benchmark [ROUNDS]   (runs on the offscreen platform)

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "auxfiles/GrandTotalFile.h"
#include "data/DataModule.h"
#include "data/DatabaseFile.h"
#include "data/FbClient.h"
#include "support/MessageRecorder.h"
#include "ui/printerconfig/DadosImprR01.h"
#include "ui/printerconfig/ParamImpr1.h"
#include "ui_DadosImprR01.h"
#include "ui_ParamImpr1.h"
#include "util/Util.h"

namespace pdvconf {
namespace {

using TClock = std::chrono::steady_clock;
constexpr const char* KUser = "ROOT";
constexpr const char* KPassword = "581047";

double Seconds(TClock::time_point start) {
  return std::chrono::duration<double>(TClock::now() - start).count();
}

std::string DataSql() {
  std::string sql =
      "INSERT INTO AGENTE (NOME, IMPR_AUTO_PROD_CAD, LEITURA_MF_AUTO) VALUES ('LOJA', 'N', 'N');\n"
      "INSERT INTO CUPOM_IMPRESSORAS (MODELO, PORTA, SERIE, SERIE_INT, VIAS, LOJA, ECF, tipo, COD_NACIONAL) "
      "VALUES ('ecfDaruma', 'COM2', 'BE01', '0001', 1, '0001', '001', 'ECF-IF', '031801');\n";
  const char* rows[][3] = {{"1.03", "T", "PPPPPVVVVV"}, {"1.04", "I", "3"},    {"1.045", "I", "2"},
                           {"1.05", "T", "Toledo"},     {"1.06", "T", "COM1"}, {"1.07", "T", "9600"},
                           {"1.08", "T", "8"},          {"1.09", "T", "none"}, {"1.10", "T", "s1"},
                           {"1.11", "T", "Nenhum"},     {"1.12", "I", "2000"}, {"2.99", "I", "20"}};
  for (const auto& row : rows)
    sql += std::string("INSERT INTO PARAMETROS_DIV2 (ORDEM, TIPO, PARAMETRO, VALOR) VALUES ('") + row[0] +
           "', '" + row[1] + "', 'PARAMETRO " + row[0] + "', '" + row[2] + "');\n";
  return sql;
}

/// The same statements as a stored setting, run plainly.
void PlainStore(fb::TAttachment& attachment, const std::string& ordem, const std::string& valor,
                QComboBox& list) {
  {
    fb::TTransaction write(attachment, fb::TTransactionKind::tkWrite);
    fb::TStatement update(write, "UPDATE PARAMETROS_DIV2 SET VALOR = ? WHERE ORDEM = ?");
    update.Execute({valor, ordem});
    write.Commit();
  }
  fb::TTransaction read(attachment, fb::TTransactionKind::tkRead);
  fb::TStatement select(
      read, "SELECT ORDEM, TIPO, PARAMETRO, VALOR FROM PARAMETROS_DIV2 ORDER BY ORDEM, PARAMETRO");
  select.Execute({});
  std::vector<std::vector<TValue>> rows;
  for (std::vector<TValue> row; select.Fetch(row);) rows.push_back(row);
  read.Commit();
  list.setCurrentIndex(list.findText(QString::fromStdString(valor)));
}

void PlainReadAndReplace(const std::filesystem::path& file, const std::string& total) {
  std::string line;
  {
    std::ifstream in(file, std::ios::binary);
    std::getline(in, line);
  }
  volatile std::size_t sink = Unscramble(line).size();
  (void)sink;
  const std::string bytes = Scramble(total) + "\r\n";
  const std::string temporary = file.string() + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
      ::fsync(fd) != 0)
    throw std::runtime_error("reference write failed");
  ::close(fd);
  if (::rename(temporary.c_str(), file.c_str()) != 0) throw std::runtime_error("reference rename failed");
  // The rename itself reaches the disk only with its folder.
  const int folder = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0 || ::fsync(folder) != 0) throw std::runtime_error("reference folder sync failed");
  ::close(folder);
}

struct TFigures {
  double Ours = 1e9, Reference = 1e9;
};

int Run(int rounds) {
  const auto folder = std::filesystem::temp_directory_path() / "pdvconf-parameters-benchmark";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string database = (folder / "BENCH.FDB").string();
  CreateDatabase(database, KUser, KPassword);
  RunSqlScript(database, KUser, KPassword, CreateTablesScript());
  RunSqlScript(database, KUser, KPassword, DataSql());

  TFigures store, dialog;
  double whole = 1e9;  // the dialog made, shown, closed and destroyed
  {
    TMessageRecorder messages;
    TDados dados(messages);
    dados.Database1.SetAliasName(database);
    Tparam_impr1 window(dados, messages);
    window.SetWorkingFolder(folder);
    window.show();
    QComboBox& baud = *window.Form().cmbBaudRate;
    QComboBox referenceList;
    for (int i = 0; i < baud.count(); ++i) referenceList.addItem(baud.itemText(i));
    fb::TAttachment attachment(database, KUser, KPassword);
    const int items[] = {6, 8};
    for (int round = 0; round < rounds; ++round) {  // interleaved, so both meet the same machine load
      const int item = items[round % 2];
      auto start = TClock::now();
      baud.setCurrentIndex(item);
      emit baud.activated(item);
      store.Ours = std::min(store.Ours, Seconds(start));
      if (baud.currentIndex() != item || !messages.Messages.empty())
        throw std::runtime_error("the setting was not stored: " + (messages.Messages.empty()
                                                                       ? std::to_string(baud.currentIndex())
                                                                       : messages.Messages[0].Text));

      start = TClock::now();
      PlainStore(attachment, "1.045", baud.itemText(items[(round + 1) % 2]).toStdString(), referenceList);
      store.Reference = std::min(store.Reference, Seconds(start));
    }

    const auto file = folder / "GT_BE01.cfg";
    WriteGrandTotal("BE01", "123456,78", folder);
    for (int round = 0; round < rounds; ++round) {
      auto start = TClock::now();
      {
        TDados_Impr_r01 r01(window.Table1, messages, folder, &window);
        const auto shown = TClock::now();
        r01.show();
        r01.close();
        dialog.Ours = std::min(dialog.Ours, Seconds(shown));
      }
      whole = std::min(whole, Seconds(start));
      start = TClock::now();
      PlainReadAndReplace(file, "123456,78");
      dialog.Reference = std::min(dialog.Reference, Seconds(start));
    }
    if (ReadGrandTotal("BE01", folder) != "123456,78" || !messages.Messages.empty())
      throw std::runtime_error("the grand total did not survive");
    window.Table1.Close();
    window.Table2.Close();
    window.Table3.Close();
    dados.Agente.Close();
  }
  DropDatabase(database, KUser, KPassword);
  std::filesystem::remove_all(folder);

  std::printf("Parameter pages and R01 dialog beside plain references (best of %d rounds)\n", rounds);
  std::printf(
      "  store a scale setting: panel %7.3f ms  plain statements %7.3f ms  ratio %.2f (goal <= 1.3)\n",
      store.Ours * 1e3, store.Reference * 1e3, store.Ours / store.Reference);
  std::printf(
      "  R01 show and close:    dialog %7.3f ms  plain file      %7.3f ms  ratio %.2f (goal <= 1.5)\n",
      dialog.Ours * 1e3, dialog.Reference * 1e3, dialog.Ours / dialog.Reference);
  std::printf("  R01 made, shown, closed and destroyed: %7.3f ms  ratio %.2f\n", whole * 1e3,
              whole / dialog.Reference);
  return 0;
}

}  // namespace
}  // namespace pdvconf

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  try {
    return pdvconf::Run(rounds);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "parameters_benchmark: %s\n", error.what());
    return 1;
  }
}
