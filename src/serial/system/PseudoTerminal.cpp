/*
 * Opens a pseudo-terminal pair through openpty, sets the slave to raw mode and marks both
 * descriptors close-on-exec; closing releases both ends.
 */
#include "serial/system/PseudoTerminal.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace pdvconf {

int OpenPseudoTerminal(TPseudoTerminal& terminal) {
  char name[256] = {};
  if (::openpty(&terminal.Master, &terminal.Slave, name, nullptr, nullptr) != 0) {
    // On failure the struct is reset, so both descriptors read -1 and ClosePseudoTerminal then
    // closes nothing.
    terminal = TPseudoTerminal{};
    return errno != 0 ? errno : EIO;
  }
  terminal.SlavePath = name;
  termios mode{};
  ::tcgetattr(terminal.Slave, &mode);
  ::cfmakeraw(&mode);
  ::tcsetattr(terminal.Slave, TCSANOW, &mode);
  ::fcntl(terminal.Master, F_SETFD, FD_CLOEXEC);
  ::fcntl(terminal.Slave, F_SETFD, FD_CLOEXEC);
  return 0;
}

void ClosePseudoTerminal(TPseudoTerminal& terminal) {
  for (const int fd : {terminal.Slave, terminal.Master})
    if (fd >= 0) ::close(fd);
  // The reset makes a second close do nothing.
  terminal = TPseudoTerminal{};
}

}  // namespace pdvconf
