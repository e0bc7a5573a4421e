#include "serial/blocking/BlockingSerial.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <istream>
#include <ostream>
#include <thread>

#include "serial/system/Deadline.h"
#include "serial/system/LineErrors.h"
#include "serial/system/SerialSystem.h"
#include "util/AsciiCase.h"
#include "util/SystemErrorText.h"

namespace pdvconf {

namespace {

std::string FormatCommunicationError(int Code, const std::string& Description) {
  return "Communication error " + std::to_string(Code) + ": " + Description;
}

// A decimal number with an optional sign, or Default when Text is anything else.
int32_t StrToIntDef(const std::string& Text, int32_t Default) {
  if (Text.empty()) return Default;
  std::size_t i = (Text[0] == '-' || Text[0] == '+') ? 1 : 0;
  if (i == Text.size() || Text.size() - i > 9) return Default;
  for (std::size_t k = i; k < Text.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(Text[k]))) return Default;
  return static_cast<int32_t>(std::stol(Text));
}

// Modem-line calls that a pseudo-terminal or a bare USB adapter cannot do.
bool NoModemLines(int Errno) {
  return Errno == ENOTTY || Errno == EINVAL;
}

// Where the kernel offers no wake-up for "output queue empty", waits for it
// in short sleeps; never spins.
constexpr int KDrainCheckMs = 5;

// Restores a flag on every way out of a scope.
class TFlagRestorer {
 public:
  TFlagRestorer(bool& Flag, bool Value) : FFlag(Flag), FSaved(Flag) { FFlag = Value; }
  ~TFlagRestorer() { FFlag = FSaved; }
  TFlagRestorer(const TFlagRestorer&) = delete;
  TFlagRestorer& operator=(const TFlagRestorer&) = delete;

 private:
  bool& FFlag;
  bool FSaved;
};

}  // namespace

ESerialError::ESerialError(int ACode, const std::string& ADescription)
    : std::runtime_error(FormatCommunicationError(ACode, ADescription)),
      Code(ACode),
      Description(ADescription) {}

TBlockingSerial::TBlockingSerial() : TBlockingSerial(DefaultSerialSystem()) {}

TBlockingSerial::TBlockingSerial(std::shared_ptr<ISerialSystem> System)
    : FSystem(std::move(System)),
      FLineSettings(std::make_unique<TSerialLineSettings>()),
      FLineCounters(std::make_unique<TSerialLineCounters>()) {
  SetError(0);
}

TBlockingSerial::~TBlockingSerial() {
  // A destructor never throws: close quietly.
  FRaiseExcept = false;
  try {
    CloseSerial();
  } catch (...) {
  }
}

// ---- Errors -----------------------------------------------------------------

std::string TBlockingSerial::GetErrorDesc(int32_t Code) {
  switch (Code) {
    case 0:
      return "OK";
    case KErrPortNotOwned:
      return "Port owned by other process";
    case KErrAlreadyOwned:
      return "Instance already in use";
    case KErrWrongParameter:
      return "Wrong parameter at call";
    case KErrPortNotOpen:
      return "Instance not yet connected";
    case KErrNoDeviceAnswer:
      return "No device answer detected";
    case KErrMaxBuffer:
      return "Maximal buffer length exceeded";
    case KErrTimeout:
      return "Timeout during operation";
    case KErrReadFailed:
      return "Reading of data failed";
    case KErrFrame:
      return "Receive framing error";
    case KErrOverrun:
      return "Receive Overrun Error";
    case KErrRxOver:
      return "Receive Queue overflow";
    case KErrRxParity:
      return "Receive Parity Error";
    case KErrTxFull:
      return "Tranceive Queue is full";
    default:
      return SystemErrorText(Code);
  }
}

void TBlockingSerial::SetError(int32_t Code) {
  FLastError = Code;
  FLastErrorText = GetErrorDesc(Code);
}

void TBlockingSerial::SetSystemError(int Errno) {
  SetError(Errno);
}

