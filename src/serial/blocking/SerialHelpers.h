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
uint32_t TickDelta(uint32_t Old, uint32_t New);

/// 1-based position of the first CR or LF in Value, -1 when there is none.
/// Terminator gets that character, or "\r\n" / "\n\r" when the other one of
/// the pair follows it.
int32_t PosCRLF(const std::string& Value, std::string& Terminator);

/// Value with its four bytes in reverse order.
uint32_t SwapBytes(uint32_t Value);

/// Four bytes holding Value, most significant first.
std::string CodeLongInt(int32_t Value);

/// Pointer advanced by Offset bytes.
inline void* IncPoint(void* Pointer, int32_t Offset) {
  return static_cast<char*>(Pointer) + Offset;
}
inline const void* IncPoint(const void* Pointer, int32_t Offset) {
  return static_cast<const char*>(Pointer) + Offset;
}

/// Writes the bytes of Text to Stream.
void WriteStrToStream(std::ostream& Stream, const std::string& Text);

}  // namespace pdvconf
