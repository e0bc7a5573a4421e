/*
 * Exercises TDevice, which holds baud, data bits, parity, stop bits, handshake and time-out
 * settings and sends text either to a serial line or to a file chosen by its Porta name. Settings
 * tests use a device that is never opened. The DeviceOnLineTest fixture opens the device on the
 * slave end of a pseudo-terminal pair, so setters can be checked against the line settings read
 * back from the port. The seam test swaps in a recording system to capture modem-line calls, and
 * the text-file tests write into a temporary directory.
 */
#include "serial/device/Device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>
#include <vector>

#include "serial/PtyPair.h"
#include "serial/SerialSeam.h"
#include "serial/system/SerialSystem.h"
#include "support/ProcessLocale.h"
#include "support/TempDir.h"
#include "util/Cp1252.h"

namespace pdvconf {
namespace {

using test::ElapsedMs;
using test::TPtyPair;
using TClock = std::chrono::steady_clock;

// Runs Action and returns the what() text of any std::exception it throws, or an empty string when
// nothing is thrown; an exception not derived from std::exception escapes and fails the test.
std::string MessageOf(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(DeviceSettings, DefaultsAfterConstruction) {
  TDevice device;
  EXPECT_EQ(device.Baud(), 9600);
  EXPECT_EQ(device.Data(), 8);
  EXPECT_EQ(device.Parity(), pNone);
  EXPECT_EQ(device.Stop(), s1);
  EXPECT_EQ(device.HandShake(), hsNenhum);
  EXPECT_EQ(device.TimeOut(), 3);
  EXPECT_EQ(device.Porta(), "");
  EXPECT_FALSE(device.Active());
  EXPECT_TRUE(device.ProcessMessages());
  EXPECT_TRUE(device.SerialPort().RaiseExcept());
}

// A rejected value must throw the range message and leave the previous value. 49 and 4000001 are
// one step past each end of 50..4000000, and 0 and a negative also fall outside.
TEST(DeviceSettings, BaudAndDataOutsideTheirRangeRaiseAndKeepTheOldValue) {
  const std::string baudMessage(
      "Valor deve estar na faixa de 50 a 4000000.\nNormalmente os equipamentos Seriais utilizam: 9600"_cp);
  const std::string dataMessage(
      "Valor deve estar na faixa de 5 a 8.\nNormalmente os equipamentos Seriais utilizam: 7 ou 8"_cp);
  TDevice device;
  for (int32_t bad : {49, 4000001, 0, -9600}) {
    EXPECT_EQ(MessageOf([&] { device.SetBaud(bad); }), baudMessage) << bad;
    EXPECT_EQ(device.Baud(), 9600);
  }
  // The inclusive limits 50 and 4000000 are accepted as well as 9600.
  for (int32_t good : {50, 4000000, 9600}) {
    device.SetBaud(good);
    EXPECT_EQ(device.Baud(), good);
  }
  // 4 and 9 lie just outside 5..8, and Data stays at the default 8 because no good value has been
  // set yet.
  for (int32_t bad : {4, 9}) {
    EXPECT_EQ(MessageOf([&] { device.SetData(bad); }), dataMessage) << bad;
    EXPECT_EQ(device.Data(), 8);
  }
  for (int32_t good : {5, 8}) {
    device.SetData(good);
    EXPECT_EQ(device.Data(), good);
  }
}

// Parity is kept as a one-letter code and stop bits as a numeric code (s1eMeio 1, s2 2, s1 0);
// each getter must map back to the enum that was set.
TEST(DeviceSettings, ParityAndStopAreStoredAsLetterAndCode) {
  TDevice device;
  const std::vector<std::pair<TSerialParity, char>> parities = {
      {pOdd, 'O'}, {pEven, 'E'}, {pMark, 'M'}, {pSpace, 'S'}, {pNone, 'N'}};
  for (const auto& [parity, letter] : parities) {
    device.SetParity(parity);
    EXPECT_EQ(device.ParityLetter(), letter);
    EXPECT_EQ(device.Parity(), parity);
  }
  const std::vector<std::pair<TSerialStop, int32_t>> stops = {{s1eMeio, 1}, {s2, 2}, {s1, 0}};
  for (const auto& [stop, code] : stops) {
    device.SetStop(stop);
    EXPECT_EQ(device.StopCode(), code);
    EXPECT_EQ(device.Stop(), stop);
  }
}

// SoftFlow and HardFlow are views over the single HandShake value. Setting a flag true switches
// HandShake to its kind, clearing a flag resets to hsNenhum only when that flag's kind is current,
// and hsDTR_DSR reads as neither flag.
TEST(DeviceSettings, HandShakeAndFlowFlagsFollowEachOther) {
  TDevice device;
  device.SetHandShake(hsXON_XOFF);
  EXPECT_TRUE(device.SoftFlow());
  EXPECT_FALSE(device.HardFlow());
  device.SetHardFlow(false);  // not RTS/CTS: nothing changes
  EXPECT_EQ(device.HandShake(), hsXON_XOFF);
  device.SetHandShake(hsRTS_CTS);
  device.SetSoftFlow(true);
  EXPECT_EQ(device.HandShake(), hsXON_XOFF);
  EXPECT_FALSE(device.HardFlow());
  EXPECT_TRUE(device.SoftFlow());
  device.SetSoftFlow(false);
  EXPECT_EQ(device.HandShake(), hsNenhum);
  device.SetHardFlow(true);
  EXPECT_EQ(device.HandShake(), hsRTS_CTS);
  EXPECT_TRUE(device.HardFlow());
  device.SetHandShake(hsDTR_DSR);
  EXPECT_FALSE(device.HardFlow());
  EXPECT_FALSE(device.SoftFlow());
  device.ResetSettings();
  EXPECT_EQ(device.HandShake(), hsNenhum);
}

// One name case: the text given to SetPorta, the text Porta() must return, and the expected
// IsSerialPort and IsTextFile answers.
struct TPortaCase {
  const char* Given;
  const char* Stored;
  bool Serial;
  bool TextFile;
};

class DevicePortaTest : public ::testing::TestWithParam<TPortaCase> {};

TEST_P(DevicePortaTest, NameIsNormalisedAndGivesThePortKind) {
  const TPortaCase& c = GetParam();
  TDevice device;
  device.SetPorta(c.Given);
  EXPECT_EQ(device.Porta(), c.Stored);
  EXPECT_EQ(device.IsSerialPort(), c.Serial);
  EXPECT_EQ(device.IsTextFile(), c.TextFile);
}

// Only the bare COMn and LPTn names are upper-cased; paths keep their case. "\\.\COM12" and the
// /dev paths listed count as serial, a .txt extension in any letter case marks a text file, and
// LPT1 or /tmp/printer.out are neither.
INSTANTIATE_TEST_SUITE_P(
    Names, DevicePortaTest,
    ::testing::Values(TPortaCase{"com3", "COM3", true, false}, TPortaCase{"lpt1", "LPT1", false, false},
                      TPortaCase{"c:\\saida.txt", "c:\\saida.txt", false, true},
                      TPortaCase{"\\\\.\\COM12", "\\\\.\\COM12", true, false},
                      TPortaCase{"/dev/ttyUSB0", "/dev/ttyUSB0", true, false},
                      TPortaCase{"/dev/pts/7", "/dev/pts/7", true, false},
                      TPortaCase{"/dev/serial/by-id/usb-x", "/dev/serial/by-id/usb-x", true, false},
                      TPortaCase{"saida.Txt", "saida.Txt", false, true},
                      TPortaCase{"/tmp/printer.out", "/tmp/printer.out", false, false}));

// FilePath is protected, so the local subclass re-exports it. LPTn maps to /dev/lp(n-1), so LPT12
// gives /dev/lp11, while a name with no number after LPT and an ordinary path are passed through
// unchanged.
TEST(DeviceSettings, ParallelPortNamesOpenTheLinuxPrinterDevices) {
  struct TFileDevice : TDevice {
    using TDevice::FilePath;
  };
  struct TCase {
    const char* Porta;
    const char* Path;
  };
  for (const TCase& c : {TCase{"lpt1", "/dev/lp0"}, TCase{"LPT12", "/dev/lp11"}, TCase{"LPTX", "LPTX"},
                         TCase{"/tmp/out.prn", "/tmp/out.prn"}}) {
    TFileDevice device;
    device.SetPorta(c.Porta);
    EXPECT_EQ(device.FilePath(), c.Path) << c.Porta;
  }
}

// Activating with no Porta throws this message and leaves the device inactive, and Deactivate on
// an inactive device must not throw.
TEST(DeviceActivation, EmptyPortaRaisesAndStaysInactive) {
  TDevice device;
  EXPECT_EQ(MessageOf([&] { device.Activate(); }), std::string("Porta não definida"_cp));
  EXPECT_FALSE(device.Active());
  device.Deactivate();  // inactive: nothing
  EXPECT_FALSE(device.Active());
}

// The open failure surfaces as ESerialError carrying the errno ENOENT. Afterwards neither the
// device nor its serial port is active, and RaiseExcept is still true.
TEST(DeviceActivation, SerialPortThatCannotOpenRaisesItsErrorAndStaysClosed) {
  TDevice device;
  device.SetPorta("COM250");  // /dev/ttyS249 does not exist
  try {
    device.Activate();
    FAIL() << "activated";
  } catch (const ESerialError& e) {
    EXPECT_EQ(e.Code, ENOENT);
  }
  EXPECT_FALSE(device.Active());
  EXPECT_FALSE(device.SerialPort().InstanceActive());
  EXPECT_TRUE(device.SerialPort().RaiseExcept());
}

// SetUp opens the device on the pty's slave end; the ASSERTs there stop each test before its body
// if activation failed.
class DeviceOnLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Device.SetPorta(Pty.SlavePath());
    Device.Activate();
    ASSERT_TRUE(Device.Active());
    ASSERT_TRUE(Device.SerialPort().InstanceActive());
  }

