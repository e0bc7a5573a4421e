#include "serial/blocking/SerialHelpers.h"

#include <chrono>
#include <ostream>

namespace pdvconf {

uint32_t GetTick() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

uint32_t TickDelta(uint32_t Old, uint32_t New) {
  if (Old == New) return 0;
  if (New > Old) return New - Old;
  // Old > New: either the counter wrapped (Old near the top, New near zero) or
  // the two were given the other way round.
  if ((Old & 0x80000000u) != 0 && (New & 0x80000000u) == 0) return New - Old;  // modulo 2^32
  return Old - New;
}

int32_t PosCRLF(const std::string& Value, std::string& Terminator) {
  Terminator.clear();
  const auto at = Value.find_first_of("\r\n");
  if (at == std::string::npos) return -1;
  Terminator = Value.substr(at, 1);
  if (at + 1 < Value.size()) {
    const char next = Value[at + 1];
    if (Value[at] == '\r' && next == '\n') Terminator = "\r\n";
    if (Value[at] == '\n' && next == '\r') Terminator = "\n\r";
  }
  return static_cast<int32_t>(at) + 1;
}

std::string CodeLongInt(int32_t Value) {
  const auto v = static_cast<uint32_t>(Value);
  std::string result(4, '\0');
  result[0] = static_cast<char>((v >> 24) & 0xFF);
  result[1] = static_cast<char>((v >> 16) & 0xFF);
  result[2] = static_cast<char>((v >> 8) & 0xFF);
  result[3] = static_cast<char>(v & 0xFF);
  return result;
}

uint32_t SwapBytes(uint32_t Value) {
  // The bytes of CodeLongInt, read back least significant first.
  const std::string bytes = CodeLongInt(static_cast<int32_t>(Value));
  uint32_t result = 0;
  for (int i = 3; i >= 0; --i)
    result = (result << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
  return result;
}

void WriteStrToStream(std::ostream& Stream, const std::string& Text) {
  Stream.write(Text.data(), static_cast<std::streamsize>(Text.size()));
}

}  // namespace pdvconf
