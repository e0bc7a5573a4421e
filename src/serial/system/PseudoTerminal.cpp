#include "serial/system/PseudoTerminal.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace pdvconf {

int OpenPseudoTerminal(TPseudoTerminal& Terminal) {
  char name[256] = {};
  if (::openpty(&Terminal.Master, &Terminal.Slave, name, nullptr, nullptr) != 0) {
    Terminal = TPseudoTerminal{};
    return errno != 0 ? errno : EIO;
  }
  Terminal.SlavePath = name;
  termios mode{};
  ::tcgetattr(Terminal.Slave, &mode);
  ::cfmakeraw(&mode);
  ::tcsetattr(Terminal.Slave, TCSANOW, &mode);
  ::fcntl(Terminal.Master, F_SETFD, FD_CLOEXEC);
  ::fcntl(Terminal.Slave, F_SETFD, FD_CLOEXEC);
  return 0;
}

void ClosePseudoTerminal(TPseudoTerminal& Terminal) {
  for (const int fd : {Terminal.Slave, Terminal.Master})
    if (fd >= 0) ::close(fd);
  Terminal = TPseudoTerminal{};
}

}  // namespace pdvconf