int32_t TBlockingSerial::CheckSystemResult(int32_t Result) {
  SetError(Result == -1 ? (errno != 0 ? errno : EIO) : 0);
  return FLastError;
}

void TBlockingSerial::CheckRaise() {
  if (FRaiseExcept && FLastError != 0) throw ESerialError(FLastError, GetErrorDesc(FLastError));
}

void TBlockingSerial::Fail(int32_t Code) {
  SetError(Code);
  CheckRaise();
}

void TBlockingSerial::DecodeCommError(uint16_t Flags) {
  // Tested in this order; each match overwrites the code, so the last one wins.
  if (Flags & KCeFrame) FLastError = KErrFrame;
  if (Flags & KCeOverrun) FLastError = KErrOverrun;
  if (Flags & KCeRxOver) FLastError = KErrRxOver;
  if (Flags & KCeRxParity) FLastError = KErrRxParity;
  if (Flags & KCeTxFull) FLastError = KErrTxFull;
}

void TBlockingSerial::QueryLineErrors() {
  if (!Open() || !FCountersKept) return;
  TSerialLineCounters now;
  if (FSystem->GetLineCounters(FFd, now) != 0) return;
  const auto flags = static_cast<uint16_t>(LineErrorFlags(*FLineCounters, now));
  *FLineCounters = now;
  if (flags != 0) DecodeCommError(flags);
}

// ---- Small virtual operations -------------------------------------------------

uint16_t TBlockingSerial::GetPortBaseAddress() {
  return 0;
}

bool TBlockingSerial::IsTransmitterEmpty(uint16_t /*APortAddress*/) {
  return true;
}

void TBlockingSerial::SetReceiveBufferSize(int32_t Size) {
  // Linux sizes its queues itself and has no XON/XOFF limits to set: the line
  // settings are only read and written back.
  if (Open()) {
    FetchLineSettings();
    ApplyLineSettings();
  }
  FRecvBufferSize = Size;
}

uint32_t TBlockingSerial::ReadModemStatus() {
  SetError(0);
  uint32_t status = 0;
  const int err = Open() ? FSystem->GetModemStatus(FFd, status) : EBADF;
  if (err != 0) {
    status = 0;
    SetSystemError(err);
  }
  CheckRaise();
  FModemStatus = status;
  return status;
}

bool TBlockingSerial::GetDSR() {
  return (ReadModemStatus() & KMsDSR) != 0;
}
bool TBlockingSerial::GetCTS() {
  return (ReadModemStatus() & KMsCTS) != 0;
}
bool TBlockingSerial::GetCarrier() {
  return (ReadModemStatus() & KMsRLSD) != 0;
}
bool TBlockingSerial::GetRing() {
  return (ReadModemStatus() & KMsRing) != 0;
}

void TBlockingSerial::SetDTR(bool Value) {
  if (!Open()) return;
  const int err = FSystem->SetModemLine(FFd, mlDTR, Value);
  if (err != 0 && !NoModemLines(err)) SetSystemError(err);
}

void TBlockingSerial::SetRTS(bool Value) {
  if (!Open()) return;
  const int err = FSystem->SetModemLine(FFd, mlRTS, Value);
  if (err != 0 && !NoModemLines(err)) SetSystemError(err);
}

void TBlockingSerial::ReportStatus(TSerialStatusReason Reason, const std::string& Value) {
  if (FOnStatus) FOnStatus(this, Reason, Value);
}

void TBlockingSerial::ParsePortName(const std::string& Name) {
  FPortNumber = -1;
  std::string name = Name;
  // "\\.\COMn" is the long form of "COMn".
  if (name.rfind("\\\\.\\", 0) == 0) name = name.substr(4);
  const std::string upper = UpperAscii(name);
  if (upper.rfind("COM", 0) == 0) FPortNumber = StrToIntDef(name.substr(3), 0) - 1;
  if (upper.rfind("/DEV/TTYS", 0) == 0) FPortNumber = StrToIntDef(name.substr(9), -2);
}

