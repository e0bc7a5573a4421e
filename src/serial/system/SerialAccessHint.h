#pragma once
// What a user who may not open a serial line is missing. On Debian the serial
// lines belong to the group dialout: a user outside it gets "Permission
// denied", which alone does not tell what to do.

#include <string>

namespace pdvconf {

/// For an errno of a failed open: a CP1252 sentence that names the group
/// dialout when the error is a refused permission, else empty. It is shown
/// after the port's own error text, never in its place.
std::string SerialAccessHint(int ErrorCode);

/// Message followed, on a line of its own, by the hint for ErrorCode (Message
/// alone when there is none).
std::string WithSerialAccessHint(const std::string& Message, int ErrorCode);

}  // namespace pdvconf
