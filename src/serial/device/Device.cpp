/*
 * Keeps the line settings of one peripheral port and sends text to it, either through the owned
 * TBlockingSerial or by writing a file. The Porta text picks the route on each call: IsSerialPort
 * checks the name and any symlink target, and every other name goes through FilePath, which maps
 * LPTn to a /dev/lp device. Setters check, store and then call ApplySettings, which reaches the
 * port only while it is open. Settings made before Activate therefore take effect when Activate
 * calls ApplySettings after Connect. SetPorta refuses a new name while FActive is set.
 */
#include "serial/device/Device.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "util/AsciiCase.h"
#include "util/Cp1252.h"
#include "util/SystemErrorText.h"

namespace pdvconf {

namespace {

bool StartsWith(const std::string& text, const std::string& prefix) {
  // rfind from position 0 can only match at the start, so the text is never scanned past that
  // point; an empty prefix always matches.
  return text.rfind(prefix, 0) == 0;
}

[[noreturn]] void RaiseIoError(const std::string& path) {
  // fopen or remove can fail without setting errno; EIO then keeps the thrown error a real failure
  // code rather than 0.
  const int code = errno != 0 ? errno : EIO;
  throw SystemError(code, path);
}

void Pause(int32_t milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Switches RaiseExcept off for a close that must not interrupt its caller,
// and back on whatever happens.
class TQuietPort {
 public:
  // The destructor sets RaiseExcept to true, not to its earlier value; this matches the
  // constructor, which sets it true for the device's whole life.
  explicit TQuietPort(TBlockingSerial& port) : FPort(port) { FPort.SetRaiseExcept(false); }
  ~TQuietPort() { FPort.SetRaiseExcept(true); }
  TQuietPort(const TQuietPort&) = delete;
  TQuietPort& operator=(const TQuietPort&) = delete;

 private:
  TBlockingSerial& FPort;
};

}  // namespace

TDevice::TDevice() : TDevice(std::make_unique<TBlockingSerial>()) {}

TDevice::TDevice(std::unique_ptr<TBlockingSerial> port) : FSerialPort(std::move(port)) {
  // Called from the constructor, this virtual call runs TDevice's own ResetSettings, never an
  // override.
  FSerialPort->SetRaiseExcept(true);
  ResetSettings();
}

TDevice::~TDevice() {
  // Freeing the port closes it; a destructor never throws.
  FSerialPort->SetRaiseExcept(false);
}

// ---- Settings ------------------------------------------------------------------------

TSerialParity TDevice::Parity() const {
  // Stored letters are N, O, E, M and S; any other byte reads as pNone.
  switch (FParity) {
    case 'O':
      return pOdd;
    case 'E':
      return pEven;
    case 'M':
      return pMark;
    case 'S':
      return pSpace;
    default:
      return pNone;
  }
}

TSerialStop TDevice::Stop() const {
  // Stop codes are 0, 1 and 2; any other stored value reads as s1.
  switch (FStop) {
    case 1:
      return s1eMeio;
    case 2:
      return s2;
    default:
      return s1;
  }
}

void TDevice::SetBaud(int32_t value) {
  // An unchanged value returns before the range check, so it neither raises nor reconfigures the
  // port.
  if (value == FBaud) return;
  // The check comes before the assignment, so SetBaud(45) raises and FBaud keeps its old value,
  // while SetBaud(115200) is stored and applied.
  if (value < 50 || value > 4000000)
    throw std::runtime_error(std::string(
        "Valor deve estar na faixa de 50 a 4000000.\nNormalmente os equipamentos Seriais utilizam: 9600"_cp));
  FBaud = value;
  ApplySettings();
}

void TDevice::SetData(int32_t value) {
  if (value == FData) return;
  if (value < 5 || value > 8)
    throw std::runtime_error(std::string(
        "Valor deve estar na faixa de 5 a 8.\nNormalmente os equipamentos Seriais utilizam: 7 ou 8"_cp));
  FData = value;
  ApplySettings();
}

void TDevice::SetParity(TSerialParity value) {
  // Comparing against the decoded Parity() keeps the test valid whatever letter is stored.
  if (value == Parity()) return;
  switch (value) {
    case pOdd:
      FParity = 'O';
      break;
    case pEven:
      FParity = 'E';
      break;
    case pMark:
      FParity = 'M';
      break;
    case pSpace:
      FParity = 'S';
      break;
    default:
      FParity = 'N';
      break;
  }
  ApplySettings();
}

void TDevice::SetStop(TSerialStop value) {
  if (value == Stop()) return;
  switch (value) {
    case s1eMeio:
      FStop = 1;
      break;
    case s2:
      FStop = 2;
      break;
    default:
      FStop = 0;
      break;
  }
  ApplySettings();
}

int32_t TDevice::MaxBandwidth() const {
  return FSerialPort->MaxSendBandwidth();
}

void TDevice::SetMaxBandwidth(int32_t value) {
  FSerialPort->SetMaxBandwidth(value);
}

void TDevice::SetHandShake(THandShake value) {
  // The two flags are derived from the one mode. hsDTR_DSR clears both and only raises DTR in
  // ApplySettings. There is no early return, so every call reconfigures an open port.
  FHardFlow = value == hsRTS_CTS;
  FSoftFlow = value == hsXON_XOFF;
  FHandShake = value;
  ApplySettings();
}

void TDevice::SetHardFlow(bool value) {
  // false clears only an RTS/CTS handshake, so SetHardFlow(false) leaves XON/XOFF or DTR/DSR in
  // place; SetSoftFlow below mirrors this.
  if (value)
    SetHandShake(hsRTS_CTS);
  else if (FHandShake == hsRTS_CTS)
    SetHandShake(hsNenhum);
}

void TDevice::SetSoftFlow(bool value) {
  if (value)
    SetHandShake(hsXON_XOFF);
  else if (FHandShake == hsXON_XOFF)
    SetHandShake(hsNenhum);
}

const TSerialStatusHook& TDevice::OnStatus() const {
  return FSerialPort->OnStatus();
}

void TDevice::SetOnStatus(TSerialStatusHook value) {
  FSerialPort->SetOnStatus(std::move(value));
}

void TDevice::SetPorta(const std::string& value) {
  if (value == FPorta) return;
  // The active check follows the equality test, so setting the same name on an active device is
  // accepted.
  if (FActive)
    throw std::runtime_error(std::string("Não é possível mudar a Porta com o Dispositivo Ativo"_cp));
  const std::string upper = UpperAscii(value);
  // Only COM/LPT names are upper-cased: "com3" becomes "COM3", "lpt1.txt" becomes "LPT1.TXT", and
  // "/dev/ttyUSB0" is kept as given.
  FPorta = (StartsWith(upper, "LPT") || StartsWith(upper, "COM")) ? upper : value;
}

void TDevice::ResetSettings() {
  FHardFlow = false;
  FSoftFlow = false;
  FHandShake = hsNenhum;
  FParity = 'N';
  FData = 8;
  FBaud = 9600;
  FStop = 0;
}

void TDevice::ApplySettings() {
  // While the port is closed the values are only stored; Activate calls this again after Connect.
  if (!FSerialPort->InstanceActive()) return;
  FSerialPort->Configure(FBaud, FData, FParity, FStop, FSoftFlow, FHardFlow);
  // RTS or DTR is raised after Configure, and only for its own mode; other modes leave both lines
  // as Configure left them.
  if (FHandShake == hsRTS_CTS) FSerialPort->SetRTS(true);
  if (FHandShake == hsDTR_DSR) FSerialPort->SetDTR(true);
}

// ---- Port kinds ---------------------------------------------------------------------------

namespace {
// Serial lines under /dev/: classic and USB ttys, pseudo-terminals, by-id links.
bool IsSerialDeviceName(const std::string& name) {
  return StartsWith(name, "/dev/tty") || StartsWith(name, "/dev/pts/") || StartsWith(name, "/dev/serial/");
}
}  // namespace

bool TDevice::IsSerialPort() const {
  if (StartsWith(FPorta, "COM") || StartsWith(FPorta, "\\\\.\\")) return true;
  if (IsSerialDeviceName(FPorta)) return true;
  // A link made elsewhere (socat's "link=~/balanca", a udev rule's name) to a
  // serial line is that serial line.
  std::error_code error;
  // The error_code overloads do not throw; a missing path or a failed lookup gives false.
  if (!std::filesystem::is_symlink(FPorta, error)) return false;
  // canonical follows every link in a chain, so only the final target is tested.
  const auto target = std::filesystem::canonical(FPorta, error);
  return !error && IsSerialDeviceName(target.string());
}

bool TDevice::IsTextFile() const {
  // Tests the last four characters without regard to case: "saida.Txt" is a text file, and "txt"
  // (three characters) is not.
  return FPorta.size() >= 4 && UpperAscii(FPorta.substr(FPorta.size() - 4)) == ".TXT";
}

std::string TDevice::FilePath() const {
  const std::string upper = UpperAscii(FPorta);
  // The digits-only test and the limit of eleven characters keep stol from throwing: at most eight
  // digits follow "LPT".
  if (StartsWith(upper, "LPT") && upper.size() > 3 &&
      upper.find_first_not_of("0123456789", 3) == std::string::npos && upper.size() < 12) {
    const long number = std::stol(upper.substr(3));
    // "LPT1" maps to /dev/lp0. "LPT0" fails the test and is used as it stands, as is "LPT1X",
    // which was never matched.
    if (number >= 1) return "/dev/lp" + std::to_string(number - 1);
  }
  return FPorta;
}

// ---- Activation ------------------------------------------------------------------------------

void TDevice::Activate() {
  if (FActive) return;
  if (FPorta.empty()) throw std::runtime_error(std::string("Porta não definida"_cp));
  if (IsSerialPort()) {
    try {
      // Closing first drops any handle left from an earlier Connect before the port is opened
      // under the current name.
      FSerialPort->CloseSerial();
      // TimeOut is in seconds and the deadlock timeout in milliseconds: 3 becomes 3000.
      FSerialPort->SetDeadlockTimeout(FTimeOut * 1000);
      FSerialPort->Connect(FPorta);
      // Settings go out only after Connect, because ApplySettings does nothing while the port is
      // closed.
      ApplySettings();
      FSerialPort->Purge();
    } catch (...) {
      {
        // With raising off, a failing close cannot replace the exception being rethrown. The inner
        // block turns raising back on before the throw.
        TQuietPort quiet(*FSerialPort);
        FSerialPort->CloseSerial();
      }
      throw;
    }
  } else {
    const std::string path = FilePath();
    std::error_code ignored;
    // Only text files are deleted, so each activation starts them empty; other files and devices
    // are left as they are.
    if (IsTextFile() && std::filesystem::exists(path, ignored)) {
      if (std::remove(path.c_str()) != 0) RaiseIoError(path);
    }
    // With empty text no bytes are written, but the file is opened and closed. This creates the
    // text file and raises here if the path cannot be opened, leaving FActive false.
    SendToFile("");
  }
  FActive = true;
}

void TDevice::Deactivate() {
  if (!FActive) return;
  // Only the serial route holds anything open; file sends open and close their file on each call.
  if (IsSerialPort()) {
    // The guard together with the empty catch keeps a failing close from ever reaching the caller;
    // FActive is cleared either way.
    TQuietPort quiet(*FSerialPort);
    try {
      FSerialPort->CloseSerial();
    } catch (...) {
    }
  }
  FActive = false;
}

// ---- Sending ------------------------------------------------------------------------------------

void TDevice::SendText(const std::string& text) {
  // The route is chosen from Porta on each call; FActive is not consulted here.
  if (IsSerialPort())
    SendToSerial(text);
  else
    SendToFile(text);
}

void TDevice::SendToSerial(const std::string& text) {
  // With a count of 4, ten bytes go out as 4, 4 and 2, with a pause after each piece, the last
  // included. A count of 0 makes one piece, and empty text sends nothing.
  const std::size_t chunk = FSendBytesCount > 0 ? static_cast<std::size_t>(FSendBytesCount) : text.size();
  for (std::size_t start = 0; start < text.size(); start += chunk) {
    FSerialPort->WriteText(text.substr(start, chunk));
    Pause(FSendBytesInterval);
  }
}

void TDevice::SendToFile(const std::string& text) {
  // Serial names never reach the file path, even when SendToFile is called directly.
  if (IsSerialPort()) return;
  const std::size_t chunk = FSendBytesCount > 0 ? static_cast<std::size_t>(FSendBytesCount) : text.size();
  const std::string path = FilePath();
  std::error_code ignored;
  // Only an existing text file is appended to. Every other path is opened with "wb" on each call,
  // so a regular file holds only the latest text.
  const bool append = IsTextFile() && std::filesystem::exists(path, ignored);
  // errno is cleared so RaiseIoError reports fopen's own error and not a stale one.
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), append ? "ab" : "wb");
  if (file == nullptr) RaiseIoError(path);
  // The file is closed on every way out; a write or flush failure is raised
  // after the close.
  int failure = 0;
  for (std::size_t start = 0; start < text.size() && failure == 0; start += chunk) {
    const std::string piece = text.substr(start, chunk);
    errno = 0;
    // Flushing each piece makes the pause that follows come after the bytes have left the stdio
    // buffer.
    if (std::fwrite(piece.data(), 1, piece.size(), file) != piece.size() || std::fflush(file) != 0) {
      failure = errno != 0 ? errno : EIO;
      break;
    }
    Pause(FSendBytesInterval);
  }
  errno = 0;
  if (failure == 0 && std::fflush(file) != 0) failure = errno != 0 ? errno : EIO;
  errno = 0;
  // The file is closed on every path. A close failure is reported only when nothing failed before
  // it, so the first error wins.
  if (std::fclose(file) != 0 && failure == 0) failure = errno != 0 ? errno : EIO;
  if (failure != 0) throw SystemError(failure, path);
}

}  // namespace pdvconf