bool TBlockingSerial::ControlLinesReady() {
  if (FTestDSR && !GetDSR()) return false;
  if (FTestCTS && !GetCTS()) return false;
  return true;
}

bool TBlockingSerial::NotReady() {
  if (!FInstanceActive) {
    Fail(KErrPortNotOpen);
    return true;
  }
  if (!ControlLinesReady()) {
    Fail(KErrNoDeviceAnswer);
    return true;
  }
  return false;
}

void TBlockingSerial::ThrottleTransfer(int32_t Length, int32_t MaxBandwidth, uint32_t& NextTime) {
  if (MaxBandwidth <= 0) return;
  const uint32_t now = GetTick();
  if (now < NextTime) {
    const uint32_t wait = NextTime - now;
    if (wait > 0) {
      ReportStatus(srWait, std::to_string(wait));
      std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    }
  }
  NextTime = static_cast<uint32_t>(static_cast<double>(Length) / MaxBandwidth * 1000.0) + GetTick();
}

void TBlockingSerial::SetMaxBandwidth(int32_t Value) {
  FMaxSendBandwidth = Value;
  FMaxRecvBandwidth = Value;
}

std::string TBlockingSerial::GetVersion() {
  return "BlockingSerial 1.0";
}

// ---- Opening and closing --------------------------------------------------------

void TBlockingSerial::Connect(const std::string& PortName) {
  if (FInstanceActive) {
    Fail(KErrAlreadyOwned);
    return;
  }
  FLineBuffer.clear();
  FDeviceName = PortName;
  ParsePortName(PortName);
  errno = 0;
  if (FPortNumber != -1) FDeviceName = "/dev/ttyS" + std::to_string(FPortNumber);
  int fd = -1;
  const int err = FSystem->Open(FDeviceName, fd);
  SetSystemError(err);
  CheckRaise();
  if (FLastError != 0) return;

  FFd = fd;
  FHandle = static_cast<uint32_t>(fd);
  // The error counters run from the kernel's start: keep today's values as the
  // base, so that only errors from now on are reported.
  *FLineCounters = TSerialLineCounters{};
  FCountersKept = FSystem->GetLineCounters(FFd, *FLineCounters) == 0;
  FPortAddress = GetPortBaseAddress();
  SetError(0);
  bool ready = false;
  try {
    ready = ControlLinesReady();
  } catch (...) {
    FSystem->Close(FFd);
    FFd = -1;
    FHandle = KInvalidHandle;
    FPortNumber = -1;
    throw;
  }
  if (!ready) {
    SetError(KErrNoDeviceAnswer);
    FSystem->Close(FFd);
    FFd = -1;
    FHandle = KInvalidHandle;
    FPortNumber = -1;
  } else {
    FInstanceActive = true;
    SetRTS(true);
    SetDTR(true);
    Purge();
  }
  CheckRaise();
  ReportStatus(srConnect, FDeviceName);
}

void TBlockingSerial::CloseSerial() {
  int32_t purgeError = 0;
  if (Open()) {
    {
      // The handle is released whatever the purge says; its failure is
      // reported once the port is closed, so that a line that hung up is
      // never left locked by this process.
      TFlagRestorer quiet(FRaiseExcept, false);
      Purge();
      purgeError = FLastError;
    }
    SetRTS(false);
    SetDTR(false);
    FSystem->Close(FFd);
    FFd = -1;
  }
  FInstanceActive = false;
  FHandle = KInvalidHandle;
  FPortNumber = -1;
  SetError(0);
  ReportStatus(srSerialClose, FDeviceName);
  if (purgeError != 0) Fail(purgeError);
}

// ---- Line settings -------------------------------------------------------------------

void TBlockingSerial::FetchLineSettings() {
  const int err = Open() ? FSystem->GetLineSettings(FFd, *FLineSettings) : EBADF;
  SetSystemError(err);
  CheckRaise();
}

void TBlockingSerial::ApplyLineSettings() {
  const int err = Open() ? FSystem->SetLineSettings(FFd, *FLineSettings) : EBADF;
  SetSystemError(err);
  CheckRaise();
}

