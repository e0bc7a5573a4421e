#pragma once
// The save's work done plainly, the benchmarks' reference for it: the same
// statements through libfbclient directly (the count, the two reads of the
// rewrite, the update of the printer row, the re-read of the printer table
// that follows its post, the update of AGENTE) and the same bytes written to
// a file of its own, to a temporary file that is synced and renamed into place.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "PlainClient.h"
#include "auxfiles/AuxFile.h"
#include "auxfiles/StationRecord.h"
#include "util/TextFile.h"
#include "util/Util.h"

namespace pdvconf::bench {

/// Writes bytes to a temporary file beside path, syncs it, renames it over
/// path and syncs the folder: what any careful program does.
inline void WritePlainly(const std::filesystem::path& path, const std::string& bytes) {
  const std::string temporary = path.string() + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw std::runtime_error("cannot create " + temporary);
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0) throw std::runtime_error("cannot write " + temporary);
    done += static_cast<std::size_t>(written);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) throw std::runtime_error("cannot write " + temporary);
  if (::rename(temporary.c_str(), path.c_str()) != 0) throw std::runtime_error("cannot rename " + temporary);
  const int folder = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ::fsync(folder);
  ::close(folder);
}

inline std::vector<std::string> FirstLines(const std::filesystem::path& path, std::size_t count) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; lines.size() < count && std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  lines.resize(count);
  return lines;
}

/// The save's work without the project's layers; the count of printer rows
/// re-read after the post.
inline std::size_t SavePlainly(TPlainClient& client, const std::filesystem::path& file,
                               const TStationFields& fields, bool fiscalMemory) {
  const auto settings = TRegionalSettings::Brazilian();
  const auto count = client.ReadAll(
      "select count(*) ct from cupom_impressoras where serie_int=? and not (serie=? and loja=? and ecf=?)",
      {fields.Serie, fields.NroSerie, fields.NroOrdem, fields.NroECF});
  if (count.at(0).at(0) != "0") throw std::runtime_error("the configuration number is taken");

  // The head stays in memory and goes to the file with the records, in one
  // write, as the save does.
  std::vector<std::string> lines = AuxFileHeadLines(FirstLines(file, 1)[0], fields);
  const std::string moduleLine = lines[6], tefLine = lines[10];
  const auto station = client.ReadAll(
      "select cod_nacional,tipo,marca,MODELO_ECF,VERSAO_SB,DATA_SB,HORA_SB from cupom_impressoras "
      "where serie_int=cast(? as varchar(32765))",
      {fields.Serie});
  TFiscalData fiscal;
  if (!station.empty()) {
    const auto& s = station[0];
    fiscal = {s[0], s[1], s[2], s[3], s[4], TPlainClient::DateText(s[5], settings), s[6]};
  }
  AppendFiscalLines(lines, fiscal);
  isc_tr_handle transaction = client.Start(false);
  client.Run(transaction,
             "select SERIE_INT, PORTA, MODELO, VIAS, SERIE, BAIXADA, LOJA, ECF, COD_NACIONAL, TIPO, MARCA, "
             "MODELO_ECF, VERSAO_SB, DATA_SB, HORA_SB from cupom_impressoras "
             "where serie_int<>cast(? as varchar(32765))",
             {fields.Serie}, [&](const TPlainClient::TRowText& c) {
               AppendOtherStationRecord(
                   lines,
                   {c[0],
                    c[1],
                    c[2],
                    c[3],
                    c[4],
                    c[5],
                    c[6],
                    c[7],
                    {c[8], c[9], c[10], c[11], c[12], TPlainClient::DateText(c[13], settings), c[14]}},
                   moduleLine, tefLine);
               return true;
             });
  client.Commit(transaction);
  WritePlainly(file, JoinCrLf(lines));

  client.Execute(
      "update cupom_impressoras set MODELO=?, PORTA=?, SERIE=?, SERIE_INT=?, VIAS=?, LOJA=?, ECF=?, CHAVE=? "
      "where upper(SERIE)=upper(?) and upper(LOJA)=upper(?) and upper(ECF)=upper(?) rows 1",
      {fields.Modelo, fields.Porta, fields.NroSerie, fields.Serie,
       std::to_string(std::atoi(fields.Vias.c_str())), fields.NroOrdem, fields.NroECF,
       Scramble(fields.NroSerie + fields.Modelo), fields.NroSerie, fields.NroOrdem, fields.NroECF});
  const auto rows = client.ReadAll("SELECT * FROM CUPOM_IMPRESSORAS ORDER BY SERIE_INT");
  client.Execute("update agente set LEITURA_MF_AUTO=?", {fiscalMemory ? "S" : "N"});
  return rows.size();
}

}  // namespace pdvconf::bench
