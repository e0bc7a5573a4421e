#pragma once
// The program's icon, the one the desktop entry names, for its windows: a
// desktop that does not look the icon up by the entry's name (or a start
// outside the menu) still shows it in the title bar and the task bar.

#include <QIcon>

namespace pdvconf {

/// The icon drawn from the picture built into the program, at the usual sizes.
QIcon ProgramIcon();

}  // namespace pdvconf
