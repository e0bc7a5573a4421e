/*
 * Appends a Portuguese CP1252 note about the dialout group to a message when an open failed with
 * EACCES or EPERM; any other code leaves the message unchanged.
 */
#include "serial/system/SerialAccessHint.h"

#include <cerrno>

#include "util/Cp1252.h"

namespace pdvconf {

std::string SerialAccessHint(int ErrorCode) {
  if (ErrorCode != EACCES && ErrorCode != EPERM) return {};
  return std::string("Para usar a porta serial, o usuário precisa fazer parte do grupo dialout."_cp);
}

std::string WithSerialAccessHint(const std::string& Message, int ErrorCode) {
  const std::string hint = SerialAccessHint(ErrorCode);
  return hint.empty() ? Message : Message + "\n" + hint;
}

}  // namespace pdvconf
