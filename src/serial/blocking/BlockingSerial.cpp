/*
 * Implements a blocking serial port over an injected system layer. Connect opens and checks the
 * device, Configure sets the line, and the read and write calls poll the descriptor against a
 * deadline. Each operation records its outcome in FLastError and its text, and CheckRaise turns a
 * nonzero code into ESerialError when FRaiseExcept is set. FLineBuffer holds bytes read but not
 * yet handed out: ReadPacket drains it first, and ReadBufferTimed, ReadTerminated and ReadByte put
 * leftovers back, so the buffered reads share one stream. Kernel line-error counters are snapshot
 * at connect and compared after each transfer.
 */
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

std::string FormatCommunicationError(int code, const std::string& description) {
  return "Communication error " + std::to_string(code) + ": " + description;
}

// A decimal number with an optional sign, or Default when Text is anything else.
int32_t StrToIntDef(const std::string& text, int32_t fallback) {
  if (text.empty()) return fallback;
  std::size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  // At most nine digits after the sign keep std::stol inside 32 bits. "+12" gives 12, while "",
  // "-" and "1a" give the fallback.
  if (i == text.size() || text.size() - i > 9) return fallback;
  for (std::size_t k = i; k < text.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(text[k]))) return fallback;
  return static_cast<int32_t>(std::stol(text));
}

// Modem-line calls that a pseudo-terminal or a bare USB adapter cannot do.
bool NoModemLines(int errorNumber) {
  // Not a terminal, or a request the driver rejects: SetDTR and SetRTS treat these as no error.
  return errorNumber == ENOTTY || errorNumber == EINVAL;
}

// Where the kernel offers no wake-up for "output queue empty", waits for it
// in short sleeps; never spins.
constexpr int KDrainCheckMs = 5;

// Restores a flag on every way out of a scope.
class TFlagRestorer {
 public:
  // Saves the flag's current value, then sets the new one; the destructor puts the saved value
  // back even when an exception leaves the scope.
  TFlagRestorer(bool& flag, bool value) : FFlag(flag), FSaved(flag) { FFlag = value; }
  ~TFlagRestorer() { FFlag = FSaved; }
  TFlagRestorer(const TFlagRestorer&) = delete;
  TFlagRestorer& operator=(const TFlagRestorer&) = delete;

 private:
  bool& FFlag;
  bool FSaved;
};

}  // namespace

// what() reads "Communication error <code>: <description>", while Code and Description keep the
// parts apart for callers that test the code.
ESerialError::ESerialError(int aCode, const std::string& aDescription)
    : std::runtime_error(FormatCommunicationError(aCode, aDescription)),
      Code(aCode),
      Description(aDescription) {}

TBlockingSerial::TBlockingSerial() : TBlockingSerial(DefaultSerialSystem()) {}

TBlockingSerial::TBlockingSerial(std::shared_ptr<ISerialSystem> system)
    : FSystem(std::move(system)),
      FLineSettings(std::make_unique<TSerialLineSettings>()),
      FLineCounters(std::make_unique<TSerialLineCounters>()) {
  // LastError and its text are defined before any port is opened.
  SetError(0);
}

TBlockingSerial::~TBlockingSerial() {
  // A destructor never throws: close quietly.
  FRaiseExcept = false;
  // FRaiseExcept is off at this point, so a failed purge only sets the error; the catch takes
  // anything else that escapes.
  try {
    CloseSerial();
  } catch (...) {
  }
}

// ---- Errors -----------------------------------------------------------------

std::string TBlockingSerial::GetErrorDesc(int32_t code) {
  switch (code) {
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
    // Any other code is taken as an errno value, so the library's own codes must lie apart from
    // system error numbers.
    default:
      return SystemErrorText(code);
  }
}

void TBlockingSerial::SetError(int32_t code) {
  FLastError = code;
  FLastErrorText = GetErrorDesc(code);
}

void TBlockingSerial::SetSystemError(int errorNumber) {
  SetError(errorNumber);
}

