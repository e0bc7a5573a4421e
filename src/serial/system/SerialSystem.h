#pragma once
// The narrow interface under the serial layers: every termios and tty ioctl
// call goes through it, and only this library talks to the kernel. Tests
// derive from TLinuxSerialSystem to show what a pseudo-terminal cannot: modem
// lines and line errors.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace pdvconf {

/// Line settings as the serial layers think of them, apart from the kernel's
/// record. Parity: 0 none, 1 odd, 2 even, 3 mark, 4 space. Stop bits: 0 one,
/// 1 one and a half, 2 two.
///
/// What termios has no setting for is stored by the ports and not applied:
/// one and a half stop bits on lines of six to eight data bits (the line
/// keeps one stop bit), DSR-watched output and DSR sensitivity, sending on
/// after XOFF, the parity replacement character, the RTS toggle mode, queue
/// sizes and XON/XOFF limits. An RTS/CTS handshake in one direction only
/// becomes the kernel's handshake in both, which has one flag for them.
struct TSerialLineSettings {
  uint32_t BaudRate = 9600;
  uint8_t DataBits = 8;
  uint8_t Parity = 0;
  uint8_t StopBits = 0;
  bool ParityCheck = false;   // check parity on input and report errors
  bool XonXoffOut = false;    // obey XON/XOFF from the far end
  bool XonXoffIn = false;     // send XON/XOFF when the input queue fills
  bool HardwareFlow = false;  // RTS/CTS handshake (the kernel couples both directions)
  char XonChar = 0x11;
  char XoffChar = 0x13;
};

/// The kernel's per-line error counters (only real UARTs and some USB drivers keep them).
struct TSerialLineCounters {
  uint32_t Frame = 0;
  uint32_t Overrun = 0;
  uint32_t Parity = 0;
  uint32_t Break = 0;
  uint32_t BufferOverrun = 0;
};

/// Modem-status bits in the form the serial layers report them.
inline constexpr uint32_t KModemCTS = 0x10;
inline constexpr uint32_t KModemDSR = 0x20;
inline constexpr uint32_t KModemRing = 0x40;
inline constexpr uint32_t KModemRLSD = 0x80;

/// Output lines for SetModemLine.
enum TModemLine : uint8_t { mlDTR, mlRTS };

/// What a Poll entry waits for and what came back.
inline constexpr short KPollRead = 0x1;
inline constexpr short KPollWrite = 0x2;
inline constexpr short KPollHangUp = 0x4;  // result only: the other end went away
inline constexpr short KPollError = 0x8;   // result only

struct TPollEntry {
  int Fd = -1;
  short Events = 0;
  short Results = 0;
};

/// Every operation returns 0 or the errno of the failure.
class ISerialSystem {
 public:
  virtual ~ISerialSystem() = default;

  /// Opens a line for reading and writing: non-blocking, no controlling
  /// terminal, close-on-exec, exclusive (advisory lock and TIOCEXCL) and in raw
  /// mode with VMIN = VTIME = 0. A path that is no terminal fails (ENOTTY).
  virtual int Open(const std::string& path, int& fd) = 0;
  virtual void Close(int fd) = 0;

  virtual int GetLineSettings(int fd, TSerialLineSettings& settings) = 0;
  virtual int SetLineSettings(int fd, const TSerialLineSettings& settings) = 0;

  virtual int InputCount(int fd, int& count) = 0;
  virtual int OutputCount(int fd, int& count) = 0;
  /// Discards what waits in the kernel's queues.
  virtual int Purge(int fd, bool input, bool output) = 0;
  /// Waits until the output queue has gone out.
  virtual int Drain(int fd) = 0;

  virtual int GetModemStatus(int fd, uint32_t& status) = 0;
  virtual int SetModemLine(int fd, TModemLine line, bool on) = 0;
  virtual int SetBreak(int fd, bool on) = 0;
  virtual int GetLineCounters(int fd, TSerialLineCounters& counters) = 0;
  /// Blocks until CTS, DSR, carrier or ring changes; EINTR when interrupted
  /// (InterruptModemWait), ENOTTY or EINVAL where the line has no modem lines.
  virtual int WaitModemChange(int fd) = 0;
  /// Ends a WaitModemChange running on the thread given by its native handle.
  virtual void InterruptModemWait(unsigned long thread) = 0;

  /// Non-blocking transfers: Done gets the byte count; EAGAIN when nothing
  /// could move (also a read on a line that hung up: poll() tells that).
  virtual int Read(int fd, void* buffer, std::size_t length, std::size_t& done) = 0;
  virtual int Write(int fd, const void* data, std::size_t length, std::size_t& done) = 0;

  /// poll() over the entries; TimeoutMs < 0 waits without limit. Ready gets the
  /// number of entries with results (0 on a time-out). EINTR is returned to the
  /// caller, who resumes with the time that is left.
  virtual int Poll(TPollEntry* entries, int count, int timeoutMs, int& ready) = 0;
};

/// The kernel's implementation.
class TLinuxSerialSystem : public ISerialSystem {
 public:
  int Open(const std::string& path, int& fd) override;
  void Close(int fd) override;
  int GetLineSettings(int fd, TSerialLineSettings& settings) override;
  int SetLineSettings(int fd, const TSerialLineSettings& settings) override;
  int InputCount(int fd, int& count) override;
  int OutputCount(int fd, int& count) override;
  int Purge(int fd, bool input, bool output) override;
  int Drain(int fd) override;
  int GetModemStatus(int fd, uint32_t& status) override;
  int SetModemLine(int fd, TModemLine line, bool on) override;
  int SetBreak(int fd, bool on) override;
  int GetLineCounters(int fd, TSerialLineCounters& counters) override;
  int WaitModemChange(int fd) override;
  void InterruptModemWait(unsigned long thread) override;
  int Read(int fd, void* buffer, std::size_t length, std::size_t& done) override;
  int Write(int fd, const void* data, std::size_t length, std::size_t& done) override;
  int Poll(TPollEntry* entries, int count, int timeoutMs, int& ready) override;
};

/// The instance shared by every port that was not given another one.
std::shared_ptr<ISerialSystem> DefaultSerialSystem();

}  // namespace pdvconf
