// The one place where the serial layers talk to the kernel. It uses the
// kernel's termios2 record (asm/termbits.h) so that any baud rate can be set
// with BOTHER; glibc's <termios.h> clashes with that header and is therefore
// never included here.

#include "serial/system/SerialSystem.h"

#include <asm/termbits.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

namespace pdvconf {

namespace {

int LastErrno() {
  return errno != 0 ? errno : EIO;
}

tcflag_t DataBitsFlag(uint8_t Bits) {
  switch (Bits) {
    case 5:
      return CS5;
    case 6:
      return CS6;
    case 7:
      return CS7;
    default:
      return CS8;
  }
}

uint8_t DataBitsOf(tcflag_t Flags) {
  switch (Flags & CSIZE) {
    case CS5:
      return 5;
    case CS6:
      return 6;
    case CS7:
      return 7;
    default:
      return 8;
  }
}

// Signal that interrupts a thread blocked in TIOCMIWAIT. Its handler does
// nothing: the point is that the ioctl returns EINTR (no SA_RESTART).
int ModemWakeSignal() {
  return SIGRTMIN + 5;
}

void InstallModemWakeHandler() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction action {};
    action.sa_handler = [](int) {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(ModemWakeSignal(), &action, nullptr);
  });
}

}  // namespace

int TLinuxSerialSystem::Open(const std::string& Path, int& Fd) {
  Fd = -1;
  const int fd = ::open(Path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return LastErrno();
  struct termios2 tio {};
  if (::ioctl(fd, TCGETS2, &tio) != 0) {
    const int err = LastErrno();
    ::close(fd);
    return err;
  }
  // Two programs must never share a line: the advisory lock keeps out every
  // program that locks too (root included), TIOCEXCL the ones that do not.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno == EWOULDBLOCK ? EBUSY : LastErrno();
    ::close(fd);
    return err;
  }
  if (::ioctl(fd, TIOCEXCL) != 0) {
    const int err = LastErrno();
    ::close(fd);
    return err;
  }
  // Raw mode: bytes pass unchanged, reads never wait in the kernel (poll does).
  tio.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | IUCLC);
  tio.c_oflag &= ~OPOST;
  tio.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  tio.c_cflag |= CREAD | CLOCAL;
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  if (::ioctl(fd, TCSETS2, &tio) != 0) {
    const int err = LastErrno();
    ::close(fd);
    return err;
  }
  Fd = fd;
  return 0;
}

void TLinuxSerialSystem::Close(int Fd) {
  if (Fd < 0) return;
  ::ioctl(Fd, TIOCNXCL);
  ::close(Fd);  // also releases the advisory lock
}

int TLinuxSerialSystem::GetLineSettings(int Fd, TSerialLineSettings& Settings) {
  struct termios2 tio {};
  if (::ioctl(Fd, TCGETS2, &tio) != 0) return LastErrno();
  Settings.BaudRate = tio.c_ospeed;
  Settings.DataBits = DataBitsOf(tio.c_cflag);
  if (!(tio.c_cflag & PARENB))
    Settings.Parity = 0;
  else if (tio.c_cflag & CMSPAR)
    Settings.Parity = (tio.c_cflag & PARODD) ? 3 : 4;
  else
    Settings.Parity = (tio.c_cflag & PARODD) ? 1 : 2;
  Settings.StopBits = (tio.c_cflag & CSTOPB) ? 2 : 0;
  Settings.ParityCheck = (tio.c_iflag & INPCK) != 0;
  Settings.XonXoffOut = (tio.c_iflag & IXON) != 0;
  Settings.XonXoffIn = (tio.c_iflag & IXOFF) != 0;
  Settings.HardwareFlow = (tio.c_cflag & CRTSCTS) != 0;
  Settings.XonChar = static_cast<char>(tio.c_cc[VSTART]);
  Settings.XoffChar = static_cast<char>(tio.c_cc[VSTOP]);
  return 0;
}

int TLinuxSerialSystem::SetLineSettings(int Fd, const TSerialLineSettings& Settings) {
  struct termios2 tio {};
  if (::ioctl(Fd, TCGETS2, &tio) != 0) return LastErrno();
  if (Settings.BaudRate == 0) return EINVAL;
  tio.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
  tio.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
  tio.c_ispeed = Settings.BaudRate;
  tio.c_ospeed = Settings.BaudRate;
  tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  tio.c_cflag |= DataBitsFlag(Settings.DataBits) | CREAD | CLOCAL;
  switch (Settings.Parity) {
    case 1:
      tio.c_cflag |= PARENB | PARODD;
      break;
    case 2:
      tio.c_cflag |= PARENB;
      break;
    case 3:
      tio.c_cflag |= PARENB | CMSPAR | PARODD;
      break;
    case 4:
      tio.c_cflag |= PARENB | CMSPAR;
      break;
    default:
      break;
  }
  // termios has one flag for more than one stop bit: two stop bits, or one
  // and a half with five data bits. One and a half on six to eight data bits
  // has no setting: it stays stored and the line keeps one stop bit.
  if (Settings.StopBits == 2 || (Settings.StopBits == 1 && Settings.DataBits == 5)) tio.c_cflag |= CSTOPB;
  if (Settings.HardwareFlow) tio.c_cflag |= CRTSCTS;
  tio.c_iflag &= ~(INPCK | IXON | IXOFF);
  if (Settings.ParityCheck) tio.c_iflag |= INPCK;
  if (Settings.XonXoffOut) tio.c_iflag |= IXON;
  if (Settings.XonXoffIn) tio.c_iflag |= IXOFF;
  tio.c_cc[VSTART] = static_cast<cc_t>(Settings.XonChar);
  tio.c_cc[VSTOP] = static_cast<cc_t>(Settings.XoffChar);
  if (::ioctl(Fd, TCSETS2, &tio) != 0) return LastErrno();
  return 0;
}