int32_t TBlockingSerial::CheckSystemResult(int32_t result) {
  // A -1 result stores errno, or EIO when errno was left at 0, so a failed call never reads as
  // success; any other result clears the error.
  SetError(result == -1 ? (errno != 0 ? errno : EIO) : 0);
  return FLastError;
}

void TBlockingSerial::CheckRaise() {
  // With exceptions off nothing is raised, and the caller must test FLastError itself.
  if (FRaiseExcept && FLastError != 0) throw ESerialError(FLastError, GetErrorDesc(FLastError));
}

void TBlockingSerial::Fail(int32_t code) {
  SetError(code);
  CheckRaise();
}

// Writes FLastError directly, so FLastErrorText keeps the earlier text. With KCeFrame and
// KCeRxParity both set, the code ends as KErrRxParity.
void TBlockingSerial::DecodeCommError(uint16_t flags) {
  // Tested in this order; each match overwrites the code, so the last one wins.
  if (flags & KCeFrame) FLastError = KErrFrame;
  if (flags & KCeOverrun) FLastError = KErrOverrun;
  if (flags & KCeRxOver) FLastError = KErrRxOver;
  if (flags & KCeRxParity) FLastError = KErrRxParity;
  if (flags & KCeTxFull) FLastError = KErrTxFull;
}

// Compares the kernel's counters with the last snapshot, then makes the new values the base, so
// each error is reported once. It does nothing on a closed port or when counters could not be read
// at connect.
void TBlockingSerial::QueryLineErrors() {
  if (!Open() || !FCountersKept) return;
  TSerialLineCounters now;
  // A failed counter read leaves both the old base and the current error as they were.
  if (FSystem->GetLineCounters(FFd, now) != 0) return;
  const auto flags = static_cast<uint16_t>(LineErrorFlags(*FLineCounters, now));
  *FLineCounters = now;
  if (flags != 0) DecodeCommError(flags);
}

// ---- Small virtual operations -------------------------------------------------

uint16_t TBlockingSerial::GetPortBaseAddress() {
  // This platform has no port addresses, so Connect stores 0.
  return 0;
}

// The transmitter is always reported empty here.
bool TBlockingSerial::IsTransmitterEmpty(uint16_t /*APortAddress*/) {
  return true;
}

void TBlockingSerial::SetReceiveBufferSize(int32_t size) {
  // Linux sizes its queues itself and has no XON/XOFF limits to set: the line
  // settings are only read and written back.
  if (Open()) {
    FetchLineSettings();
    ApplyLineSettings();
  }
  // The size is only stored, open port or not.
  FRecvBufferSize = size;
}

// A closed port counts as EBADF. Any failure yields status 0, so every modem-line getter then
// answers false.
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

void TBlockingSerial::SetDTR(bool value) {
  if (!Open()) return;
  const int err = FSystem->SetModemLine(FFd, mlDTR, value);
  // A failure other than a missing modem line sets the error, but nothing is raised here because
  // CheckRaise is not called.
  if (err != 0 && !NoModemLines(err)) SetSystemError(err);
}

void TBlockingSerial::SetRTS(bool value) {
  if (!Open()) return;
  const int err = FSystem->SetModemLine(FFd, mlRTS, value);
  if (err != 0 && !NoModemLines(err)) SetSystemError(err);
}

void TBlockingSerial::ReportStatus(TSerialStatusReason reason, const std::string& value) {
  // FOnStatus is optional; without a handler nothing happens.
  if (FOnStatus) FOnStatus(this, reason, value);
}

void TBlockingSerial::ParsePortName(const std::string& name) {
  // -1 means the name is opened exactly as given.
  FPortNumber = -1;
  std::string portName = name;
  // "\\.\COMn" is the long form of "COMn".
  if (portName.rfind("\\\\.\\", 0) == 0) portName = portName.substr(4);
  // Compared in upper case, so "com3" and "/dev/ttys1" match as well.
  const std::string upper = UpperAscii(portName);
  // COM numbers count from 1 and ttyS from 0, so "COM1" becomes 0 and opens /dev/ttyS0. A COM name
  // without digits gives -1 and is opened by its own name.
  if (upper.rfind("COM", 0) == 0) FPortNumber = StrToIntDef(portName.substr(3), 0) - 1;
  if (upper.rfind("/DEV/TTYS", 0) == 0) FPortNumber = StrToIntDef(portName.substr(9), -2);
}

