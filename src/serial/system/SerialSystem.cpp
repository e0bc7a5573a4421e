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

tcflag_t DataBitsFlag(uint8_t bits) {
  switch (bits) {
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

uint8_t DataBitsOf(tcflag_t flags) {
  switch (flags & CSIZE) {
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

int TLinuxSerialSystem::Open(const std::string& path, int& fd) {
  fd = -1;
  const int opened = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (opened < 0) return LastErrno();
  struct termios2 tio {};
  if (::ioctl(opened, TCGETS2, &tio) != 0) {
    const int err = LastErrno();
    ::close(opened);
    return err;
  }
  // Two programs must never share a line: the advisory lock keeps out every
  // program that locks too (root included), TIOCEXCL the ones that do not.
  if (::flock(opened, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno == EWOULDBLOCK ? EBUSY : LastErrno();
    ::close(opened);
    return err;
  }
  if (::ioctl(opened, TIOCEXCL) != 0) {
    const int err = LastErrno();
    ::close(opened);
    return err;
  }
  // Raw mode: bytes pass unchanged, reads never wait in the kernel (poll does).
  tio.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | IUCLC);
  tio.c_oflag &= ~OPOST;
  tio.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  tio.c_cflag |= CREAD | CLOCAL;
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  if (::ioctl(opened, TCSETS2, &tio) != 0) {
    const int err = LastErrno();
    ::close(opened);
    return err;
  }
  fd = opened;
  return 0;
}

void TLinuxSerialSystem::Close(int fd) {
  if (fd < 0) return;
  ::ioctl(fd, TIOCNXCL);
  ::close(fd);  // also releases the advisory lock
}

int TLinuxSerialSystem::GetLineSettings(int fd, TSerialLineSettings& settings) {
  struct termios2 tio {};
  if (::ioctl(fd, TCGETS2, &tio) != 0) return LastErrno();
  settings.BaudRate = tio.c_ospeed;
  settings.DataBits = DataBitsOf(tio.c_cflag);
  if (!(tio.c_cflag & PARENB))
    settings.Parity = 0;
  else if (tio.c_cflag & CMSPAR)
    settings.Parity = (tio.c_cflag & PARODD) ? 3 : 4;
  else
    settings.Parity = (tio.c_cflag & PARODD) ? 1 : 2;
  settings.StopBits = (tio.c_cflag & CSTOPB) ? 2 : 0;
  settings.ParityCheck = (tio.c_iflag & INPCK) != 0;
  settings.XonXoffOut = (tio.c_iflag & IXON) != 0;
  settings.XonXoffIn = (tio.c_iflag & IXOFF) != 0;
  settings.HardwareFlow = (tio.c_cflag & CRTSCTS) != 0;
  settings.XonChar = static_cast<char>(tio.c_cc[VSTART]);
  settings.XoffChar = static_cast<char>(tio.c_cc[VSTOP]);
  return 0;
}

int TLinuxSerialSystem::SetLineSettings(int fd, const TSerialLineSettings& settings) {
  struct termios2 tio {};
  if (::ioctl(fd, TCGETS2, &tio) != 0) return LastErrno();
  if (settings.BaudRate == 0) return EINVAL;
  tio.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
  tio.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
  tio.c_ispeed = settings.BaudRate;
  tio.c_ospeed = settings.BaudRate;
  tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  tio.c_cflag |= DataBitsFlag(settings.DataBits) | CREAD | CLOCAL;
  switch (settings.Parity) {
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
  if (settings.StopBits == 2 || (settings.StopBits == 1 && settings.DataBits == 5)) tio.c_cflag |= CSTOPB;
  if (settings.HardwareFlow) tio.c_cflag |= CRTSCTS;
  tio.c_iflag &= ~(INPCK | IXON | IXOFF);
  if (settings.ParityCheck) tio.c_iflag |= INPCK;
  if (settings.XonXoffOut) tio.c_iflag |= IXON;
  if (settings.XonXoffIn) tio.c_iflag |= IXOFF;
  tio.c_cc[VSTART] = static_cast<cc_t>(settings.XonChar);
  tio.c_cc[VSTOP] = static_cast<cc_t>(settings.XoffChar);
  if (::ioctl(fd, TCSETS2, &tio) != 0) return LastErrno();
  return 0;
}

int TLinuxSerialSystem::InputCount(int fd, int& count) {
  count = 0;
  if (::ioctl(fd, TIOCINQ, &count) != 0) return LastErrno();
  return 0;
}

int TLinuxSerialSystem::OutputCount(int fd, int& count) {
  count = 0;
  if (::ioctl(fd, TIOCOUTQ, &count) != 0) return LastErrno();
  return 0;
}

int TLinuxSerialSystem::Purge(int fd, bool input, bool output) {
  if (!input && !output) return 0;
  const int which = input && output ? TCIOFLUSH : (input ? TCIFLUSH : TCOFLUSH);
  if (::ioctl(fd, TCFLSH, which) != 0) return LastErrno();
  return 0;
}

int TLinuxSerialSystem::Drain(int fd) {
  // TCSBRK with a non-zero argument is tcdrain().
  while (::ioctl(fd, TCSBRK, 1) != 0) {
    if (errno != EINTR) return LastErrno();
  }
  return 0;
}

int TLinuxSerialSystem::GetModemStatus(int fd, uint32_t& status) {
  status = 0;
  int bits = 0;
  if (::ioctl(fd, TIOCMGET, &bits) != 0) return LastErrno();
  if (bits & TIOCM_CTS) status |= KModemCTS;
  if (bits & TIOCM_DSR) status |= KModemDSR;
  if (bits & TIOCM_RNG) status |= KModemRing;
  if (bits & TIOCM_CAR) status |= KModemRLSD;
  return 0;
}

int TLinuxSerialSystem::SetModemLine(int fd, TModemLine line, bool on) {
  int bit = line == mlDTR ? TIOCM_DTR : TIOCM_RTS;
  if (::ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bit) != 0) return LastErrno();
  return 0;
}

int TLinuxSerialSystem::SetBreak(int fd, bool on) {
  if (::ioctl(fd, on ? TIOCSBRK : TIOCCBRK) != 0) return LastErrno();
  return 0;
}

int TLinuxSerialSystem::GetLineCounters(int fd, TSerialLineCounters& counters) {
  struct serial_icounter_struct counts {};
  if (::ioctl(fd, TIOCGICOUNT, &counts) != 0) return LastErrno();
  counters.Frame = static_cast<uint32_t>(counts.frame);
  counters.Overrun = static_cast<uint32_t>(counts.overrun);
  counters.Parity = static_cast<uint32_t>(counts.parity);
  counters.Break = static_cast<uint32_t>(counts.brk);
  counters.BufferOverrun = static_cast<uint32_t>(counts.buf_overrun);
  return 0;
}

int TLinuxSerialSystem::WaitModemChange(int fd) {
  InstallModemWakeHandler();
  if (::ioctl(fd, TIOCMIWAIT, TIOCM_CTS | TIOCM_DSR | TIOCM_CAR | TIOCM_RNG) != 0) return LastErrno();
  return 0;
}

void TLinuxSerialSystem::InterruptModemWait(unsigned long thread) {
  InstallModemWakeHandler();
  ::pthread_kill(static_cast<pthread_t>(thread), ModemWakeSignal());
}

int TLinuxSerialSystem::Read(int fd, void* buffer, std::size_t length, std::size_t& done) {
  done = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, length);
    if (n > 0) {
      done = static_cast<std::size_t>(n);
      return 0;
    }
    // A raw tty with VMIN = VTIME = 0 reads 0 bytes when nothing is queued;
    // a line that hung up does the same, which the callers learn from poll().
    if (n == 0) return length == 0 ? 0 : EAGAIN;
    if (errno == EINTR) continue;
    return LastErrno();
  }
}

int TLinuxSerialSystem::Write(int fd, const void* data, std::size_t length, std::size_t& done) {
  done = 0;
  for (;;) {
    const ssize_t n = ::write(fd, data, length);
    if (n >= 0) {
      done = static_cast<std::size_t>(n);
      return 0;
    }
    if (errno == EINTR) continue;
    return LastErrno();
  }
}

int TLinuxSerialSystem::Poll(TPollEntry* entries, int count, int timeoutMs, int& ready) {
  ready = 0;
  std::vector<pollfd> fds(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    fds[i].fd = entries[i].Fd;
    fds[i].events = static_cast<short>(((entries[i].Events & KPollRead) ? POLLIN : 0) |
                                       ((entries[i].Events & KPollWrite) ? POLLOUT : 0));
    fds[i].revents = 0;
  }
  const int n = ::poll(fds.data(), static_cast<nfds_t>(count), timeoutMs);
  if (n < 0) return LastErrno();
  for (int i = 0; i < count; ++i) {
    const short r = fds[i].revents;
    entries[i].Results =
        static_cast<short>(((r & POLLIN) ? KPollRead : 0) | ((r & POLLOUT) ? KPollWrite : 0) |
                           ((r & POLLHUP) ? KPollHangUp : 0) | ((r & (POLLERR | POLLNVAL)) ? KPollError : 0));
  }
  ready = n;
  return 0;
}

std::shared_ptr<ISerialSystem> DefaultSerialSystem() {
  static const std::shared_ptr<ISerialSystem> instance = std::make_shared<TLinuxSerialSystem>();
  return instance;
}

}  // namespace pdvconf
