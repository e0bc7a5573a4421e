/*
 * Turns two snapshots of the kernel's per-line error counters into line-error flags, one flag for
 * each counter that differs; for example, Frame going from 3 to 4 sets KLineFrame.
 */
#include "serial/system/LineErrors.h"

#include "serial/system/SerialSystem.h"

namespace pdvconf {

uint32_t LineErrorFlags(const TSerialLineCounters& before, const TSerialLineCounters& now) {
  uint32_t flags = 0;
  if (now.Frame != before.Frame) flags |= KLineFrame;
  if (now.Overrun != before.Overrun) flags |= KLineOverrun;
  if (now.Parity != before.Parity) flags |= KLineParity;
  if (now.Break != before.Break) flags |= KLineBreak;
  if (now.BufferOverrun != before.BufferOverrun) flags |= KLineRxOver;
  return flags;
}

}  // namespace pdvconf
