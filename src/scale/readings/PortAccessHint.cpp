#include "scale/readings/PortAccessHint.h"

#include "serial/blocking/BlockingSerial.h"
#include "serial/eventport/EventSerialErrors.h"
#include "serial/system/SerialHint.h"

namespace pdvconf {

namespace {
int SystemErrorOf(const std::exception& error) {
  if (const auto* serial = dynamic_cast<const ESerialError*>(&error)) return serial->Code;
  if (const auto* event = dynamic_cast<const EEventSerialExt*>(&error)) return event->WinCode;
  return 0;
}
}  // namespace

std::string PortFailureText(const std::exception& error) {
  return WithSerialHint(error.what(), SystemErrorOf(error));
}

}  // namespace pdvconf
