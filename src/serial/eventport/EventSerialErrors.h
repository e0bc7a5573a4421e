#pragma once
// Exceptions of the event-driven port and the texts of its error codes.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace pdvconf {

/// "<port> Error: <text of Code>".
class EEventSerial : public std::runtime_error {
 public:
  EEventSerial(uint8_t aCode, const std::string& portName);
  uint8_t Code;

 protected:
  EEventSerial(uint8_t aCode, const std::string& message, bool /*Preformatted*/)
      : std::runtime_error(message), Code(aCode) {}
};

/// "COM Port Error: <text of Code> on <port>", with the OS error code.
class EEventSerialExt : public EEventSerial {
 public:
  EEventSerialExt(uint8_t aCode, int32_t aWinCode, const std::string& portName);
  int32_t WinCode;
};

/// The text of a port error code; unknown codes give "Unknown Error #<code>".
std::string PortErrorText(int32_t code);

}  // namespace pdvconf
