#pragma once
// The port to which a peripheral is attached, named by a text (Porta): a
// serial line reached through an owned TBlockingSerial, a text file that each
// activation starts empty, or any other file or device written as a file.
// Line settings are checked with Portuguese messages and reach an open serial
// port at once.

#include <cstdint>
#include <memory>
#include <string>

#include "serial/blocking/BlockingSerial.h"

namespace pdvconf {

enum TSerialParity : uint8_t { pNone = 0, pOdd = 1, pEven = 2, pMark = 3, pSpace = 4 };
enum TSerialStop : uint8_t { s1 = 0, s1eMeio = 1, s2 = 2 };
enum THandShake : uint8_t { hsNenhum = 0, hsXON_XOFF = 1, hsRTS_CTS = 2, hsDTR_DSR = 3 };

class TDevice {
 public:
  TDevice();
  /// A device over a given port object (tests hand in one with an OS seam).
  explicit TDevice(std::unique_ptr<TBlockingSerial> port);
  virtual ~TDevice();
  TDevice(const TDevice&) = delete;
  TDevice& operator=(const TDevice&) = delete;

  const std::string& Name() const { return FName; }
  void SetName(const std::string& value) { FName = value; }
  int32_t Tag() const { return FTag; }
  void SetTag(int32_t value) { FTag = value; }

  /// Baud rate, 50 to 4000000; other values raise and keep the old one.
  int32_t Baud() const { return FBaud; }
  void SetBaud(int32_t value);
  /// Data bits, 5 to 8; other values raise and keep the old one.
  int32_t Data() const { return FData; }
  void SetData(int32_t value);
  TSerialParity Parity() const;
  void SetParity(TSerialParity value);
  TSerialStop Stop() const;
  void SetStop(TSerialStop value);
  /// The serial port's send-bandwidth limit, bytes per second (0 = none);
  /// setting it limits both directions.
  int32_t MaxBandwidth() const;
  void SetMaxBandwidth(int32_t value);
  /// Chunk size for sending; 0 sends the whole text at once.
  int32_t SendBytesCount() const { return FSendBytesCount; }
  void SetSendBytesCount(int32_t value) { FSendBytesCount = value; }
  /// Pause in ms after each chunk; 0 or less = none.
  int32_t SendBytesInterval() const { return FSendBytesInterval; }
  void SetSendBytesInterval(int32_t value) { FSendBytesInterval = value; }
  THandShake HandShake() const { return FHandShake; }
  void SetHandShake(THandShake value);
  bool SoftFlow() const { return FSoftFlow; }
  void SetSoftFlow(bool value);
  bool HardFlow() const { return FHardFlow; }
  void SetHardFlow(bool value);
  bool ProcessMessages() const { return FProcessMessages; }
  void SetProcessMessages(bool value) { FProcessMessages = value; }
  const TSerialStatusHook& OnStatus() const;
  void SetOnStatus(TSerialStatusHook value);

  /// The port name: "COMn"/"LPTn" upper-cased, anything else as given.
  const std::string& Porta() const { return FPorta; }
  void SetPorta(const std::string& value);
  /// Seconds; becomes the serial port's DeadlockTimeout at activation.
  int32_t TimeOut() const { return FTimeOut; }
  void SetTimeOut(int32_t value) { FTimeOut = value; }
  bool Active() const { return FActive; }
  TBlockingSerial& SerialPort() { return *FSerialPort; }
  const TBlockingSerial& SerialPort() const { return *FSerialPort; }

  /// Back to 9600, 8 data bits, no parity, one stop bit, no handshake; an
  /// open port keeps its line until the next ApplySettings.
  virtual void ResetSettings();
  /// Pushes the settings to the serial port when it is open.
  virtual void ApplySettings();
  virtual void Activate();
  /// Closes the serial port; never raises from the port.
  virtual void Deactivate();
  virtual void SendText(const std::string& text);
  virtual void SendToSerial(const std::string& text);
  virtual void SendToFile(const std::string& text);
  bool IsSerialPort() const;
  bool IsTextFile() const;

  /// The parity letter (N, O, E, M, S) and stop code (0, 1, 2) as stored.
  char ParityLetter() const { return FParity; }
  int32_t StopCode() const { return FStop; }

 protected:
  /// The file or device that a non-serial Porta names ("LPTn" is /dev/lp(n-1)).
  std::string FilePath() const;

 private:
  std::unique_ptr<TBlockingSerial> FSerialPort;
  std::string FName;
  int32_t FTag = 0;
  int32_t FBaud = 9600;
  int32_t FData = 8;
  char FParity = 'N';
  int32_t FStop = 0;
  int32_t FSendBytesCount = 0;
  int32_t FSendBytesInterval = 0;
  THandShake FHandShake = hsNenhum;
  bool FSoftFlow = false;
  bool FHardFlow = false;
  bool FProcessMessages = true;
  std::string FPorta;
  int32_t FTimeOut = 3;
  bool FActive = false;
};

}  // namespace pdvconf
