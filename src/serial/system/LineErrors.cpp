#include "serial/system/LineErrors.h"

#include "serial/system/SerialSystem.h"

namespace pdvconf {

uint32_t LineErrorFlags(const TSerialLineCounters& Before, const TSerialLineCounters& Now) {
  uint32_t flags = 0;
  if (Now.Frame != Before.Frame) flags |= KLineFrame;
  if (Now.Overrun != Before.Overrun) flags |= KLineOverrun;
  if (Now.Parity != Before.Parity) flags |= KLineParity;
  if (Now.Break != Before.Break) flags |= KLineBreak;
  if (Now.BufferOverrun != Before.BufferOverrun) flags |= KLineRxOver;
  return flags;
}

}  // namespace pdvconf
