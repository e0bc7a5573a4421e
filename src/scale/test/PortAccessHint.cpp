/*
 * Turns a port-opening exception into the text to show. The dialout hint is added only when the
 * system code carried by either serial error type is EACCES.
 */
#include "scale/test/PortAccessHint.h"

#include <cerrno>

#include "serial/blocking/BlockingSerial.h"
#include "serial/eventport/EventSerialErrors.h"
#include "util/Cp1252.h"

namespace pdvconf {

namespace {
bool AccessRefused(const std::exception& Error) {
  if (const auto* serial = dynamic_cast<const ESerialError*>(&Error)) return serial->Code == EACCES;
  // The event-port error keeps its system code in WinCode. Any other exception type never gets the
  // hint.
  if (const auto* event = dynamic_cast<const EEventSerialExt*>(&Error)) return event->WinCode == EACCES;
  return false;
}
}  // namespace

std::string WithDialoutHint(const std::string& Message) {
  return Message +
         "\nO usuário não tem permissão para abrir esta porta serial: é preciso ser membro do grupo "
         "dialout (sudo usermod -aG dialout NOME_DO_USUÁRIO) e entrar de novo na sessão."_cp;
}

std::string PortOpenFailureText(const std::exception& Error) {
  return AccessRefused(Error) ? WithDialoutHint(Error.what()) : std::string(Error.what());
}

}  // namespace pdvconf