  // Reads the settings back from the open descriptor, so the result shows what was applied to the
  // line rather than the stored Baud().
  uint32_t LineBaud() {
    Device.SerialPort().FetchLineSettings();
    return Device.SerialPort().LineSettings().BaudRate;
  }

  // Pty is declared before Device, so it is destroyed after it and the device closes the slave
  // while the pair still exists.
  TPtyPair Pty;
  TDevice Device;
};

TEST_F(DeviceOnLineTest, ActivationAppliesTheSettingsAndTimeOut) {
  EXPECT_EQ(LineBaud(), 9600u);
  // The TimeOut of 3 reaches the port as a deadlock timeout of 3000.
  EXPECT_EQ(Device.SerialPort().DeadlockTimeout(), 3000);
  Device.SetPorta(Pty.SlavePath());  // the same name while active: no error
  EXPECT_EQ(MessageOf([&] { Device.SetPorta("COM2"); }),
            std::string("Não é possível mudar a Porta com o Dispositivo Ativo"_cp));
  EXPECT_EQ(Device.Porta(), Pty.SlavePath());
}

// Setters push the whole settings set to an open line, while ResetSettings only changes stored
// values. The line therefore keeps 19200 until SetHandShake reapplies everything, now carrying the
// reset 9600.
TEST_F(DeviceOnLineTest, SettersReachTheOpenLineButResetDoesNot) {
  Device.SetBaud(19200);
  EXPECT_EQ(LineBaud(), 19200u);
  Device.ResetSettings();
  EXPECT_EQ(Device.Baud(), 9600);
  EXPECT_EQ(LineBaud(), 19200u);  // kept until the next setter or activation
  Device.SetHandShake(hsNenhum);
  EXPECT_EQ(LineBaud(), 9600u);
}

// With chunks of 3 bytes and a 60 ms interval, ABCDEFG goes out as ABC, DEF and G with a pause
// after each. SendText therefore takes at least 3 × 60 = 180 ms, and the 175 bound allows timer
// slack.
TEST_F(DeviceOnLineTest, ChunkedSendingPausesAfterEveryChunk) {
  Device.SetSendBytesCount(3);
  Device.SetSendBytesInterval(60);
  std::vector<std::pair<long, char>> arrivals;  // when each byte reached the far end
  // The far end reads one byte at a time with a 2 s limit and stamps each arrival. It returns on
  // an empty read, so join cannot hang if bytes go missing.
  std::thread farEnd([&] {
    const auto start = TClock::now();
    for (int i = 0; i < 7; ++i) {
      const std::string byte = Pty.Receive(1, 2000);
      if (byte.empty()) return;
      arrivals.emplace_back(ElapsedMs(start), byte[0]);
    }
  });
  const auto start = TClock::now();
  Device.SendText("ABCDEFG");
  const long elapsed = ElapsedMs(start);
  farEnd.join();
  EXPECT_GE(elapsed, 175);  // three pauses, the last one included
  ASSERT_EQ(arrivals.size(), 7u);
  std::string received;
  for (const auto& arrival : arrivals) received += arrival.second;
  EXPECT_EQ(received, "ABCDEFG");
  // Gaps fall between the chunks ABC, DEF and G, not inside them.
  EXPECT_LT(arrivals[2].first - arrivals[0].first, 30);
  // Bytes inside a chunk arrive under 30 ms apart, while a chunk boundary must show at least 45
  // ms, below the 60 ms interval to absorb scheduling delay.
  EXPECT_GE(arrivals[3].first - arrivals[2].first, 45);
  EXPECT_LT(arrivals[5].first - arrivals[3].first, 30);
  EXPECT_GE(arrivals[6].first - arrivals[5].first, 45);
}

// Once the master is closed, Deactivate still succeeds and leaves RaiseExcept set. A later
// SendText must throw ESerialError with code 9994 instead of writing.
TEST_F(DeviceOnLineTest, DeactivateNeverRaisesAndSendingOnAClosedPortDoes) {
  Pty.CloseMaster();  // the line goes away
  Device.Deactivate();
  EXPECT_FALSE(Device.Active());
  EXPECT_TRUE(Device.SerialPort().RaiseExcept());
  try {
    Device.SendText("x");
    FAIL() << "sent on a closed port";
  } catch (const ESerialError& e) {
    EXPECT_EQ(e.Code, 9994);
  }
}

// TRecordingSystem overrides only SetModemLine, logging each line and state and reporting success;
// every other call goes to TInjectingSystem.
TEST(DeviceSeam, HandShakeRaisesTheMatchingOutputLine) {
  // RTS/CTS raises RTS, DTR/DSR raises DTR; recorded through the seam.
  struct TRecordingSystem : test::TInjectingSystem {
    int SetModemLine(int, TModemLine Line, bool On) override {
      Calls.emplace_back(Line, On);
      return 0;
    }
    std::vector<std::pair<TModemLine, bool>> Calls;
  };
  TPtyPair pty;
  auto system = std::make_shared<TRecordingSystem>();
  // The device is built on a TBlockingSerial over the recording system, so its port calls pass
  // through the seam.
  TDevice device(std::make_unique<TBlockingSerial>(system));
  device.SetPorta(pty.SlavePath());
  device.Activate();
  // Calls made during activation are dropped, so only those caused by the two SetHandShake calls
  // are compared.
  system->Calls.clear();
  device.SetHandShake(hsRTS_CTS);
  device.SetHandShake(hsDTR_DSR);
  const std::vector<std::pair<TModemLine, bool>> expected = {{mlRTS, true}, {mlDTR, true}};
  EXPECT_EQ(system->Calls, expected);
}

// For a .txt Porta, Activate truncates the file and each SendText appends. SendBytesCount 2 splits
// "abc" into chunks without changing the output, and activating again truncates once more.
TEST(DeviceTextFile, ActivationStartsTheFileEmptyAndSendingAppends) {
  test::TTempDir dir;
  const auto path = dir.Write("saida.txt", "old contents");
  TDevice device;
  device.SetPorta(path.string());
  device.Activate();
  EXPECT_TRUE(device.Active());
  EXPECT_EQ(dir.Read("saida.txt"), "");
  device.SetSendBytesCount(2);
  device.SendText("abc");
  device.SendText("de");
  EXPECT_EQ(dir.Read("saida.txt"), "abcde");
  device.Deactivate();
  device.Activate();
  EXPECT_EQ(dir.Read("saida.txt"), "");
}

// A path without .txt is rewritten on every send, so only the last text remains. Opening under a
// missing directory throws std::system_error whose what() is the path followed by the system's
// text for the error.
TEST(DeviceTextFile, OtherNamesAreRewrittenAndFailuresCarryTheOsError) {
  test::TTempDir dir;
  const auto path = dir.Write("printer.out", "old");
  TDevice device;
  device.SetPorta(path.string());
  device.Activate();
  device.SendText("first");
  device.SendText("second");  // not a text file: each send starts it anew
  EXPECT_EQ(dir.Read("printer.out"), "second");

  TDevice missing;
  const std::string missingPath = (dir.Path() / "no" / "such" / "dir.out").string();
  missing.SetPorta(missingPath);
  test::TProcessLocale portuguese("pt_BR.UTF-8");  // the texts stay English
  try {
    missing.Activate();
    FAIL() << "activated";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
    EXPECT_EQ(std::string(e.what()), missingPath + ": No such file or directory");
  }
  EXPECT_FALSE(missing.Active());
}

}  // namespace
}  // namespace pdvconf
