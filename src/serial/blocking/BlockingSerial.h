#pragma once
// A serial port with blocking operations: open by name, set the line, write,
// and read bytes, packets or terminated lines with time-outs in milliseconds.
// Every operation records its outcome as a code with a text; with RaiseExcept
// on, a failure raises ESerialError.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>

#include "serial/blocking/SerialErrors.h"
#include "serial/blocking/SerialHelpers.h"
#include "serial/system/LineErrors.h"

namespace pdvconf {

class ISerialSystem;
struct TSerialLineSettings;
struct TSerialLineCounters;

/// Why the status hook is called.
enum TSerialStatusReason : uint8_t {
  srSerialClose = 0,
  srConnect = 1,
  srCanRead = 2,
  srCanWrite = 3,
  srReadCount = 4,
  srWriteCount = 5,
  srWait = 6
};

class TBlockingSerial;

/// Status callback: opening, closing, waits and transfer counts.
using TSerialStatusHook =
    std::function<void(TBlockingSerial* sender, TSerialStatusReason reason, const std::string& value)>;

/// A failure of the blocking port: "Communication error %d: %s".
class ESerialError : public std::runtime_error {
 public:
  ESerialError(int aCode, const std::string& aDescription);
  int Code;
  std::string Description;
};

/// Line-error flags as DecodeCommError takes them (those of the line are
/// the bits of LineErrorFlags).
inline constexpr uint16_t KCeRxOver = KLineRxOver;
inline constexpr uint16_t KCeOverrun = KLineOverrun;
inline constexpr uint16_t KCeRxParity = KLineParity;
inline constexpr uint16_t KCeFrame = KLineFrame;
inline constexpr uint16_t KCeBreak = KLineBreak;
inline constexpr uint16_t KCeTxFull = 0x0100;

/// Event bits of WaitCommEvents.
inline constexpr uint32_t KEvRxChar = 0x0001;
inline constexpr uint32_t KEvTxEmpty = 0x0004;

/// Modem-status bits of ReadModemStatus.
inline constexpr uint32_t KMsCTS = 0x10;
inline constexpr uint32_t KMsDSR = 0x20;
inline constexpr uint32_t KMsRing = 0x40;
inline constexpr uint32_t KMsRLSD = 0x80;

class TBlockingSerial {
 public:
  static constexpr uint32_t KInvalidHandle = 0xFFFFFFFFu;
  /// The longest line ReadTerminated gathers when MaxLineLength sets no limit.
  static constexpr std::size_t KDefaultMaxLineLength = 16384;

  TBlockingSerial();
  /// A port whose OS calls go through System (tests show modem lines and line
  /// errors this way).
  explicit TBlockingSerial(std::shared_ptr<ISerialSystem> system);
  virtual ~TBlockingSerial();
  TBlockingSerial(const TBlockingSerial&) = delete;
  TBlockingSerial& operator=(const TBlockingSerial&) = delete;

  // ---- Published properties ------------------------------------------------
  int32_t Tag() const { return FTag; }
  void SetTag(int32_t value) { FTag = value; }
  /// The OS handle of the open port; KInvalidHandle when closed.
  uint32_t Handle() const { return FHandle; }
  /// Bytes received from the driver and not yet handed to a caller.
  const std::string& LineBuffer() const { return FLineBuffer; }
  void SetLineBuffer(const std::string& value) { FLineBuffer = value; }
  bool RaiseExcept() const { return FRaiseExcept; }
  void SetRaiseExcept(bool value) { FRaiseExcept = value; }
  const TSerialStatusHook& OnStatus() const { return FOnStatus; }
  void SetOnStatus(TSerialStatusHook value) { FOnStatus = std::move(value); }
  bool TestDSR() const { return FTestDSR; }
  void SetTestDSR(bool value) { FTestDSR = value; }
  bool TestCTS() const { return FTestCTS; }
  void SetTestCTS(bool value) { FTestCTS = value; }
  /// Limit on the bytes ReadTerminated gathers; 0 (or less) = the built-in
  /// KDefaultMaxLineLength, so that a line never grows without bound.
  int32_t MaxLineLength() const { return FMaxLineLength; }
  void SetMaxLineLength(int32_t value) { FMaxLineLength = value; }
  /// Longest wait, in ms, for one write or read to complete.
  int32_t DeadlockTimeout() const { return FDeadlockTimeout; }
  void SetDeadlockTimeout(int32_t value) { FDeadlockTimeout = value; }
  bool LinuxLock() const { return FLinuxLock; }
  void SetLinuxLock(bool value) { FLinuxLock = value; }
  /// With a "\r\n" terminator, CR, LF, CR LF and LF CR all end a line.
  bool ConvertLineEnd() const { return FConvertLineEnd; }
  void SetConvertLineEnd(bool value) { FConvertLineEnd = value; }
  int32_t AtTimeout() const { return FAtTimeout; }
  void SetAtTimeout(int32_t value) { FAtTimeout = value; }
  /// On: ReadBufferTimed restarts its time-out for every packet. Off: the
  /// time-out bounds the whole read. ReadTerminated is always bounded as a
  /// whole, so that a device sending without a terminator cannot hold it.
  bool InterPacketTimeout() const { return FInterPacketTimeout; }
  void SetInterPacketTimeout(bool value) { FInterPacketTimeout = value; }

