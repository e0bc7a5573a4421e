#pragma once
// Small helpers of the blocking port: millisecond ticks, line-end search and
// byte-order conversions.

#include <cstdint>
#include <iosfwd>
#include <string>

namespace pdvconf {

/// Milliseconds of the monotonic clock, modulo 2^32.
uint32_t GetTick();

/// Milliseconds from Old to New, tolerant of one wrap of the counter.
uint32_t TickDelta(uint32_t old, uint32_t newTick);

/// 1-based position of the first CR or LF in Value, -1 when there is none.
/// Terminator gets that character, or "\r\n" / "\n\r" when the other one of
/// the pair follows it.
int32_t PosCRLF(const std::string& value, std::string& terminator);

/// Value with its four bytes in reverse order.
uint32_t SwapBytes(uint32_t value);

/// Four bytes holding Value, most significant first.
std::string CodeLongInt(int32_t value);

/// Pointer advanced by Offset bytes.
inline void* IncPoint(void* pointer, int32_t offset) {
  return static_cast<char*>(pointer) + offset;
}
inline const void* IncPoint(const void* pointer, int32_t offset) {
  return static_cast<const char*>(pointer) + offset;
}

/// Writes the bytes of Text to Stream.
void WriteStrToStream(std::ostream& stream, const std::string& text);

}  // namespace pdvconf
