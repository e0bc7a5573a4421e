/*
 * Lists the machine's serial lines by scanning the device folder for ttyUSB, ttyACM and ttyS
 * names, then fills each TSerialLine from sysfs (driver and USB identity), from a by-id map built
 * once per listing, and from access checks. Built-in ttyS lines are kept only when sysfs or the
 * TIOCGSERIAL ioctl reports a port type. SerialLineNames turns a finished list into the names a
 * port list offers, leaving out devices that the COM1 to COM9 items already open. LacksDialoutFor
 * and SerialAccessText explain why a line cannot be opened. Every path is built from
 * TSerialLineRoots, so the scans can be pointed at other folders than /dev and /sys.
 */
#include "serial/system/SerialLines.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <map>
#include <set>
#include <system_error>

#include "serial/system/PortNames.h"
#include "serial/system/SerialHint.h"

namespace pdvconf {

namespace fs = std::filesystem;

namespace {

// Compared by name with the group that owns a device node; no other group counts as the dialout
// refusal.
constexpr const char* KDialout = "dialout";

// One kind of device name; NeedsUart makes the listing ask HasUart before keeping a line of this
// kind.
struct TKind {
  const char* Prefix;
  bool NeedsUart;
};
// The array's order is the listing's order: all ttyUSB lines, then ttyACM, then ttyS.
constexpr TKind KKinds[] = {{"ttyUSB", false}, {"ttyACM", false}, {"ttyS", true}};

// A missing or unreadable file gives an empty string, because getline on a stream that failed to
// open leaves the line empty.
std::string FirstLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

/// The numbers of the devices named prefix + digits in dev, in order.
std::vector<long> DeviceNumbers(const fs::path& dev, const std::string& prefix) {
  // An unreadable folder yields an empty list: the error_code overload of directory_iterator gives
  // an end iterator instead of throwing.
  std::vector<long> numbers;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(dev, error)) {
    const std::string name = entry.path().filename().string();
    // The bare prefix ("ttyS") and names not starting with it are skipped.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    // Anything after the prefix must be 1 to 6 digits, which also keeps stol far inside a long;
    // "ttyS0.bak" or "ttyUSB1a" are skipped.
    if (digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    numbers.push_back(std::stol(digits));
  }
  // A numeric sort, so ttyS0, ttyS10 and ttyS2 come out as 0, 2, 10 rather than in name order.
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

/// A built-in port whose UART the kernel knows. sysfs says so without opening
/// the line; the ioctl is asked only where sysfs has no answer.
bool HasUart(const TSerialLineRoots& roots, const std::string& name) {
  const fs::path type = roots.Sys / "class/tty" / name / "type";
  std::error_code error;
  // The type file is read twice; an empty read or "0" counts as no UART.
  if (fs::exists(type, error)) return FirstLine(type) != "0" && !FirstLine(type).empty();
  // Non-blocking and without O_NOCTTY the open could wait for carrier or make the line the
  // process's controlling terminal.
  const int fd = ::open((roots.Dev / name).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  // A line that cannot be opened, for example for lack of permission, is treated as having no UART
  // and is left out of the listing.
  if (fd < 0) return false;
  serial_struct info{};
  const bool uart = ::ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
  ::close(fd);
  return uart;
}

/// Driver and USB identity from sysfs: the USB device is the nearest folder
/// above the tty's device that carries idVendor.
void ReadSysfs(const TSerialLineRoots& roots, const std::string& name, TSerialLine& line) {
  std::error_code error;
  // Each step can fail on its own; a failure leaves only the fields it would fill empty.
  const fs::path device = roots.Sys / "class/tty" / name / "device";
  const fs::path driver = fs::read_symlink(device / "driver", error);
  // The driver is the last component of the driver symlink's target, e.g. ".../drivers/ftdi_sio"
  // gives "ftdi_sio".
  if (!error) line.Driver = driver.filename().string();
  fs::path folder = fs::canonical(device, error);
  if (error) return;
  // If the sysfs root cannot be resolved, sys stays empty and the walk stops only at the
  // filesystem root.
  const fs::path sys = fs::canonical(roots.Sys, error);
  // Walks upward from the resolved device folder, e.g. from .../usb1/1-2/1-2:1.0/ttyUSB0 up to
  // 1-2, stopping at the sysfs root so nothing above it is read.
  for (; !folder.empty() && folder != sys && folder != folder.root_path(); folder = folder.parent_path()) {
    // The first folder with idVendor supplies all four USB fields; a built-in port finds none and
    // keeps them empty.
    if (!fs::exists(folder / "idVendor", error)) continue;
    line.UsbVendorId = FirstLine(folder / "idVendor");
    line.UsbProductId = FirstLine(folder / "idProduct");
    line.UsbManufacturer = FirstLine(folder / "manufacturer");
    line.UsbProductName = FirstLine(folder / "product");
    return;
  }
}

void ReadAccess(TSerialLine& line) {
  // MissingDialout is worked out only when access is refused, so it stays false for every line the
  // user may open.
  line.MayOpen = ::access(line.Device.c_str(), R_OK | W_OK) == 0;
  if (!line.MayOpen) line.MissingDialout = LacksDialoutFor(line.Device);
}

/// by-id names by the device they point to.
std::map<fs::path, std::string> ByIdNames(const TSerialLineRoots& roots) {
  // Keys are resolved link targets, so a lookup with the resolved device path finds the by-id
  // name. When two links resolve to one device, emplace keeps the first the directory iteration
  // gave.
  std::map<fs::path, std::string> names;
  std::error_code error;
  const fs::path byId = roots.Dev / "serial/by-id";
  for (const auto& entry : fs::directory_iterator(byId, error)) {
    const fs::path target = fs::canonical(entry.path(), error);
    // A link whose target cannot be resolved is skipped.
    if (!error) names.emplace(target, entry.path().string());
  }
  return names;
}

}  // namespace

// A missing by-id folder just leaves every ByIdName empty.
std::vector<TSerialLine> ListSerialLines(const TSerialLineRoots& roots) {
  const auto byId = ByIdNames(roots);
  std::vector<TSerialLine> lines;
  for (const TKind& kind : KKinds) {
    for (const long number : DeviceNumbers(roots.Dev, kind.Prefix)) {
      const std::string name = kind.Prefix + std::to_string(number);
      // A ttyS line without a UART is dropped before any sysfs or access work.
      if (kind.NeedsUart && !HasUart(roots, name)) continue;
      TSerialLine line;
      line.Device = (roots.Dev / name).string();
      std::error_code error;
      // Resolved so that a device node reached through a symlink still matches the resolved
      // targets in byId; on failure ByIdName stays empty.
      const fs::path canonical = fs::canonical(line.Device, error);
      if (const auto found = byId.find(canonical); !error && found != byId.end())
        line.ByIdName = found->second;
      ReadSysfs(roots, name, line);
      ReadAccess(line);
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

std::vector<std::string> SerialLineNames(const std::vector<TSerialLine>& lines,
                                         const TSerialLineRoots& roots) {
  // The list's items COM1 to COM9 already name the lines they open: offering
  // /dev/ttyS0 after COM1 would show one line twice.
  std::set<std::string> named;
  // Builds the set of device paths that the COM1 to COM9 items open, moved under roots.Dev: with
  // Dev "/tmp/dev", a COM path of /dev/ttyS0 becomes "/tmp/dev/ttyS0".
  for (int number = 1; number <= 9; ++number) {
    const std::filesystem::path device = SerialDevicePath("COM" + std::to_string(number));
    named.insert((roots.Dev / device.lexically_relative("/dev")).string());
  }
  std::vector<std::string> names;
  for (const auto& line : lines) {
    // Only the device path is filtered. A by-id name follows its device and is offered even when
    // the device itself is hidden.
    if (!named.contains(line.Device)) names.push_back(line.Device);
    if (!line.ByIdName.empty()) names.push_back(line.ByIdName);
  }
  return names;
}

bool LacksDialoutFor(const std::string& device) {
  struct stat info {};
  // A device that cannot be stat'ed, or that belongs to another group, gives false: only this one
  // refusal is reported as the dialout case.
  if (::stat(device.c_str(), &info) != 0) return false;
  const group* owner = ::getgrgid(info.st_gid);
  if (!owner || std::string(owner->gr_name) != KDialout) return false;
  // getgroups(0, nullptr) returns the count of supplementary groups; a -1 failure becomes an empty
  // vector through max.
  std::vector<gid_t> groups(static_cast<std::size_t>(std::max(0, ::getgroups(0, nullptr))));
  const int count = ::getgroups(static_cast<int>(groups.size()), groups.data());
  // Shrinks to the count the second call actually filled, or to nothing when it failed.
  groups.resize(static_cast<std::size_t>(std::max(0, count)));
  // The effective group is added, because the supplementary list need not contain it.
  groups.push_back(::getegid());
  return std::find(groups.begin(), groups.end(), info.st_gid) == groups.end();
}

// Three answers: may open; refused because dialout is missing, with the hint for EACCES; otherwise
// a plain lack of read and write permission.
std::string SerialAccessText(const TSerialLine& line) {
  if (line.MayOpen) return "sim";
  if (line.MissingDialout) return "n\xE3o. " + SerialAccessHint(EACCES);
  return "n\xE3o: sem permiss\xE3o de leitura e escrita nesta linha";
}

}  // namespace pdvconf
