/*
 * Maps the port's numeric error codes to fixed English texts and builds the messages of the two
 * port exceptions from those texts. EEventSerial puts the port name first, while EEventSerialExt
 * puts the text first, adds the port name after it and keeps the OS error code.
 */
#include "serial/eventport/EventSerialErrors.h"

namespace pdvconf {

std::string PortErrorText(int32_t code) {
  switch (code) {
    case 1:
      return "Unable to open com port";
    case 2:
      return "WriteFile function failed";
    case 3:
      return "ReadFile function failed";
    case 4:
      return "Invalid Async parameter";
    case 5:
      return "PurgeComm function failed";
    case 6:
      return "Unable to get async status";
    case 7:
      return "SetCommState function failed";
    case 8:
      return "SetCommTimeouts failed";
    case 9:
      return "SetupComm function failed";
    case 10:
      return "ClearCommError function failed";
    case 11:
      return "GetCommModemStatus function failed";
    case 12:
      return "EscapeCommFunction function failed";
    case 13:
      return "TransmitCommChar function failed";
    case 14:
      return "Cannot set property while connected";
    case 15:
      return "EnumPorts function failed";
    case 16:
      return "Failed to store settings";
    case 17:
      return "Failed to load settings";
    case 18:
      return "Link (un)registration failed";
    case 19:
      return "Cannot change indicator state while the port is selected";
    case 20:
      return "Cannot wait for event if event thread is created";
    case 21:
      return "WaitForEvent method failed";
    case 22:
      return "A component is linked to OnRxBuf event";
    case 23:
      return "Registry error";
    // Any code outside 1 to 23, including 0 and negative codes, ends up here; for example, 42
    // gives "Unknown Error #42".
    default:
      return "Unknown Error #" + std::to_string(code);
  }
}

EEventSerial::EEventSerial(uint8_t aCode, const std::string& portName)
    : std::runtime_error(portName + " Error: " + PortErrorText(aCode)), Code(aCode) {}

// The trailing true selects the base class's constructor for ready-made messages, so the text is
// not prefixed a second time as "<port> Error: COM Port Error: ...".
EEventSerialExt::EEventSerialExt(uint8_t aCode, int32_t aWinCode, const std::string& portName)
    : EEventSerial(aCode, "COM Port Error: " + PortErrorText(aCode) + " on " + portName, true),
      WinCode(aWinCode) {}

}  // namespace pdvconf
