#pragma once
// Line errors from the kernel's per-line counters: a counter that moved since
// the last look means that error happened in between.

#include <cstdint>

namespace pdvconf {

struct TSerialLineCounters;

/// Line-error flags, the bits the ports report.
inline constexpr uint32_t KLineRxOver = 0x0001;   // input queue overflow
inline constexpr uint32_t KLineOverrun = 0x0002;  // the UART lost characters
inline constexpr uint32_t KLineParity = 0x0004;
inline constexpr uint32_t KLineFrame = 0x0008;
inline constexpr uint32_t KLineBreak = 0x0010;

/// The flags of the counters that differ between Before and Now.
uint32_t LineErrorFlags(const TSerialLineCounters& before, const TSerialLineCounters& now);

}  // namespace pdvconf
