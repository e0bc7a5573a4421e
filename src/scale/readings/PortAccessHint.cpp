/*
 * Builds the failure text shown for a port. The system error code comes from whichever of the two
 * serial exception types carries it. A refused permission on a named port gets advice to ask the
 * administrator when LacksDialoutFor reports false for its device. Every other case goes through
 * the shared serial hint with its code.
 */
#include "scale/readings/PortAccessHint.h"

#include <cerrno>

#include "serial/blocking/BlockingSerial.h"
#include "serial/eventport/EventSerialErrors.h"
#include "serial/system/PortNames.h"
#include "serial/system/SerialHint.h"
#include "serial/system/SerialLines.h"
#include "util/Cp1252.h"

namespace pdvconf {

namespace {
int SystemErrorOf(const std::exception& error) {
  if (const auto* serial = dynamic_cast<const ESerialError*>(&error)) return serial->Code;
  if (const auto* event = dynamic_cast<const EEventSerialExt*>(&error)) return event->WinCode;
  // Any other exception type gives code 0.
  return 0;
}
}  // namespace

std::string PortFailureText(const std::exception& error, const std::string& port) {
  const int code = SystemErrorOf(error);
  if ((code == EACCES || code == EPERM) && !port.empty()) {
    const std::string device = SerialDevicePath(port);
    // This holds only when LacksDialoutFor is false; when it is true, the error falls through to
    // WithSerialHint like any other code.
    if (!LacksDialoutFor(device))
      return std::string(error.what()) + "\n" + std::string("Sem permissão de leitura e escrita em "_cp) +
             device +
             std::string(
                 ", e o grupo dialout não dá acesso a esta linha: peça a permissão a quem administra a "
                 "máquina."_cp);
  }
  return WithSerialHint(error.what(), code);
}

}  // namespace pdvconf
