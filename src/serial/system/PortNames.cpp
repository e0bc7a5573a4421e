/*
 * Maps "COMn" port names, with or without a "\\.\" prefix, to /dev/ttyS nodes; any other name
 * comes back with only that prefix removed.
 */
#include <cctype>
#include <string>

#include "serial/system/PortNames.h"
#include "util/AsciiCase.h"

namespace pdvconf {

std::string SerialDevicePath(const std::string& name) {
  std::string rest = name;
  if (rest.rfind("\\\\.\\", 0) == 0) rest = rest.substr(4);
  const std::string upper = UpperAscii(rest);
  if (upper.rfind("COM", 0) == 0 && upper.size() > 3) {
    const std::string digits = upper.substr(3);
    // The name must be all digits and at most eight of them, which keeps std::stol from throwing.
    // "COM3" gives /dev/ttyS2, while "COM0" and "COMx" fall through.
    if (digits.find_first_not_of("0123456789") == std::string::npos && digits.size() < 9) {
      const long number = std::stol(digits);
      if (number >= 1) return "/dev/ttyS" + std::to_string(number - 1);
    }
  }
  return rest == name ? name : rest;
}

}  // namespace pdvconf
