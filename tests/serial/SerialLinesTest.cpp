#include "serial/system/SerialLines.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

using namespace pdvconf;
using pdvconf::test::TTempDir;

namespace fs = std::filesystem;

namespace {

/// A /dev and a /sys as the kernel and udev lay them out for an FTDI adapter
/// on ttyUSB0, an ACM modem without sysfs, and three built-in ports of which
/// the middle one has no UART behind it.
class SerialLinesTree : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* device : {"ttyUSB0", "ttyACM0", "ttyS0", "ttyS1", "ttyS10", "tty0", "ttyUSBx"})
      FDir.Write(std::string("dev/") + device, "");
    fs::create_directories(FDir / "dev/serial/by-id");
    fs::create_symlink("../../ttyUSB0", FDir / "dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0");

    const std::string usb = "sys/devices/pci0000:00/usb1/1-1";
    FDir.Write(usb + "/idVendor", "0403\n");
    FDir.Write(usb + "/idProduct", "6001\n");
    FDir.Write(usb + "/manufacturer", "FTDI\n");
    FDir.Write(usb + "/product", "FT232R USB UART\n");
    const fs::path port = FDir / (usb + "/1-1:1.0/ttyUSB0");
    fs::create_directories(port);
    fs::create_directories(FDir / "sys/bus/usb-serial/drivers/ftdi_sio");
    fs::create_symlink(FDir / "sys/bus/usb-serial/drivers/ftdi_sio", port / "driver");
    fs::create_directories(FDir / "sys/class/tty/ttyUSB0");
    fs::create_symlink(port, FDir / "sys/class/tty/ttyUSB0/device");
    FDir.Write("sys/class/tty/ttyS0/type", "4\n");
    FDir.Write("sys/class/tty/ttyS1/type", "0\n");
    FDir.Write("sys/class/tty/ttyS10/type", "4\n");
  }

  TSerialLineRoots Roots() const { return {FDir / "dev", FDir / "sys"}; }

  TTempDir FDir;
};

}  // namespace

TEST_F(SerialLinesTree, ListsAdaptersFirstAndOnlyBuiltInPortsWithAUart) {
  const auto lines = ListSerialLines(Roots());
  std::vector<std::string> devices;
  for (const auto& line : lines) devices.push_back(fs::path(line.Device).filename().string());
  EXPECT_EQ(devices, (std::vector<std::string>{"ttyUSB0", "ttyACM0", "ttyS0", "ttyS10"}));

  const TSerialLine& ftdi = lines.at(0);
  EXPECT_EQ(ftdi.ByIdName, (FDir / "dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0").string());
  EXPECT_EQ(ftdi.Driver, "ftdi_sio");
  EXPECT_EQ(ftdi.UsbVendorId, "0403");
  EXPECT_EQ(ftdi.UsbProductId, "6001");
  EXPECT_EQ(ftdi.UsbManufacturer, "FTDI");
  EXPECT_EQ(ftdi.UsbProductName, "FT232R USB UART");
  EXPECT_TRUE(ftdi.MayOpen);  // the test made the files: they are its own

  const TSerialLine& acm = lines.at(1);  // no sysfs: the fields stay empty
  EXPECT_TRUE(acm.Driver.empty());
  EXPECT_TRUE(acm.UsbVendorId.empty());
  EXPECT_TRUE(acm.ByIdName.empty());

  // ttyS0 is COM1, already in the list; ttyS10 (COM11) is not.
  EXPECT_EQ(SerialLineNames(lines, Roots()),
            (std::vector<std::string>{ftdi.Device, ftdi.ByIdName, acm.Device, lines[3].Device}));
  TSerialLine builtIn;  // a COM line with a stable name keeps that name in the list
  builtIn.Device = (FDir / "dev/ttyS1").string();
  builtIn.ByIdName = "/dev/serial/by-path/pci-0000:00:16.3";
  EXPECT_EQ(SerialLineNames({builtIn}, Roots()), std::vector<std::string>{builtIn.ByIdName});
}

TEST(SerialLines, MissingFoldersListNothing) {
  TTempDir empty;
  EXPECT_TRUE(ListSerialLines({empty / "dev", empty / "sys"}).empty());
}

TEST(SerialLines, AccessTextNamesTheMissingGroup) {
  TSerialLine line;
  line.MayOpen = true;
  EXPECT_EQ(SerialAccessText(line), "sim");
  line.MayOpen = false;
  EXPECT_EQ(SerialAccessText(line).rfind("n\xE3o: sem permiss\xE3o", 0), 0u);
  line.MissingDialout = true;
  EXPECT_NE(SerialAccessText(line).find("grupo dialout"), std::string::npos);
}