void TBlockingSerial::Configure(int32_t Baud, int32_t DataBits, char Parity, int32_t StopBits, bool SoftFlow,
                                bool HardFlow) {
  *FLineSettings = TSerialLineSettings{};
  FetchLineSettings();
  TSerialLineSettings& s = *FLineSettings;
  s.BaudRate = Baud > 0 ? static_cast<uint32_t>(Baud) : 0;
  s.DataBits = static_cast<uint8_t>(std::clamp(DataBits, 0, 255));
  switch (UpperAscii(Parity)) {
    case 'N':
      s.Parity = 0;
      break;
    case 'O':
      s.Parity = 1;
      break;
    case 'E':
      s.Parity = 2;
      break;
    case 'M':
      s.Parity = 3;
      break;
    case 'S':
      s.Parity = 4;
      break;
    default:
      break;  // keeps what the port reported
  }
  s.StopBits = static_cast<uint8_t>(std::clamp(StopBits, 0, 255));
  s.XonChar = 0x11;
  s.XoffChar = 0x13;
  s.XonXoffOut = SoftFlow;
  s.XonXoffIn = SoftFlow;
  s.HardwareFlow = HardFlow;
  s.ParityCheck = s.Parity != 0;
  ApplyLineSettings();
}

// ---- Waiting ---------------------------------------------------------------------

bool TBlockingSerial::SpendOverallTimeout(uint32_t Start, int32_t& Timeout) {
  if (FInterPacketTimeout) return true;
  Timeout -= static_cast<int32_t>(TickDelta(Start, GetTick()));
  if (Timeout > 0) return true;
  SetError(KErrTimeout);
  return false;
}

bool TBlockingSerial::WaitReadable(int TimeoutMs) {
  const TDeadline deadline = TDeadline::After(TimeoutMs);
  for (;;) {
    TPollEntry entry{FFd, KPollRead, 0};
    int ready = 0;
    const int err = FSystem->Poll(&entry, 1, deadline.Remaining(), ready);
    if (err == EINTR) continue;  // resumed with the time that is left
    if (err != 0) {
      SetSystemError(err);
      return false;
    }
    if (ready == 0) return false;
    if (entry.Results & (KPollHangUp | KPollError)) {
      // Hung up: what is still queued can be read, after that it is an
      // error, never "no data yet".
      int queued = 0;
      if (FSystem->InputCount(FFd, queued) != 0 || queued == 0) {
        SetSystemError(EIO);
        return false;
      }
    }
    return true;
  }
}

bool TBlockingSerial::WaitCommEvents(uint32_t Mask, int32_t Timeout) {
  SetError(0);
  if (!Open()) {
    SetSystemError(EBADF);
    return false;
  }
  if (Mask == KEvRxChar && InputCount() > 0) return true;
  const TDeadline deadline = TDeadline::After(Timeout);
  if (Mask & KEvRxChar) {
    if (!WaitReadable(deadline.Remaining())) return false;
  }
  if (Mask & KEvTxEmpty) {
    for (;;) {
      int count = 0;
      const int err = FSystem->OutputCount(FFd, count);
      if (err != 0) {
        SetSystemError(err);
        return false;
      }
      if (count == 0) break;
      if (deadline.Expired()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(std::min(KDrainCheckMs, deadline.Remaining())));
    }
  }
  return true;
}

bool TBlockingSerial::CanRead(int32_t Timeout) {
  bool result = InputCount() > 0;
  if (!result) {
    result = WaitCommEvents(KEvRxChar, Timeout);
    if (!result && FLastError == 0) result = InputCount() > 0;
  }
  if (result) ReportStatus(srCanRead, "");
  return result;
}

bool TBlockingSerial::CanWrite(int32_t Timeout) {
  bool result = OutputCount() == 0;
  if (!result) result = WaitCommEvents(KEvTxEmpty, Timeout);
  if (result) ReportStatus(srCanWrite, "");
  return result;
}