int TLinuxSerialSystem::InputCount(int Fd, int& Count) {
  Count = 0;
  if (::ioctl(Fd, TIOCINQ, &Count) != 0) return LastErrno();
  return 0;
}

int TLinuxSerialSystem::OutputCount(int Fd, int& Count) {
  Count = 0;
  if (::ioctl(Fd, TIOCOUTQ, &Count) != 0) return LastErrno();
  return 0;
}

int TLinuxSerialSystem::Purge(int Fd, bool Input, bool Output) {
  if (!Input && !Output) return 0;
  const int which = Input && Output ? TCIOFLUSH : (Input ? TCIFLUSH : TCOFLUSH);
  if (::ioctl(Fd, TCFLSH, which) != 0) return LastErrno();
  return 0;
}

int TLinuxSerialSystem::Drain(int Fd) {
  // TCSBRK with a non-zero argument is tcdrain().
  while (::ioctl(Fd, TCSBRK, 1) != 0) {
    if (errno != EINTR) return LastErrno();
  }
  return 0;
}

int TLinuxSerialSystem::GetModemStatus(int Fd, uint32_t& Status) {
  Status = 0;
  int bits = 0;
  if (::ioctl(Fd, TIOCMGET, &bits) != 0) return LastErrno();
  if (bits & TIOCM_CTS) Status |= KModemCTS;
  if (bits & TIOCM_DSR) Status |= KModemDSR;
  if (bits & TIOCM_RNG) Status |= KModemRing;
  if (bits & TIOCM_CAR) Status |= KModemRLSD;
  return 0;
}

int TLinuxSerialSystem::SetModemLine(int Fd, TModemLine Line, bool On) {
  int bit = Line == mlDTR ? TIOCM_DTR : TIOCM_RTS;
  if (::ioctl(Fd, On ? TIOCMBIS : TIOCMBIC, &bit) != 0) return LastErrno();
  return 0;
}

int TLinuxSerialSystem::SetBreak(int Fd, bool On) {
  if (::ioctl(Fd, On ? TIOCSBRK : TIOCCBRK) != 0) return LastErrno();
  return 0;
}

int TLinuxSerialSystem::GetLineCounters(int Fd, TSerialLineCounters& Counters) {
  struct serial_icounter_struct counts {};
  if (::ioctl(Fd, TIOCGICOUNT, &counts) != 0) return LastErrno();
  Counters.Frame = static_cast<uint32_t>(counts.frame);
  Counters.Overrun = static_cast<uint32_t>(counts.overrun);
  Counters.Parity = static_cast<uint32_t>(counts.parity);
  Counters.Break = static_cast<uint32_t>(counts.brk);
  Counters.BufferOverrun = static_cast<uint32_t>(counts.buf_overrun);
  return 0;
}

int TLinuxSerialSystem::WaitModemChange(int Fd) {
  InstallModemWakeHandler();
  if (::ioctl(Fd, TIOCMIWAIT, TIOCM_CTS | TIOCM_DSR | TIOCM_CAR | TIOCM_RNG) != 0) return LastErrno();
  return 0;
}

void TLinuxSerialSystem::InterruptModemWait(unsigned long Thread) {
  InstallModemWakeHandler();
  ::pthread_kill(static_cast<pthread_t>(Thread), ModemWakeSignal());
}

int TLinuxSerialSystem::Read(int Fd, void* Buffer, std::size_t Length, std::size_t& Done) {
  Done = 0;
  for (;;) {
    const ssize_t n = ::read(Fd, Buffer, Length);
    if (n > 0) {
      Done = static_cast<std::size_t>(n);
      return 0;
    }
    // A raw tty with VMIN = VTIME = 0 reads 0 bytes when nothing is queued;
    // a line that hung up does the same, which the callers learn from poll().
    if (n == 0) return Length == 0 ? 0 : EAGAIN;
    if (errno == EINTR) continue;
    return LastErrno();
  }
}

int TLinuxSerialSystem::Write(int Fd, const void* Data, std::size_t Length, std::size_t& Done) {
  Done = 0;
  for (;;) {
    const ssize_t n = ::write(Fd, Data, Length);
    if (n >= 0) {
      Done = static_cast<std::size_t>(n);
      return 0;
    }
    if (errno == EINTR) continue;
    return LastErrno();
  }
}

int TLinuxSerialSystem::Poll(TPollEntry* Entries, int Count, int TimeoutMs, int& Ready) {
  Ready = 0;
  std::vector<pollfd> fds(static_cast<std::size_t>(Count));
  for (int i = 0; i < Count; ++i) {
    fds[i].fd = Entries[i].Fd;
    fds[i].events = static_cast<short>(((Entries[i].Events & KPollRead) ? POLLIN : 0) |
                                       ((Entries[i].Events & KPollWrite) ? POLLOUT : 0));
    fds[i].revents = 0;
  }
  const int n = ::poll(fds.data(), static_cast<nfds_t>(Count), TimeoutMs);
  if (n < 0) return LastErrno();
  for (int i = 0; i < Count; ++i) {
    const short r = fds[i].revents;
    Entries[i].Results =
        static_cast<short>(((r & POLLIN) ? KPollRead : 0) | ((r & POLLOUT) ? KPollWrite : 0) |
                           ((r & POLLHUP) ? KPollHangUp : 0) | ((r & (POLLERR | POLLNVAL)) ? KPollError : 0));
  }
  Ready = n;
  return 0;
}

std::shared_ptr<ISerialSystem> DefaultSerialSystem() {
  static const std::shared_ptr<ISerialSystem> instance = std::make_shared<TLinuxSerialSystem>();
  return instance;
}

}  // namespace pdvconf
