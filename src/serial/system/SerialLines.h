#pragma once
// The serial lines of this machine, as a supervisor looks for the one a scale
// is plugged into: USB adapters (/dev/ttyUSB*, /dev/ttyACM*), the built-in
// ports that have a UART behind them (/dev/ttyS*), and the stable names that
// udev gives USB adapters under /dev/serial/by-id/, which survive re-plugging
// where ttyUSB numbers do not.

#include <filesystem>
#include <string>
#include <vector>

namespace pdvconf {

struct TSerialLine {
  std::string Device;                     // "/dev/ttyUSB0"
  std::string ByIdName;                   // "/dev/serial/by-id/usb-FTDI_..."; empty when none
  std::string Driver;                     // the kernel driver ("ftdi_sio", "cdc_acm"); empty when unknown
  std::string UsbVendorId, UsbProductId;  // "0403", "6001"; empty for no USB device
  std::string UsbManufacturer, UsbProductName;  // as the device names itself
  bool MayOpen = false;                         // the current user may read and write it
  bool MissingDialout = false;                  // it belongs to the group dialout, which the user lacks
};

/// Where the listing looks: the device folder and the kernel's sysfs.
struct TSerialLineRoots {
  std::filesystem::path Dev = "/dev";
  std::filesystem::path Sys = "/sys";
};

/// Every serial line found, USB adapters first, each kind in the order of its
/// number. Unreadable parts of sysfs leave the fields they would fill empty.
std::vector<TSerialLine> ListSerialLines(const TSerialLineRoots& roots = {});

/// The names a port list offers after its items COM1 to COM9: each device
/// that none of them opens already, and every by-id name. roots.Dev is where
/// the COM items' devices are.
std::vector<std::string> SerialLineNames(const std::vector<TSerialLine>& lines,
                                         const TSerialLineRoots& roots = {});

/// Whether Device belongs to the group dialout and the user is not in it:
/// the one refusal that joining dialout mends.
bool LacksDialoutFor(const std::string& device);

/// Whether the user may open the line, in Portuguese (CP1252); when not, what
/// is missing.
std::string SerialAccessText(const TSerialLine& line);

}  // namespace pdvconf
