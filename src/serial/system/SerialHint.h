#pragma once
// What the user can do about a serial line that failed. On Debian the serial
// lines belong to the group dialout: a user outside it gets "Permission
// denied", which alone does not tell what to do; and a line that goes away
// (a USB adapter pulled, the far end of a linked pseudo-terminal closed)
// gives "Input/output error", which does not say that the line was lost.

#include <string>

namespace pdvconf {

/// For an errno of a failed open: a CP1252 sentence that names the group
/// dialout when the error is a refused permission, else empty. It is shown
/// after the port's own error text, never in its place.
std::string SerialAccessHint(int errorCode);

/// For an errno of a line in use: a CP1252 sentence saying that the line was
/// lost when the error is one that a line which went away gives, else empty.
std::string SerialLineLostHint(int errorCode);

/// Message followed, on a line of its own, by whichever hint fits ErrorCode
/// (Message alone when none does).
std::string WithSerialHint(const std::string& message, int errorCode);

}  // namespace pdvconf