bool TBlockingSerial::CanReadBuffered(int32_t Timeout) {
  return !FLineBuffer.empty() || CanRead(Timeout);
}

// ---- Queues ----------------------------------------------------------------------------

int32_t TBlockingSerial::InputCount() {
  int count = 0;
  const int err = Open() ? FSystem->InputCount(FFd, count) : EBADF;
  if (err != 0) count = 0;
  SetSystemError(err);
  CheckRaise();
  return count;
}

int32_t TBlockingSerial::InputCountBuffered() {
  if (!FLineBuffer.empty()) return static_cast<int32_t>(FLineBuffer.size());
  return InputCount();
}

int32_t TBlockingSerial::OutputCount() {
  SetError(0);
  int count = 0;
  const int err = Open() ? FSystem->OutputCount(FFd, count) : EBADF;
  if (err != 0) count = 0;
  SetSystemError(err);
  CheckRaise();
  return count;
}

void TBlockingSerial::SetRTSToggle(bool /*Value*/) {
  // termios has no RTS toggle mode: a line that needs one (RS-485) gets it from
  // its driver's own RS-485 setup. The settings are read and written back.
  SetError(0);
  FetchLineSettings();
  ApplyLineSettings();
}

void TBlockingSerial::FlushOutput() {
  SetError(0);
  if (!Open()) {
    SetSystemError(EBADF);
  } else if (!WaitCommEvents(KEvTxEmpty, FDeadlockTimeout) && FLastError == 0) {
    SetError(KErrTimeout);
  }
  CheckRaise();
}

void TBlockingSerial::Purge() {
  SetError(0);
  const int err = Open() ? FSystem->Purge(FFd, true, true) : EBADF;
  SetSystemError(err);
  FLineBuffer.clear();
  CheckRaise();
}

void TBlockingSerial::SendBreak(int32_t Duration) {
  if (Open()) FSystem->SetBreak(FFd, true);
  std::this_thread::sleep_for(std::chrono::milliseconds(std::max(Duration, 0)));
  SetError(0);
  SetSystemError(Open() ? FSystem->SetBreak(FFd, false) : EBADF);
}

// ---- Writing ---------------------------------------------------------------------------

int32_t TBlockingSerial::WriteBuffer(const void* Data, int32_t Length) {
  if (NotReady()) return 0;
  ThrottleTransfer(Length, FMaxSendBandwidth, FNextSend);
  if (FRTSToggle) {
    FlushOutput();
    SetRTS(true);
  }
  SetError(0);
  const auto* bytes = static_cast<const char*>(Data);
  const std::size_t length = Length > 0 ? static_cast<std::size_t>(Length) : 0;
  std::size_t total = 0;
  int err = 0;
  bool timedOut = false;
  const TDeadline deadline = TDeadline::After(FDeadlockTimeout);
  while (total < length) {
    std::size_t done = 0;
    err = FSystem->Write(FFd, bytes + total, length - total, done);
    total += done;
    if (err == 0 && done > 0) continue;
    if (err != 0 && err != EAGAIN) break;
    err = 0;
    TPollEntry entry{FFd, KPollWrite, 0};
    int ready = 0;
    const int pollErr = FSystem->Poll(&entry, 1, deadline.Remaining(), ready);
    if (pollErr == EINTR) continue;
    if (pollErr != 0) {
      err = pollErr;
      break;
    }
    if (ready == 0) {
      timedOut = true;
      break;
    }
    if (!(entry.Results & KPollWrite)) {
      err = EIO;  // hung up
      break;
    }
  }
  if (timedOut) {
    // Abort what is pending: the bytes still queued in the kernel are dropped
    // and not counted as sent.
    int queued = 0;
    if (FSystem->OutputCount(FFd, queued) == 0 && queued > 0)
      total -= std::min(total, static_cast<std::size_t>(queued));
    FSystem->Purge(FFd, false, true);
    SetError(KErrTimeout);
  } else {
    SetSystemError(err);
  }
  QueryLineErrors();
  if (FRTSToggle) {
    FlushOutput();
    CanWrite(255);
    SetRTS(false);
  }
  CheckRaise();
  ReportStatus(srWriteCount, std::to_string(total));
  return static_cast<int32_t>(total);
}

