/*
 * Gives the blocking port its helpers: a 32-bit millisecond tick and the distance between two
 * ticks across wraparound, finding the first CR or LF line end, packing an integer as four
 * big-endian bytes and reversing byte order through that packing, and writing a string's bytes to
 * a stream.
 */
#include "serial/blocking/SerialHelpers.h"

#include <chrono>
#include <ostream>

namespace pdvconf {

// The steady clock's milliseconds truncated to 32 bits wrap about every 49.7 days, so compare
// ticks only through TickDelta.
uint32_t GetTick() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

uint32_t TickDelta(uint32_t old, uint32_t newTick) {
  if (old == newTick) return 0;
  if (newTick > old) return newTick - old;
  // Old > newTick: either the counter wrapped (Old near the top, newTick near zero) or
  // the two were given the other way round.
  if ((old & 0x80000000u) != 0 && (newTick & 0x80000000u) == 0) return newTick - old;  // modulo 2^32
  return old - newTick;
}

// Returns the 1-based position of the first CR or LF, or -1 if there is none; "ab\r\nc" gives 3
// and terminator "\r\n".
int32_t PosCRLF(const std::string& value, std::string& terminator) {
  terminator.clear();
  const auto at = value.find_first_of("\r\n");
  if (at == std::string::npos) return -1;
  terminator = value.substr(at, 1);
  if (at + 1 < value.size()) {
    const char next = value[at + 1];
    if (value[at] == '\r' && next == '\n') terminator = "\r\n";
    if (value[at] == '\n' && next == '\r') terminator = "\n\r";
  }
  return static_cast<int32_t>(at) + 1;
}

// Most significant byte first: 0x01020304 becomes bytes 01 02 03 04.
std::string CodeLongInt(int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  std::string result(4, '\0');
  result[0] = static_cast<char>((v >> 24) & 0xFF);
  result[1] = static_cast<char>((v >> 16) & 0xFF);
  result[2] = static_cast<char>((v >> 8) & 0xFF);
  result[3] = static_cast<char>(v & 0xFF);
  return result;
}

uint32_t SwapBytes(uint32_t value) {
  // The bytes of CodeLongInt, read back least significant first.
  const std::string bytes = CodeLongInt(static_cast<int32_t>(value));
  // 0x01020304 becomes 0x04030201.
  uint32_t result = 0;
  for (int i = 3; i >= 0; --i)
    result = (result << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
  return result;
}

void WriteStrToStream(std::ostream& stream, const std::string& text) {
  stream.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace pdvconf
