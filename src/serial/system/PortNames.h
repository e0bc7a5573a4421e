#pragma once
// The names a user gives a serial port, and the device node they open.

#include <string>

namespace pdvconf {

/// Maps a port name to the device node: "COMn" and "\\\\.\\COMn" give
/// /dev/ttyS(n-1); other names stay as they are.
std::string SerialDevicePath(const std::string& name);

}  // namespace pdvconf
