/*
 * Builds Portuguese CP1252 hints for failed serial lines: one for refused permission (EACCES,
 * EPERM) and one for a lost line (EIO, ENXIO, ENODEV).
 */
#include "serial/system/SerialHint.h"

#include <cerrno>

#include "util/Cp1252.h"

namespace pdvconf {

std::string SerialAccessHint(int errorCode) {
  if (errorCode != EACCES && errorCode != EPERM) return {};
  return std::string("Para usar a porta serial, o usuário precisa fazer parte do grupo dialout."_cp);
}

std::string SerialLineLostHint(int errorCode) {
  if (errorCode != EIO && errorCode != ENXIO && errorCode != ENODEV) return {};
  return std::string(
      "A linha serial foi perdida: o cabo ou o adaptador USB foi desligado, ou o outro lado fechou a linha."_cp);
}

std::string WithSerialHint(const std::string& message, int errorCode) {
  std::string hint = SerialAccessHint(errorCode);
  // The two sets of codes do not overlap, so at most one hint is added.
  if (hint.empty()) hint = SerialLineLostHint(errorCode);
  return hint.empty() ? message : message + "\n" + hint;
}

}  // namespace pdvconf
