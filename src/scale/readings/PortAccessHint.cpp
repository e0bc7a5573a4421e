#include "scale/readings/PortAccessHint.h"

#include "serial/blocking/BlockingSerial.h"
#include "serial/eventport/EventSerialErrors.h"
#include "serial/system/SerialHint.h"

namespace pdvconf {

namespace {
int SystemErrorOf(const std::exception& Error) {
  if (const auto* serial = dynamic_cast<const ESerialError*>(&Error)) return serial->Code;
  if (const auto* event = dynamic_cast<const EEventSerialExt*>(&Error)) return event->WinCode;
  return 0;
}
}  // namespace

std::string PortFailureText(const std::exception& Error) {
  return WithSerialHint(Error.what(), SystemErrorOf(Error));
}

}  // namespace pdvconf
