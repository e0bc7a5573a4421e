#pragma once

#include <string>

namespace pdvconf {

/// The scale settings as the main window's panel shows them when the scale
/// test window opens: item indexes (-1 when a list has no selection) and the
/// texts of the lists that are read as text. The data-bits text is kept as
/// shown; turning it into a number belongs to the window that prepares the
/// line, which reports a text that is no number.
struct TScalePanelSettings {
  int ModelIndex = -1;  // cmbBalanca: 0 to 7, 7 being raw serial reading
  std::string Port;     // cmbPortaSerial's text
  int BaudIndex = -1;   // cmbBaudRate
  std::string BaudText;
  std::string DataBitsText;  // cmbDataBits
  int ParityIndex = -1;      // cmbParity: 0 to 4
  int StopBitsIndex = -1;    // cmbStopBits: 0 to 2
  int HandshakeIndex = -1;   // cmbHandShaking: 0 to 3
};

}  // namespace pdvconf
