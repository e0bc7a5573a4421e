#pragma once
// A port's failure as the scale test window shows it: the port's own message,
// followed by what the user can do about it (the group dialout for a line the
// user may not open, a line that was lost).

#include <exception>
#include <string>

namespace pdvconf {

/// The port's message with the hint that fits its error code (CP1252); other
/// failures as they are. A refused permission on port names the group dialout
/// only when joining it would help: on a line of another group it says to ask
/// whoever administers the machine.
std::string PortFailureText(const std::exception& error, const std::string& port = {});

}  // namespace pdvconf
