#pragma once
// A pseudo-terminal: the far end of a serial line that a program plays itself
// (the scale simulator). The slave end is opened by the serial ports like any
// other line; the program reads and writes the master end.

#include <string>

namespace pdvconf {

struct TPseudoTerminal {
  int Master = -1;
  int Slave = -1;  // kept open so that the line never hangs up between users
  std::string SlavePath;
};

/// Opens a pseudo-terminal in raw mode (no echo or line editing before the
/// reader sets the line), both ends close-on-exec. Returns 0 or the errno.
int OpenPseudoTerminal(TPseudoTerminal& terminal);

/// Closes both ends.
void ClosePseudoTerminal(TPseudoTerminal& terminal);

}  // namespace pdvconf
