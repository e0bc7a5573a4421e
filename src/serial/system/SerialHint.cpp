#include "serial/system/SerialHint.h"

#include <cerrno>

#include "util/Cp1252.h"

namespace pdvconf {

std::string SerialAccessHint(int ErrorCode) {
  if (ErrorCode != EACCES && ErrorCode != EPERM) return {};
  return std::string("Para usar a porta serial, o usuário precisa fazer parte do grupo dialout."_cp);
}

std::string SerialLineLostHint(int ErrorCode) {
  if (ErrorCode != EIO && ErrorCode != ENXIO && ErrorCode != ENODEV) return {};
  return std::string(
      "A linha serial foi perdida: o cabo ou o adaptador USB foi desligado, ou o outro lado fechou a linha."_cp);
}

std::string WithSerialHint(const std::string& Message, int ErrorCode) {
  std::string hint = SerialAccessHint(ErrorCode);
  if (hint.empty()) hint = SerialLineLostHint(ErrorCode);
  return hint.empty() ? Message : Message + "\n" + hint;
}

}  // namespace pdvconf