// With neither test flag set, no modem read happens; a test that does read can raise through
// ReadModemStatus.
bool TBlockingSerial::ControlLinesReady() {
  if (FTestDSR && !GetDSR()) return false;
  if (FTestCTS && !GetCTS()) return false;
  return true;
}

// Each transfer starts here. An inactive instance fails with KErrPortNotOpen, and missing DSR or
// CTS fails with KErrNoDeviceAnswer; each raises when exceptions are on.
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

// Spaces transfers to maxBandwidth bytes per second. After 500 bytes at 1000 B/s, the next
// transfer sleeps until 500 ms have passed and reports the wait as srWait.
void TBlockingSerial::ThrottleTransfer(int32_t length, int32_t maxBandwidth, uint32_t& nextTime) {
  if (maxBandwidth <= 0) return;
  const uint32_t now = GetTick();
  if (now < nextTime) {
    const uint32_t wait = nextTime - now;
    if (wait > 0) {
      ReportStatus(srWait, std::to_string(wait));
      std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    }
  }
  nextTime = static_cast<uint32_t>(static_cast<double>(length) / maxBandwidth * 1000.0) + GetTick();
}

// One value limits both directions; zero or less turns throttling off.
void TBlockingSerial::SetMaxBandwidth(int32_t value) {
  FMaxSendBandwidth = value;
  FMaxRecvBandwidth = value;
}

std::string TBlockingSerial::GetVersion() {
  return "BlockingSerial 1.0";
}

// ---- Opening and closing --------------------------------------------------------