  // ---- Further state -------------------------------------------------------
  const std::string& DeviceName() const { return FDeviceName; }
  int32_t LastError() const { return FLastError; }
  const std::string& LastErrorText() const { return FLastErrorText; }
  int32_t RecvBufferSize() const { return FRecvBufferSize; }
  uint32_t ModemStatus() const { return FModemStatus; }
  bool RTSToggle() const { return FRTSToggle; }
  bool InstanceActive() const { return FInstanceActive; }
  bool LastCR() const { return FLastCR; }
  bool LastLF() const { return FLastLF; }
  int32_t MaxSendBandwidth() const { return FMaxSendBandwidth; }
  void SetMaxSendBandwidth(int32_t value) { FMaxSendBandwidth = value; }
  int32_t MaxRecvBandwidth() const { return FMaxRecvBandwidth; }
  void SetMaxRecvBandwidth(int32_t value) { FMaxRecvBandwidth = value; }
  uint32_t NextSend() const { return FNextSend; }
  uint32_t NextRecv() const { return FNextRecv; }
  bool ModemResult() const { return FModemResult; }
  /// 0-based port number parsed from the name; -1 when the name is used as it is.
  int32_t PortNumber() const { return FPortNumber; }
  uint16_t PortAddress() const { return FPortAddress; }
  /// The line settings kept between FetchLineSettings and ApplyLineSettings.
  const TSerialLineSettings& LineSettings() const { return *FLineSettings; }
  TSerialLineSettings& LineSettings() { return *FLineSettings; }

