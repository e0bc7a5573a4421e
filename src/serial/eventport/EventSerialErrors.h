#pragma once
// Exceptions of the event-driven port and the texts of its error codes.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace pdvconf {

/// "<port> Error: <text of Code>".
class EEventSerial : public std::runtime_error {
 public:
  EEventSerial(uint8_t ACode, const std::string& PortName);
  uint8_t Code;

 protected:
  EEventSerial(uint8_t ACode, const std::string& Message, bool /*Preformatted*/)
      : std::runtime_error(Message), Code(ACode) {}
};

/// "COM Port Error: <text of Code> on <port>", with the OS error code.
class EEventSerialExt : public EEventSerial {
 public:
  EEventSerialExt(uint8_t ACode, int32_t AWinCode, const std::string& PortName);
  int32_t WinCode;
};

/// The text of a port error code; unknown codes give "Unknown Error #<code>".
std::string PortErrorText(int32_t Code);

}  // namespace pdvconf
