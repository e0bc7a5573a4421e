#pragma once
// The scale panel's settings in one line, as the panel's lists name them, for
// the system log when the scale test window opens.

#include <string>

#include "scale/ScalePanelSettings.h"

namespace pdvconf {

/// "modelo Toledo, porta COM1, 9600 baud, 8 bits de dados, paridade none,
/// stop bits s1, handshaking Nenhum" (UTF-8); a list with no selection reads
/// "(nenhum)".
std::string ScalePanelText(const TScalePanelSettings& panel);

}  // namespace pdvconf