  // ---- Virtual operations --------------------------------------------------
  virtual void DecodeCommError(uint16_t flags);
  virtual uint16_t GetPortBaseAddress();
  virtual bool IsTransmitterEmpty(uint16_t aPortAddress);
  virtual void SetReceiveBufferSize(int32_t size);
  virtual bool GetDSR();
  virtual void SetDTR(bool value);
  virtual bool GetCTS();
  virtual void SetRTS(bool value);
  virtual bool GetCarrier();
  virtual bool GetRing();
  virtual void ReportStatus(TSerialStatusReason reason, const std::string& value);
  virtual void ParsePortName(const std::string& name);
  virtual bool NotReady();
  virtual bool ControlLinesReady();
  virtual void ThrottleTransfer(int32_t length, int32_t maxBandwidth, uint32_t& nextTime);
  virtual void SetMaxBandwidth(int32_t value);
  virtual std::string GetVersion();
  virtual void CloseSerial();
  /// Parity is a letter (N, O, E, M, S); StopBits 0 one, 1 one and a half, 2 two.
  virtual void Configure(int32_t baud, int32_t dataBits, char parity, int32_t stopBits, bool softFlow,
                         bool hardFlow);
  virtual void Connect(const std::string& portName);
  virtual void ApplyLineSettings();
  virtual void FetchLineSettings();
  virtual int32_t WriteBuffer(const void* data, int32_t length);
  virtual void WriteByte(uint8_t value);
  virtual void WriteText(const std::string& text);
  virtual void WriteInteger(int32_t value);
  virtual void WriteBlock(const std::string& text);
  virtual void WriteStreamRaw(std::istream& stream);
  virtual void WriteStreamSized(std::istream& stream);
  virtual void WriteStreamNetOrder(std::istream& stream);
  virtual int32_t ReadBuffer(void* buffer, int32_t length);
  virtual int32_t ReadBufferTimed(void* buffer, int32_t length, int32_t timeout);
  virtual std::string ReadText(int32_t length, int32_t timeout);
  virtual std::string ReadPacket(int32_t timeout);
  virtual uint8_t ReadByte(int32_t timeout);
  virtual std::string ReadTerminated(int32_t timeout, const std::string& terminator);
  virtual std::string ReadLine(int32_t timeout);
  virtual int32_t ReadInteger(int32_t timeout);
  virtual std::string ReadBlock(int32_t timeout);
  virtual void ReadStreamRaw(std::ostream& stream, int32_t timeout);
  virtual void ReadStreamCount(std::ostream& stream, int32_t timeout, int32_t size);
  virtual void ReadStreamSized(std::ostream& stream, int32_t timeout);
  virtual void ReadStreamNetOrder(std::ostream& stream, int32_t timeout);
  virtual int32_t InputCount();
  virtual int32_t InputCountBuffered();
  virtual int32_t OutputCount();
  virtual void SetRTSToggle(bool value);
  virtual void FlushOutput();
  virtual void Purge();
  virtual bool CanRead(int32_t timeout);
  virtual bool CanWrite(int32_t timeout);
  virtual bool CanReadBuffered(int32_t timeout);
  virtual uint32_t ReadModemStatus();
  virtual void SendBreak(int32_t duration);
  virtual std::string ModemCommand(const std::string& command);
  virtual std::string ModemDial(const std::string& command);
  /// Result -1: LastError := the OS's last error (errno); else 0. Returns the code.
  virtual int32_t CheckSystemResult(int32_t result);
  virtual void CheckRaise();
  virtual void SetError(int32_t code);
  virtual void Fail(int32_t code);

  /// Waits up to Timeout ms for every event of Mask (KEvRxChar, KEvTxEmpty).
  bool WaitCommEvents(uint32_t mask, int32_t timeout);

  /// The text of an error code: the class's own codes, else the OS's text.
  static std::string GetErrorDesc(int32_t code);

 private:
  bool Open() const { return FFd >= 0; }
  /// Records an errno from the OS layer (0 clears the error).
  void SetSystemError(int errorNumber);
  bool WaitReadable(int timeoutMs);
  /// The overall limit of a multi-packet read: takes the time since start
  /// off Timeout and records the time-out once it is spent (false). With
  /// inter-packet time-outs every packet has the whole limit.
  bool SpendOverallTimeout(uint32_t start, int32_t& timeout);
  void QueryLineErrors();
  std::string ModemExchange(const std::string& command, int32_t lineTimeout, bool dial);

  std::shared_ptr<ISerialSystem> FSystem;
  int FFd = -1;
  std::unique_ptr<TSerialLineSettings> FLineSettings;
  std::unique_ptr<TSerialLineCounters> FLineCounters;
  bool FCountersKept = false;  // the line keeps error counters (a pseudo-terminal does not)

  int32_t FTag = 0;
  uint32_t FHandle = KInvalidHandle;
  std::string FLineBuffer;
  bool FRaiseExcept = false;
  TSerialStatusHook FOnStatus;
  bool FTestDSR = false;
  bool FTestCTS = false;
  int32_t FMaxLineLength = 0;
  int32_t FDeadlockTimeout = 30000;
  bool FLinuxLock = true;
  bool FConvertLineEnd = false;
  int32_t FAtTimeout = 1000;
  bool FInterPacketTimeout = true;

  std::string FDeviceName;
  int32_t FLastError = 0;
  std::string FLastErrorText;
  int32_t FRecvBufferSize = 4096;
  uint32_t FModemStatus = 0;
  bool FRTSToggle = false;
  bool FInstanceActive = false;
  bool FLastCR = false;
  bool FLastLF = false;
  int32_t FMaxSendBandwidth = 0;
  int32_t FMaxRecvBandwidth = 0;
  uint32_t FNextSend = 0;
  uint32_t FNextRecv = 0;
  bool FModemResult = false;
  int32_t FPortNumber = -1;
  uint16_t FPortAddress = 0;
};

}  // namespace pdvconf