void TBlockingSerial::WriteByte(uint8_t Value) {
  WriteBuffer(&Value, 1);
}

void TBlockingSerial::WriteText(const std::string& Text) {
  WriteBuffer(Text.data(), static_cast<int32_t>(Text.size()));
}

void TBlockingSerial::WriteInteger(int32_t Value) {
  const auto v = static_cast<uint32_t>(Value);
  const unsigned char bytes[4] = {
      static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>((v >> 8) & 0xFF),
      static_cast<unsigned char>((v >> 16) & 0xFF), static_cast<unsigned char>((v >> 24) & 0xFF)};
  WriteBuffer(bytes, 4);
}

void TBlockingSerial::WriteBlock(const std::string& Text) {
  WriteInteger(static_cast<int32_t>(Text.size()));
  WriteText(Text);
}

void TBlockingSerial::WriteStreamRaw(std::istream& Stream) {
  char chunk[8192];
  for (;;) {
    Stream.read(chunk, sizeof chunk);
    const std::streamsize got = Stream.gcount();
    if (got <= 0) break;
    WriteText(std::string(chunk, static_cast<std::size_t>(got)));
  }
}

namespace {
int32_t RemainingInStream(std::istream& Stream) {
  const auto position = Stream.tellg();
  Stream.seekg(0, std::ios::end);
  const auto size = Stream.tellg();
  Stream.seekg(position);
  return static_cast<int32_t>(size - position);
}
}  // namespace

void TBlockingSerial::WriteStreamSized(std::istream& Stream) {
  WriteInteger(RemainingInStream(Stream));
  WriteStreamRaw(Stream);
}

void TBlockingSerial::WriteStreamNetOrder(std::istream& Stream) {
  WriteInteger(static_cast<int32_t>(SwapBytes(static_cast<uint32_t>(RemainingInStream(Stream)))));
  WriteStreamRaw(Stream);
}

// ---- Reading ---------------------------------------------------------------------------

int32_t TBlockingSerial::ReadBuffer(void* Buffer, int32_t Length) {
  if (NotReady()) return 0;
  ThrottleTransfer(Length, FMaxRecvBandwidth, FNextRecv);
  SetError(0);
  auto* bytes = static_cast<char*>(Buffer);
  const std::size_t length = Length > 0 ? static_cast<std::size_t>(Length) : 0;
  std::size_t total = 0;
  const TDeadline deadline = TDeadline::After(FDeadlockTimeout);
  while (total < length) {
    std::size_t done = 0;
    const int err = FSystem->Read(FFd, bytes + total, length - total, done);
    total += done;
    if (err == 0 && done > 0) continue;
    if (err != 0 && err != EAGAIN) {
      SetSystemError(err);
      break;
    }
    if (!WaitReadable(deadline.Remaining())) {
      if (FLastError == 0) SetError(KErrTimeout);
      break;
    }
  }
  QueryLineErrors();
  CheckRaise();
  ReportStatus(srReadCount, std::to_string(total));
  return static_cast<int32_t>(total);
}

std::string TBlockingSerial::ReadPacket(int32_t Timeout) {
  std::string result;
  if (NotReady()) return result;
  SetError(0);
  if (!FLineBuffer.empty()) {
    result.swap(FLineBuffer);
  } else {
    std::this_thread::yield();
    int32_t n = InputCount();
    if (n <= 0) {
      if (CanRead(Timeout)) {
        n = InputCount();
        if (n == 0 && FLastError == 0) SetError(KErrTimeout);
      } else if (FLastError == 0) {
        SetError(KErrTimeout);
      }
      // a hang-up keeps the OS's error (EIO) rather than a time-out
    }
    if (n > 0 && FLastError == 0) {
      result.resize(static_cast<std::size_t>(n));
      const int32_t got = ReadBuffer(result.data(), n);
      result.resize(static_cast<std::size_t>(std::max(got, 0)));
    }
  }
  CheckRaise();
  return result;
}