void TBlockingSerial::Connect(const std::string& portName) {
  // A second Connect on an active instance fails without touching the open port.
  if (FInstanceActive) {
    Fail(KErrAlreadyOwned);
    return;
  }
  FLineBuffer.clear();
  FDeviceName = portName;
  ParsePortName(portName);
  errno = 0;
  // A parsed number replaces the name: "COM2" opens /dev/ttyS1.
  if (FPortNumber != -1) FDeviceName = "/dev/ttyS" + std::to_string(FPortNumber);
  int fd = -1;
  const int err = FSystem->Open(FDeviceName, fd);
  SetSystemError(err);
  CheckRaise();
  // The open failed, so the instance stays inactive and no descriptor is kept.
  if (FLastError != 0) return;

  FFd = fd;
  FHandle = static_cast<uint32_t>(fd);
  // The error counters run from the kernel's start: keep today's values as the
  // base, so that only errors from now on are reported.
  *FLineCounters = TSerialLineCounters{};
  FCountersKept = FSystem->GetLineCounters(FFd, *FLineCounters) == 0;
  FPortAddress = GetPortBaseAddress();
  // Clears whatever the counter read left, so that only the line test decides the outcome.
  SetError(0);
  bool ready = false;
  // A raised modem-status read must not leak the descriptor: it is closed and the state reset
  // before the exception goes on.
  try {
    ready = ControlLinesReady();
  } catch (...) {
    FSystem->Close(FFd);
    FFd = -1;
    FHandle = KInvalidHandle;
    FPortNumber = -1;
    throw;
  }
  // DSR or CTS missing: the port is closed again and Connect fails with KErrNoDeviceAnswer.
  if (!ready) {
    SetError(KErrNoDeviceAnswer);
    FSystem->Close(FFd);
    FFd = -1;
    FHandle = KInvalidHandle;
    FPortNumber = -1;
  } else {
    // Marked active first, then RTS and DTR are raised and both queues emptied, so a new
    // connection starts without stale bytes.
    FInstanceActive = true;
    SetRTS(true);
    SetDTR(true);
    Purge();
  }
  CheckRaise();
  // Reached on failure only with exceptions off; a raised failure skips the srConnect report.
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
  // The state is reset even when no port was open, so a second CloseSerial only repeats the reset.
  FInstanceActive = false;
  FHandle = KInvalidHandle;
  FPortNumber = -1;
  SetError(0);
  ReportStatus(srSerialClose, FDeviceName);
  // The purge error captured before the reset becomes the final result, raised when exceptions are
  // on.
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

void TBlockingSerial::Configure(int32_t baud, int32_t dataBits, char parity, int32_t stopBits, bool softFlow,
                                bool hardFlow) {
  *FLineSettings = TSerialLineSettings{};
  // Starts from the port's current settings, so any field not set below keeps what the port
  // reported.
  FetchLineSettings();
  TSerialLineSettings& s = *FLineSettings;
  // A zero or negative rate stores 0. Data and stop bits are clamped to a byte, so 300 becomes
  // 255.
  s.BaudRate = baud > 0 ? static_cast<uint32_t>(baud) : 0;
  s.DataBits = static_cast<uint8_t>(std::clamp(dataBits, 0, 255));
  // Letters in either case map to 0 none, 1 odd, 2 even, 3 mark and 4 space; an unknown letter
  // keeps the port's parity.
  switch (UpperAscii(parity)) {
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
  s.StopBits = static_cast<uint8_t>(std::clamp(stopBits, 0, 255));
  s.XonChar = 0x11;
  s.XoffChar = 0x13;
  s.XonXoffOut = softFlow;
  s.XonXoffIn = softFlow;
  s.HardwareFlow = hardFlow;
  s.ParityCheck = s.Parity != 0;
  ApplyLineSettings();
}

// ---- Waiting ---------------------------------------------------------------------

bool TBlockingSerial::SpendOverallTimeout(uint32_t start, int32_t& timeout) {
  // With InterPacketTimeout each packet gets the full time-out again, so the loop never ends by
  // time here.
  if (FInterPacketTimeout) return true;
  // Otherwise the time spent comes off the budget: 1000 ms with 300 spent leaves 700. At zero or
  // below the call fails with KErrTimeout.
  timeout -= static_cast<int32_t>(TickDelta(start, GetTick()));
  if (timeout > 0) return true;
  SetError(KErrTimeout);
  return false;
}

bool TBlockingSerial::WaitReadable(int timeoutMs) {
  // One deadline covers the whole wait, so a retried interrupted poll never restarts it.
  const TDeadline deadline = TDeadline::After(timeoutMs);
  for (;;) {
    TPollEntry entry{FFd, KPollRead, 0};
    int ready = 0;
    const int err = FSystem->Poll(&entry, 1, deadline.Remaining(), ready);
    if (err == EINTR) continue;  // resumed with the time that is left
    if (err != 0) {
      SetSystemError(err);
      return false;
    }
    // Time ran out: false with no error set, so callers tell a time-out from a failure by
    // FLastError.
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

bool TBlockingSerial::WaitCommEvents(uint32_t mask, int32_t timeout) {
  SetError(0);
  if (!Open()) {
    SetSystemError(EBADF);
    return false;
  }
  // Bytes already queued satisfy a pure receive wait at once.
  if (mask == KEvRxChar && InputCount() > 0) return true;
  // Both waits share one deadline, so a receive wait that took 80 of 100 ms leaves 20 for
  // draining.
  const TDeadline deadline = TDeadline::After(timeout);
  if (mask & KEvRxChar) {
    if (!WaitReadable(deadline.Remaining())) return false;
  }
  if (mask & KEvTxEmpty) {
    for (;;) {
      int count = 0;
      const int err = FSystem->OutputCount(FFd, count);
      if (err != 0) {
        SetSystemError(err);
        return false;
      }
      if (count == 0) break;
      if (deadline.Expired()) return false;
      // Sleeps at most 5 ms between checks, and less when the deadline is nearer.
      std::this_thread::sleep_for(std::chrono::milliseconds(std::min(KDrainCheckMs, deadline.Remaining())));
    }
  }
  return true;
}

bool TBlockingSerial::CanRead(int32_t timeout) {
  bool result = InputCount() > 0;
  if (!result) {
    result = WaitCommEvents(KEvRxChar, timeout);
    // A wait that ended without an error checks the queue once more, in case bytes arrived as time
    // ran out.
    if (!result && FLastError == 0) result = InputCount() > 0;
  }
  if (result) ReportStatus(srCanRead, "");
  return result;
}

bool TBlockingSerial::CanWrite(int32_t timeout) {
  // An empty output queue is ready at once; otherwise this waits for it to drain.
  bool result = OutputCount() == 0;
  if (!result) result = WaitCommEvents(KEvTxEmpty, timeout);
  if (result) ReportStatus(srCanWrite, "");
  return result;
}

// Held-back bytes count as readable without asking the port.
bool TBlockingSerial::CanReadBuffered(int32_t timeout) {
  return !FLineBuffer.empty() || CanRead(timeout);
}

// ---- Queues ----------------------------------------------------------------------------

int32_t TBlockingSerial::InputCount() {
  int count = 0;
  const int err = Open() ? FSystem->InputCount(FFd, count) : EBADF;
  // Any failure reads as zero bytes, with the error set and raised when exceptions are on.
  if (err != 0) count = 0;
  SetSystemError(err);
  CheckRaise();
  return count;
}

int32_t TBlockingSerial::InputCountBuffered() {
  // Held-back bytes replace the port's count rather than add to it: 3 held bytes read as 3
  // whatever the kernel holds.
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
  // The held-back bytes are dropped too, even when the kernel purge failed.
  FLineBuffer.clear();
  CheckRaise();
}

void TBlockingSerial::SendBreak(int32_t duration) {
  // The break is held for Duration ms, a negative value counting as 0. Clearing it sets the error
  // but never raises.
  if (Open()) FSystem->SetBreak(FFd, true);
  std::this_thread::sleep_for(std::chrono::milliseconds(std::max(duration, 0)));
  SetError(0);
  SetSystemError(Open() ? FSystem->SetBreak(FFd, false) : EBADF);
}

// ---- Writing ---------------------------------------------------------------------------

int32_t TBlockingSerial::WriteBuffer(const void* data, int32_t length) {
  if (NotReady()) return 0;
  ThrottleTransfer(length, FMaxSendBandwidth, FNextSend);
  // In RTS toggle mode RTS goes up only after earlier output has drained, and goes down once this
  // block has left the line.
  if (FRTSToggle) {
    FlushOutput();
    SetRTS(true);
  }
  SetError(0);
  const auto* bytes = static_cast<const char*>(data);
  const std::size_t byteCount = length > 0 ? static_cast<std::size_t>(length) : 0;
  std::size_t total = 0;
  int err = 0;
  bool timedOut = false;
  // One deadline bounds the whole block, not each write.
  const TDeadline deadline = TDeadline::After(FDeadlockTimeout);
  while (total < byteCount) {
    std::size_t done = 0;
    err = FSystem->Write(FFd, bytes + total, byteCount - total, done);
    total += done;
    // Progress without error writes on. EAGAIN or a zero-byte write waits for room, and any other
    // error stops the loop.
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
    // Ready but not writable means the line hung up.
    if (!(entry.Results & KPollWrite)) {
      err = EIO;  // hung up
      break;
    }
  }
  if (timedOut) {
    // Abort what is pending: the bytes still queued in the kernel are dropped
    // and not counted as sent.
    int queued = 0;
    // 100 bytes handed to the kernel with 30 still queued count as 70 sent; the queue is then
    // dropped.
    if (FSystem->OutputCount(FFd, queued) == 0 && queued > 0)
      total -= std::min(total, static_cast<std::size_t>(queued));
    FSystem->Purge(FFd, false, true);
    SetError(KErrTimeout);
  } else {
    SetSystemError(err);
  }
  // Line errors seen since the last check replace the write's code, though not its text.
  QueryLineErrors();
  if (FRTSToggle) {
    FlushOutput();
    CanWrite(255);
    SetRTS(false);
  }
  CheckRaise();
  // The count is reported even when the write failed and exceptions are off.
  ReportStatus(srWriteCount, std::to_string(total));
  return static_cast<int32_t>(total);
}

void TBlockingSerial::WriteByte(uint8_t value) {
  WriteBuffer(&value, 1);
}

void TBlockingSerial::WriteText(const std::string& text) {
  WriteBuffer(text.data(), static_cast<int32_t>(text.size()));
}

// Four bytes, lowest first: 0x01020304 goes out as 04 03 02 01.
void TBlockingSerial::WriteInteger(int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  const unsigned char bytes[4] = {
      static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>((v >> 8) & 0xFF),
      static_cast<unsigned char>((v >> 16) & 0xFF), static_cast<unsigned char>((v >> 24) & 0xFF)};
  WriteBuffer(bytes, 4);
}

void TBlockingSerial::WriteBlock(const std::string& text) {
  // A block is its length sent as such an integer, followed by its bytes; ReadBlock reads the same
  // form.
  WriteInteger(static_cast<int32_t>(text.size()));
  WriteText(text);
}

void TBlockingSerial::WriteStreamRaw(std::istream& stream) {
  char chunk[8192];
  for (;;) {
    // Sends the stream in chunks of up to 8192 bytes until a read yields none.
    stream.read(chunk, sizeof chunk);
    const std::streamsize got = stream.gcount();
    if (got <= 0) break;
    WriteText(std::string(chunk, static_cast<std::size_t>(got)));
  }
}

namespace {
// Measures the bytes from the read position to the end, then puts the stream back so the raw copy
// starts at the same place.
int32_t RemainingInStream(std::istream& stream) {
  const auto position = stream.tellg();
  stream.seekg(0, std::ios::end);
  const auto size = stream.tellg();
  stream.seekg(position);
  return static_cast<int32_t>(size - position);
}
}  // namespace

void TBlockingSerial::WriteStreamSized(std::istream& stream) {
  WriteInteger(RemainingInStream(stream));
  WriteStreamRaw(stream);
}

void TBlockingSerial::WriteStreamNetOrder(std::istream& stream) {
  // The length passes through SwapBytes before WriteInteger; ReadStreamNetOrder applies the same
  // call to what it reads.
  WriteInteger(static_cast<int32_t>(SwapBytes(static_cast<uint32_t>(RemainingInStream(stream)))));
  WriteStreamRaw(stream);
}

// ---- Reading ---------------------------------------------------------------------------

int32_t TBlockingSerial::ReadBuffer(void* buffer, int32_t length) {
  if (NotReady()) return 0;
  ThrottleTransfer(length, FMaxRecvBandwidth, FNextRecv);
  SetError(0);
  auto* bytes = static_cast<char*>(buffer);
  const std::size_t byteCount = length > 0 ? static_cast<std::size_t>(length) : 0;
  std::size_t total = 0;
  const TDeadline deadline = TDeadline::After(FDeadlockTimeout);
  while (total < byteCount) {
    std::size_t done = 0;
    const int err = FSystem->Read(FFd, bytes + total, byteCount - total, done);
    total += done;
    // Reads on while bytes arrive. On EAGAIN or an empty read it waits until the one deadline
    // ends; a hang-up keeps WaitReadable's error instead of KErrTimeout.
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

std::string TBlockingSerial::ReadPacket(int32_t timeout) {
  std::string result;
  if (NotReady()) return result;
  SetError(0);
  // Held-back bytes are handed out alone, without touching the port, so leftovers keep their
  // order.
  if (!FLineBuffer.empty()) {
    result.swap(FLineBuffer);
  } else {
    std::this_thread::yield();
    // Otherwise returns whatever the kernel has queued, waiting up to Timeout only when the queue
    // is empty.
    int32_t n = InputCount();
    if (n <= 0) {
      if (CanRead(timeout)) {
        n = InputCount();
        // A wake-up that leaves the queue empty still counts as a time-out.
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

int32_t TBlockingSerial::ReadBufferTimed(void* buffer, int32_t length, int32_t timeout) {
  if (NotReady()) return 0;
  SetError(0);
  auto* bytes = static_cast<char*>(buffer);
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
      packet = ReadPacket(timeout);
      // Copies only what fits. With 10 wanted, 6 copied and a packet of 8, 4 are taken and the
      // other 4 stay for the next read.
      used = std::min(packet.size(), static_cast<std::size_t>(std::max(length - total, 0)));
      std::memcpy(bytes + total, packet.data(), used);
      total += static_cast<int32_t>(used);
      // Stops on any error, a time-out included, or once Length bytes are in.
      if (FLastError != 0 || total >= length) break;
      // Without InterPacketTimeout, the time each packet took comes off Timeout.
      if (!SpendOverallTimeout(start, timeout)) break;
    }
  } catch (const ESerialError&) {
    keepForNextRead();
    throw;
  }
  // With exceptions on, a failure hands back everything read. Otherwise the caller keeps the count
  // and only the unused tail of the last packet is held back.
  if (FRaiseExcept && FLastError != 0)
    keepForNextRead();
  else
    FLineBuffer = packet.substr(used);
  CheckRaise();
  return total;
}

std::string TBlockingSerial::ReadText(int32_t length, int32_t timeout) {
  if (NotReady() || length <= 0) return {};
  std::string result(static_cast<std::size_t>(length), '\0');
  const int32_t got = ReadBufferTimed(result.data(), length, timeout);
  result.resize(static_cast<std::size_t>(std::max(got, 0)));
  // On any error the result is empty; with exceptions off, the bytes already read are not held
  // back either.
  if (FLastError != 0) return {};
  return result;
}

uint8_t TBlockingSerial::ReadByte(int32_t timeout) {
  if (NotReady()) return 0;
  SetError(0);
  // An empty hold is filled with a whole packet; the byte is taken from its front and the rest
  // stays.
  if (FLineBuffer.empty()) FLineBuffer = ReadPacket(timeout);
  // 0 is returned both for a zero byte and for a failure; only FLastError tells them apart.
  if (FLastError != 0 || FLineBuffer.empty()) return 0;
  const auto value = static_cast<uint8_t>(FLineBuffer[0]);
  FLineBuffer.erase(0, 1);
  return value;
}

std::string TBlockingSerial::ReadTerminated(int32_t timeout, const std::string& terminator) {
  std::string result;
  if (NotReady()) return result;
  SetError(0);
  // An empty terminator returns at once, with no error and nothing read.
  if (terminator.empty()) return result;
  // Conversion applies only to the exact terminator "\r\n" with FConvertLineEnd on. PosCRLF then
  // reports which line end it found, and that sets the length removed.
  const bool convert = FConvertLineEnd && terminator == "\r\n";
  // The time-out bounds the whole line, whatever InterPacketTimeout says: a
  // device that keeps sending without ever sending the terminator (a wrong
  // baud rate is enough) must not hold the caller for ever. For the same
  // reason the line has a limit even when MaxLineLength sets none.
  const TDeadline deadline = TDeadline::After(timeout);
  // FMaxLineLength of 0 or less falls back to KDefaultMaxLineLength; a longer buffer ends the read
  // with KErrMaxBuffer.
  const std::size_t maxLength =
      FMaxLineLength > 0 ? static_cast<std::size_t>(FMaxLineLength) : KDefaultMaxLineLength;
  std::string buffer;
  int32_t pos = 0;
  std::size_t termLength = terminator.size();
  try {
    for (;;) {
      // Each read waits only for what is left of the line's deadline.
      buffer += ReadPacket(deadline.Remaining());
      if (FLastError != 0) break;
      // The whole buffer is searched after every packet, so a terminator split across packets is
      // still found.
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
          const auto at = buffer.find(terminator);
          // pos counts from 1, 0 meaning not found. "ab\r\n" gives 3, so the line is "ab" and four
          // bytes are removed.
          pos = at == std::string::npos ? 0 : static_cast<int32_t>(at) + 1;
          termLength = terminator.size();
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
  // Whatever follows the line, or everything read when no terminator came, stays for the next
  // call.
  FLineBuffer = buffer;
  CheckRaise();
  return result;
}

std::string TBlockingSerial::ReadLine(int32_t timeout) {
  // A failed line yields an empty string while ReadTerminated holds the partial bytes back.
  std::string line = ReadTerminated(timeout, "\r\n");
  if (FLastError != 0) return {};
  return line;
}

int32_t TBlockingSerial::ReadInteger(int32_t timeout) {
  const std::string bytes = ReadText(4, timeout);
  if (FLastError != 0 || bytes.size() != 4) return 0;
  uint32_t value = 0;
  // Rebuilds WriteInteger's lowest-first order: bytes 04 03 02 01 give 0x01020304. A short read
  // gives 0.
  for (int i = 3; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
  return static_cast<int32_t>(value);
}

std::string TBlockingSerial::ReadBlock(int32_t timeout) {
  const int32_t length = ReadInteger(timeout);
  if (FLastError != 0) return {};
  // A length of zero or less from the peer reads nothing and returns an empty string.
  return ReadText(length, timeout);
}

// Copies packets until a read sets an error; on a quiet line that is the time-out after the last
// packet.
void TBlockingSerial::ReadStreamRaw(std::ostream& stream, int32_t timeout) {
  for (;;) {
    const std::string packet = ReadPacket(timeout);
    if (FLastError != 0) break;
    WriteStrToStream(stream, packet);
  }
}

void TBlockingSerial::ReadStreamCount(std::ostream& stream, int32_t timeout, int32_t size) {
  constexpr int32_t KBlock = 8192;
  // Whole 8192-byte blocks first, then the rest: 20000 bytes are two blocks and 3616 more.
  for (int32_t i = 0; i < size / KBlock; ++i) {
    const std::string block = ReadText(KBlock, timeout);
    // A failed block ends the copy; blocks already written stay in the stream.
    if (FLastError != 0) return;
    WriteStrToStream(stream, block);
  }
  if (size % KBlock > 0) {
    const std::string rest = ReadText(size % KBlock, timeout);
    if (FLastError != 0) return;
    WriteStrToStream(stream, rest);
  }
}

void TBlockingSerial::ReadStreamSized(std::ostream& stream, int32_t timeout) {
  const int32_t size = ReadInteger(timeout);
  if (FLastError == 0) ReadStreamCount(stream, timeout, size);
}

void TBlockingSerial::ReadStreamNetOrder(std::ostream& stream, int32_t timeout) {
  const int32_t size = static_cast<int32_t>(SwapBytes(static_cast<uint32_t>(ReadInteger(timeout))));
  if (FLastError == 0) ReadStreamCount(stream, timeout, size);
}

// ---- Modem commands ---------------------------------------------------------------------

std::string TBlockingSerial::ModemExchange(const std::string& command, int32_t lineTimeout, bool dial) {
  std::string reply;
  FModemResult = false;
  // Line-end conversion is on for the exchange and returns to its old value on every way out,
  // exceptions included.
  TFlagRestorer lineEnds(FConvertLineEnd, true);
  WriteText(command + "\r");
  for (;;) {
    const std::string line = ReadLine(lineTimeout);
    // Lines equal to the command are the modem's echo and are left out. Every other line, empty
    // ones included, joins the reply with CR LF.
    if (line != command) reply += line + "\r\n";  // skips the modem's echo
    if (dial) {
      // A dial ends on the first failure word, or on any line starting with CONNECT, which sets
      // FModemResult.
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
    // A read error, a time-out included, ends the exchange with FModemResult still false unless
    // already set.
    if (FLastError != 0) break;
  }
  return reply;
}

std::string TBlockingSerial::ModemCommand(const std::string& command) {
  return ModemExchange(command, FAtTimeout, false);
}

std::string TBlockingSerial::ModemDial(const std::string& command) {
  // Each dial line may take 90 times the AT time-out, so 500 ms becomes 45 s.
  return ModemExchange(command, FAtTimeout * 90, true);
}

}  // namespace pdvconf