int32_t TBlockingSerial::ReadBufferTimed(void* Buffer, int32_t Length, int32_t Timeout) {
  if (NotReady()) return 0;
  SetError(0);
  auto* bytes = static_cast<char*>(Buffer);
  int32_t total = 0;
  std::string packet;
  std::size_t used = 0;
  // A raised failure hands the caller no count: the bytes already copied go
  // back, in front of the rest, for the next read.
  auto keepForNextRead = [&] {
    FLineBuffer = std::string(bytes, static_cast<std::size_t>(total)) + packet.substr(used);
  };
  try {
    for (;;) {
      const uint32_t start = GetTick();
      packet = ReadPacket(Timeout);
      used = std::min(packet.size(), static_cast<std::size_t>(std::max(Length - total, 0)));
      std::memcpy(bytes + total, packet.data(), used);
      total += static_cast<int32_t>(used);
      if (FLastError != 0 || total >= Length) break;
      if (!SpendOverallTimeout(start, Timeout)) break;
    }
  } catch (const ESerialError&) {
    keepForNextRead();
    throw;
  }
  if (FRaiseExcept && FLastError != 0)
    keepForNextRead();
  else
    FLineBuffer = packet.substr(used);
  CheckRaise();
  return total;
}

std::string TBlockingSerial::ReadText(int32_t Length, int32_t Timeout) {
  if (NotReady() || Length <= 0) return {};
  std::string result(static_cast<std::size_t>(Length), '\0');
  const int32_t got = ReadBufferTimed(result.data(), Length, Timeout);
  result.resize(static_cast<std::size_t>(std::max(got, 0)));
  if (FLastError != 0) return {};
  return result;
}

uint8_t TBlockingSerial::ReadByte(int32_t Timeout) {
  if (NotReady()) return 0;
  SetError(0);
  if (FLineBuffer.empty()) FLineBuffer = ReadPacket(Timeout);
  if (FLastError != 0 || FLineBuffer.empty()) return 0;
  const auto value = static_cast<uint8_t>(FLineBuffer[0]);
  FLineBuffer.erase(0, 1);
  return value;
}

std::string TBlockingSerial::ReadTerminated(int32_t Timeout, const std::string& Terminator) {
  std::string result;
  if (NotReady()) return result;
  SetError(0);
  if (Terminator.empty()) return result;
  const bool convert = FConvertLineEnd && Terminator == "\r\n";
  // The time-out bounds the whole line, whatever InterPacketTimeout says: a
  // device that keeps sending without ever sending the terminator (a wrong
  // baud rate is enough) must not hold the caller for ever. For the same
  // reason the line has a limit even when MaxLineLength sets none.
  const TDeadline deadline = TDeadline::After(Timeout);
  const std::size_t maxLength =
      FMaxLineLength > 0 ? static_cast<std::size_t>(FMaxLineLength) : KDefaultMaxLineLength;
  std::string buffer;
  int32_t pos = 0;
  std::size_t termLength = Terminator.size();
  try {
    for (;;) {
      buffer += ReadPacket(deadline.Remaining());
      if (FLastError != 0) break;
      pos = 0;
      if (!buffer.empty()) {
        if (convert) {
          // A CR LF split over two reads: the CR already ended the last line.
          if (FLastCR && buffer[0] == '\n')
            buffer.erase(0, 1);
          else if (FLastLF && buffer[0] == '\r')
            buffer.erase(0, 1);
          FLastCR = false;
          FLastLF = false;
          std::string found;
          pos = PosCRLF(buffer, found);
          termLength = found.size();
          FLastCR = found == "\r";
          FLastLF = found == "\n";
        } else {
          const auto at = buffer.find(Terminator);
          pos = at == std::string::npos ? 0 : static_cast<int32_t>(at) + 1;
          termLength = Terminator.size();
        }
      }
      if (buffer.size() > maxLength) {
        SetError(KErrMaxBuffer);
        break;
      }
      if (pos > 0) break;
      if (deadline.Expired()) {
        SetError(KErrTimeout);
        break;
      }
    }
  } catch (const ESerialError&) {
    // What arrived before the failure stays for the next read.
    FLineBuffer = buffer;
    throw;
  }
  if (pos > 0) {
    result = buffer.substr(0, static_cast<std::size_t>(pos - 1));
    buffer.erase(0, static_cast<std::size_t>(pos - 1) + termLength);
  }
  FLineBuffer = buffer;
  CheckRaise();
  return result;
}

std::string TBlockingSerial::ReadLine(int32_t Timeout) {
  std::string line = ReadTerminated(Timeout, "\r\n");
  if (FLastError != 0) return {};
  return line;
}

int32_t TBlockingSerial::ReadInteger(int32_t Timeout) {
  const std::string bytes = ReadText(4, Timeout);
  if (FLastError != 0 || bytes.size() != 4) return 0;
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
  return static_cast<int32_t>(value);
}

std::string TBlockingSerial::ReadBlock(int32_t Timeout) {
  const int32_t length = ReadInteger(Timeout);
  if (FLastError != 0) return {};
  return ReadText(length, Timeout);
}

void TBlockingSerial::ReadStreamRaw(std::ostream& Stream, int32_t Timeout) {
  for (;;) {
    const std::string packet = ReadPacket(Timeout);
    if (FLastError != 0) break;
    WriteStrToStream(Stream, packet);
  }
}

void TBlockingSerial::ReadStreamCount(std::ostream& Stream, int32_t Timeout, int32_t Size) {
  constexpr int32_t KBlock = 8192;
  for (int32_t i = 0; i < Size / KBlock; ++i) {
    const std::string block = ReadText(KBlock, Timeout);
    if (FLastError != 0) return;
    WriteStrToStream(Stream, block);
  }
  if (Size % KBlock > 0) {
    const std::string rest = ReadText(Size % KBlock, Timeout);
    if (FLastError != 0) return;
    WriteStrToStream(Stream, rest);
  }
}

void TBlockingSerial::ReadStreamSized(std::ostream& Stream, int32_t Timeout) {
  const int32_t size = ReadInteger(Timeout);
  if (FLastError == 0) ReadStreamCount(Stream, Timeout, size);
}

void TBlockingSerial::ReadStreamNetOrder(std::ostream& Stream, int32_t Timeout) {
  const int32_t size = static_cast<int32_t>(SwapBytes(static_cast<uint32_t>(ReadInteger(Timeout))));
  if (FLastError == 0) ReadStreamCount(Stream, Timeout, size);
}

// ---- Modem commands ---------------------------------------------------------------------

std::string TBlockingSerial::ModemExchange(const std::string& Command, int32_t LineTimeout, bool Dial) {
  std::string reply;
  FModemResult = false;
  TFlagRestorer lineEnds(FConvertLineEnd, true);
  WriteText(Command + "\r");
  for (;;) {
    const std::string line = ReadLine(LineTimeout);
    if (line != Command) reply += line + "\r\n";  // skips the modem's echo
    if (Dial) {
      if (line == "NO CARRIER" || line == "ERROR" || line == "BUSY" || line == "NO DIALTONE") break;
      if (line.rfind("CONNECT", 0) == 0) {
        FModemResult = true;
        break;
      }
    } else {
      if (line == "OK") {
        FModemResult = true;
        break;
      }
      if (line == "ERROR") break;
    }
    if (FLastError != 0) break;
  }
  return reply;
}

std::string TBlockingSerial::ModemCommand(const std::string& Command) {
  return ModemExchange(Command, FAtTimeout, false);
}

std::string TBlockingSerial::ModemDial(const std::string& Command) {
  return ModemExchange(Command, FAtTimeout * 90, true);
}

}  // namespace pdvconf
